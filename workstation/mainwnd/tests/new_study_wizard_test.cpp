// The new-study wizard driven as a user would, offscreen, over the
// simulated recorder: the command starts it, the recorder is read and
// cleared, the patient and the blood-pressure parameters are taken, and
// the start writes them into the recorder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <fstream>


#include "platform/paths.h"
#include "platform/profile.h"
#include "tools/simrecorder/sim_demo.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/new_study_wizard.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
using namespace mainwnd_test;

namespace {

// Searches the page's whole subtree for a control by object name and class. Ids repeat between
// pages (1148, 1011), so the page passed in decides which control is found. A missing control, or
// one of another class, fails the test with its id, but the null is still returned. Most callers
// dereference the result at once, so the id has to exist with that class.
template <class W>
W* Child(QWidget* page, const char* id) {
  W* w = page->findChild<W*>(id);
  EXPECT_NE(w, nullptr) << id;
  return w;
}

// The wizard is opened by its menu command, and every step runs from a callback inside it. The
// checks after trigger() then look at the simulated recorder's own state and the stored files, not
// at the wizard's fields.
TEST(NewStudyWizard, ClearsProgramsAndStartsTheSimulatedRecorder) {
  Sandbox box;
  SimRecorderApp sim(box);
  const std::vector<std::string>& asked = sim.Asked();
  CMainFrame& f = sim.Frame();
  simrecorder::RecorderState& state = sim.Recorder().state;
  state.bits = 0;  // holds the last recording

  QAction* command = f.Router().FindAction(33942);
  ASSERT_NE(command, nullptr);
  f.Router().UpdateAction(command);
  EXPECT_TRUE(command->isEnabled());

  bool ran = false;
  f.Dialogs().wizardHook = [&](QDialog* dlg) {
    auto* w = qobject_cast<NewStudyWizard*>(dlg);
    ASSERT_NE(w, nullptr);
    // The hook itself only queues the steps. The zero timer fires when the event loop next runs,
    // after the hook has returned. With w as its context the callback is dropped if the wizard is
    // destroyed first, and ran would then stay false.
    QTimer::singleShot(0, w, [&, w] {
      ran = true;
      EXPECT_EQ(w->currentId(), NewStudyWizard::kDevice);
      w->next();
      QWizardPage* page = w->currentPage();
      EXPECT_FALSE(page->isComplete());
      QTest::mouseClick(Child<QPushButton>(page, "1003"), Qt::LeftButton);
      EXPECT_EQ(Child<QLabel>(page, "1148")->text(), QString::fromUtf8("Прибор не пустой! Необходимо очистить память прибора."));
      EXPECT_FALSE(page->isComplete());
      auto* clear = Child<QPushButton>(page, "1004");
      EXPECT_TRUE(clear->isVisibleTo(page));
      // The countdown shows on every page, and vanishes at 0.
      w->CountdownTick();
      // One tick has passed since the recorder was read, so the count is down from 120 to 119, and
      // the labels of every page must agree, not just those of the current one.
      for (int id : w->pageIds()) {
        EXPECT_EQ(w->page(id)->findChild<QLabel*>("1011")->text(), QString::fromUtf8("  119 сек.")) << id;
        EXPECT_TRUE(w->page(id)->findChild<QLabel*>("1014")->isVisibleTo(w->page(id))) << id;
      }
      // The same page goes from blocked to complete without being left: clearing changes the
      // message and opens the way to next().
      QTest::mouseClick(clear, Qt::LeftButton);
      EXPECT_EQ(Child<QLabel>(page, "1148")->text(), QString::fromUtf8("Прибор готов к записи."));
      EXPECT_TRUE(page->isComplete());
      EXPECT_TRUE(Child<QCheckBox>(page, "2328")->isChecked());  // the module answered

      // The ranges are checked once the information was read.
      Child<QLineEdit>(page, "1135")->setText("Сидорова А.");
      // 1091 is the height and 1092 the weight, as the recorder's patient area shows at the end.
      // 59 is one below the lower limit of 60, so next() must stay on the patient page. The box
      // has to accept 59 itself, or the range check would never see it.
      Child<QSpinBox>(page, "1091")->setValue(59);
      Child<QSpinBox>(page, "1092")->setValue(60);
      w->next();
      EXPECT_EQ(w->currentId(), NewStudyWizard::kPatient);
      // Guards back() below, which is undefined on an empty vector.
      ASSERT_FALSE(asked.empty());
      EXPECT_NE(asked.back().find("60 до 250"), std::string::npos);
      Child<QSpinBox>(page, "1091")->setValue(165);
      w->next();
      ASSERT_EQ(w->currentId(), NewStudyWizard::kBpParams);
      // The lookups go by page, so the pointer has to follow each change of page.
      page = w->currentPage();
      EXPECT_TRUE(Child<QLabel>(page, "2188")->text().startsWith(QString::fromUtf8("Возраст, полных лет")));
      // The day pause. 20 is traced from here into params.b[1] of the recorder and into the file
      // of last used parameters.
      Child<QSpinBox>(page, "1037")->setValue(20);
      w->next();
      ASSERT_EQ(w->currentId(), NewStudyWizard::kStart);
      page = w->currentPage();
      EXPECT_FALSE(page->isComplete());
      Child<QRadioButton>(page, "1052")->setChecked(true);
      QTest::mouseClick(Child<QPushButton>(page, "1001"), Qt::LeftButton);
      EXPECT_EQ(Child<QLabel>(page, "1148")->text(), QString::fromUtf8("Новое исследование успешно стартовало."));
      EXPECT_TRUE(page->isComplete());
      // Once the recorder has started, the wizard can no longer be cancelled: the button is
      // disabled and a direct reject() has no effect either.
      EXPECT_FALSE(w->button(QWizard::CancelButton)->isEnabled());
      w->reject();  // only Finish leaves now
      EXPECT_TRUE(w->isVisible());
      // Closes the wizard. Since reject() was refused, it would otherwise stay open and the test
      // would not get past the command.
      w->accept();
    });
  };
  command->trigger();
  ASSERT_TRUE(ran);

  EXPECT_EQ(state.bits, 4);  // monitoring
  // The area is filled from the bytes the recorder holds, so name, height and weight are checked
  // as they arrived there.
  RecorderPatientArea area;
  area.bytes = state.patientArea;
  EXPECT_EQ(area.Name(), "Сидорова А.");
  EXPECT_EQ(area.Height(), 165);
  EXPECT_EQ(area.Weight(), 60);
  EXPECT_EQ(state.params.b[0], 1);   // start now
  EXPECT_EQ(state.params.b[1], 20);  // the day pause the user set
  EXPECT_EQ(state.maxCuff, 300);     // an adult
  // Start has to be the last command received, with the patient and the parameters already in
  // place.
  EXPECT_EQ(state.received.back(), RecCmd::Start);
  EXPECT_EQ(platform::Profile(box.Profile()).GetInt("Settings", "AutoStart", 0), 1);
  // The parameters are the next study's defaults.
  BPParamBlock last;
  ASSERT_EQ(LoadMonSet(platform::ProgramFolder() / kMonParamLastUse, last), MonSetLoad::Ok);
  EXPECT_EQ(last.b[1], 20);
}

// The wizard is built directly here, without the command or a hook, and its handlers are called as
// plain methods. The context holds raw pointers into the frame, so sim has to outlive w; declaring
// it first ensures that.
TEST(NewStudyWizard, AMonitoringRecorderKeepsThePatientDisabled) {
  Sandbox box;
  SimRecorderApp sim(box);
  // The same value the first test finds after a successful start.
  sim.Recorder().state.bits = 4;
  NewStudyContext ctx;
  ctx.link = sim.Frame().Link().antenna.get();
  ctx.devices = &sim.Frame().m_devices;
  ctx.programFolder = box.Path();
  NewStudyWizard w(std::move(ctx));
  w.show();
  w.next();
  w.OnDeviceInfo();
  QWizardPage* page = w.currentPage();
  EXPECT_TRUE(Child<QLineEdit>(page, "1135")->isVisibleTo(page));
  EXPECT_FALSE(Child<QLineEdit>(page, "1135")->isEnabled());
  EXPECT_FALSE(page->isComplete());
  EXPECT_EQ(Child<QLabel>(page, "1148")->styleSheet(), "color: rgb(128, 0, 0);");
  // Puts the countdown one tick from its end, so the next tick takes it from 1 to 0 and the label
  // must disappear.
  w.Controller().countdown.Set(1);
  w.CountdownTick();
  EXPECT_FALSE(Child<QLabel>(page, "1011")->isVisibleTo(page));
}

// The parameter page is fetched by id and never navigated to, so the reading, saving and loading
// are tested apart from the page order.
TEST(NewStudyWizard, ParametersFromTheRecorderAndFromFiles) {
  Sandbox box;
  SimRecorderApp sim(box);
  sim.Recorder().state.params.b[1] = 45;  // the day pause the recorder holds
  NewStudyContext ctx;
  ctx.link = sim.Frame().Link().antenna.get();
  ctx.devices = &sim.Frame().m_devices;
  ctx.programFolder = box.Path();
  // The refusals further down are expected in sim.Asked(), so this context also carries the
  // frame's prompt.
  ctx.prompt = &sim.Frame().Prompt();
  NewStudyWizard w(std::move(ctx));
  QWidget* page = w.page(NewStudyWizard::kBpParams);
  w.OnReadParams();
  EXPECT_EQ(Child<QSpinBox>(page, "1037")->value(), 45);
  EXPECT_EQ(w.Controller().countdown.Seconds(), 174);

  const fs::path file = box.Path() / "MyParam_1.vq1";
  // 90 is saved, then replaced by 10, so the 90 seen after loading can only have come from the
  // file.
  Child<QSpinBox>(page, "1039")->setValue(90);
  ASSERT_TRUE(w.SaveParamsFile(file));
  Child<QSpinBox>(page, "1039")->setValue(10);
  ASSERT_TRUE(w.LoadParamsFile(file));
  EXPECT_EQ(Child<QSpinBox>(page, "1039")->value(), 90);
  // A day pause out of 3..180 is refused with its message, and no file is made.
  Child<QSpinBox>(page, "1037")->setValue(2);
  // A new file name is used because MyParam_1.vq1 already exists and would hide whether the
  // refused save had written anything.
  EXPECT_FALSE(w.SaveParamsFile(box.Path() / "other.vq1"));
  EXPECT_FALSE(fs::exists(box.Path() / "other.vq1"));
  ASSERT_FALSE(sim.Asked().empty());
  EXPECT_NE(sim.Asked().back().find("от 3 до 180"), std::string::npos);
  // The temporary stream closes at the end of the statement, so its six characters are on disk
  // before the load reads them.
  std::ofstream(box.Path() / "bad.vq1") << "MonSet";
  EXPECT_FALSE(w.LoadParamsFile(box.Path() / "bad.vq1"));
  EXPECT_EQ(sim.Asked().back(), "В файл данные не похожие на параметры мониторирования.");
}

}  // namespace
