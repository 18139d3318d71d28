// The read-study wizard driven as a user would, offscreen, over the
// simulated recorder: the command starts it, the pages read the device,
// the memory is read into a new record and the record opens in the frame.

#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <fstream>

#include <QListWidget>
#include <QPushButton>

#include "platform/gui/message_box.h"
#include "tools/simrecorder/sim_demo.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/dlg_read_qen7.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/read_study_wizard.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;
using namespace mainwnd_test;

namespace {

// The steps run inside the open wizard, each page being checked as incomplete before its action
// and complete after it. What the test needs later is copied out, because the wizard is not
// touched once trigger() returns.
TEST(ReadStudyWizard, ReadsTheSimulatedRecorderIntoANewRecord) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  sim.Recorder().state.bits = 4;  // still monitoring
  // The frame's folder and the one picked later are different, so the place where the record ends
  // up shows which of them the reading used.
  f.m_strFolderWrite = box.Path() / "new";
  fs::create_directories(f.m_strFolderWrite);
  const fs::path chosen = box.Path() / "chosen";
  fs::create_directories(chosen);

  QAction* command = f.Router().FindAction(33943);
  ASSERT_NE(command, nullptr);
  f.Router().UpdateAction(command);
  EXPECT_TRUE(command->isEnabled());

  bool opened = false;
  QString stateText;
  f.Dialogs().wizardHook = [&](QDialog* dlg) {
    auto* w = qobject_cast<ReadStudyWizard*>(dlg);
    ASSERT_NE(w, nullptr);
    w->Controller().minFreeMb = 0;  // whatever the test machine has free
    // Queued so that the hook returns first and the steps run from the event loop with the wizard
    // open.
    QTimer::singleShot(0, w, [&, w] {
      EXPECT_EQ(w->currentId(), ReadStudyWizard::kDevice);
      EXPECT_TRUE(w->currentPage()->isComplete());
      w->next();
      EXPECT_FALSE(w->currentPage()->isComplete());  // information not read yet
      w->OnDeviceInfo();
      EXPECT_TRUE(w->currentPage()->isComplete());
      w->CountdownTick();  // the link's idle countdown runs from the read
      EXPECT_EQ(w->currentPage()->findChild<QLabel*>("1011")->text(), QString::fromUtf8("  119 сек."));
      w->next();
      EXPECT_EQ(w->currentId(), ReadStudyWizard::kPatient);
      EXPECT_FALSE(w->currentPage()->isComplete());  // monitoring
      // The recorder was set to monitoring at the top, which keeps this page incomplete until the
      // monitoring is stopped.
      w->OnStopMonitoring();
      EXPECT_TRUE(w->currentPage()->isComplete());
      w->next();
      auto* name = w->findChild<QLineEdit*>();
      // Only the surname is expected in the file name: "Петрова А." gives a name ending in
      // "_Петрова.kx7".
      name->setText("Петрова А.");
      // "Выбор каталога": a cancelled choice keeps the folder, a chosen one
      // takes this reading's record.
      std::vector<fs::path> starts;
      // Empty stands for a cancelled choice. The callback captures it by reference, so setting it
      // later turns the second click into a real choice.
      std::optional<fs::path> answer;
      w->chooseFolder = [&](const fs::path& start) {
        starts.push_back(start);
        return answer;
      };
      auto* choose = w->currentPage()->findChild<QPushButton*>("1144");
      ASSERT_NE(choose, nullptr);
      EXPECT_EQ(choose->text(), QString::fromUtf8("Выбор каталога"));
      choose->click();
      EXPECT_EQ(w->currentPage()->findChild<QLabel*>("1003")->text(), QString::fromStdString(f.m_strFolderWrite.string()));
      answer = chosen;
      choose->click();
      // Both clicks must have asked for a folder, and the first has to start from the frame's
      // folder. The assertion also guards starts[0].
      ASSERT_EQ(starts.size(), 2u);
      EXPECT_EQ(starts[0], f.m_strFolderWrite);
      EXPECT_EQ(w->currentPage()->findChild<QLabel*>("1003")->text(), QString::fromStdString(chosen.string()));
      w->OnReadEcg();
      // The reading goes on after OnReadEcg() returns. Not running is not enough to go by: the
      // closing text that mentions the record must also be there before the outcome is taken.
      WaitUntil([&] { return !w->Controller().Running() && !w->StateText().isEmpty() &&
                             w->StateText().contains(QString::fromUtf8("Запись")); });
      opened = w->RecordOpened();
      stateText = w->StateText();
      // Ends the wizard so that trigger() returns; the outcome has been copied by then.
      w->reject();
    });
  };
  command->trigger();
  EXPECT_TRUE(opened) << stateText.toStdString();
  EXPECT_TRUE(stateText.startsWith(QString::fromUtf8("Чтение завершено."))) << stateText.toStdString();
  EXPECT_TRUE(f.Document().HasRecord());
  EXPECT_NE(f.Document().PathName().filename().string().find("_Петрова.kx7"), std::string::npos);
  EXPECT_EQ(f.Document().PathName().parent_path(), chosen);
  EXPECT_EQ(f.m_strFolderWrite, box.Path() / "new");  // the frame's folder stays
  // The streamed front() is evaluated only when the check fails, and then the list is not empty.
  EXPECT_TRUE(sim.Asked().empty()) << sim.Asked().front();
}

// Drives the import dialog directly, with a shell script in place of the converter. A bad name is
// tried first, then a good one with the same dialog, so a refusal must leave it usable.
TEST(ReadStudyWizard, MonitorFileImportConvertsAndOpens) {
  std::vector<std::string> asked;
  // Declared before the application, so it answers during the start and is removed only after the
  // application is gone.
  gui::ScopedMessageResponder responder{[&](const gui::MessageRequest& r) {
    asked.push_back(r.text);
    return gui::MessageResult::Ok;
  }};
  Sandbox box;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  const fs::path made = box.Path() / "made.kx7";
  WriteSynthRecord(made, 1.0, 3);
  // A stand-in converter that writes the record named by its second argument.
  const fs::path recconv = box.Path() / "recconv";
  // The script ignores its first argument and copies the prepared record to the second. The
  // temporary stream is closed by the end of the statement, so the file is complete before it is
  // run.
  std::ofstream(recconv) << "#!/bin/sh\ncp '" << made.string() << "' \"$2\"\n";
  // A newly written file has no execute permission, and the script could not be started without
  // it.
  fs::permissions(recconv, fs::perms::owner_all);
  const fs::path search = box.Path() / "in", target = box.Path() / "new";
  fs::create_directories(search), fs::create_directories(target);
  // The content does not matter, since the script never reads it. The name does: "Abc-D" must give
  // a suggested record name ending in "_Abc", the part before the hyphen.
  std::ofstream(search / "Abc-D.ecg") << "x";
  std::vector<fs::path> opened;
  CDlgReadQen7 dlg(recconv, search, target, f.Prompt(), &f);
  // Notes the path and then passes it to the frame's real opening, so both the handover and the
  // loaded record can be checked.
  dlg.open = [&](const fs::path& p) { opened.push_back(p); return f.Dialogs().OpenReadRecord(p); };
  ASSERT_EQ(dlg.Files()->count(), 1);
  EXPECT_TRUE(dlg.Name()->text().endsWith("_Abc"));
  // A name with a path in it would put the record outside the target folder. It must be refused
  // with one message, before anything is opened.
  dlg.Name()->setText("../evil");
  dlg.OnRead();
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("недопустимые"), std::string::npos);
  dlg.Name()->setText("rec");
  dlg.OnRead();
  ASSERT_EQ(opened.size(), 1u);
  // The dialog joins the target folder, the typed name and the extension: "rec" becomes rec.kx7.
  EXPECT_EQ(opened[0], target / "rec.kx7");
  EXPECT_TRUE(f.Document().HasRecord());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

}  // namespace
