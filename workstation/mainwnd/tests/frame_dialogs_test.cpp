// The frame's dialogs driven as a user would, offscreen: the menus, the
// parameter sheet, the patient tab with its search, the external programs.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QTextEdit>
#include <QTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <fstream>

#include "platform/gui/message_box.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_writer.h"
#include "workstation/mainwnd/dlg_analiz_sheet.h"
#include "workstation/mainwnd/dlg_interval.h"
#include "workstation/mainwnd/dlg_patient_form.h"
#include "workstation/mainwnd/field_form.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/hover_button.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;
using namespace mainwnd_test;

namespace {

// Answers the message boxes of a test and keeps what they asked. Tests declare it before
// StartedApp, so it is already in place for boxes raised at start-up and stays until the
// application is gone. `responder` captures `this` and comes after the members it uses, so it is
// destroyed first; an Answers must not be copied or moved, since the callback would still point at
// the old object.
struct Answers {
  explicit Answers(gui::MessageResult yesNo = gui::MessageResult::Yes) : m_yesNo(yesNo) {}
  std::vector<gui::MessageRequest> asked;
  gui::MessageResult m_yesNo;
  gui::ScopedMessageResponder responder{[this](const gui::MessageRequest& r) {
    asked.push_back(r);
    return r.buttons == gui::MessageButtons::Ok ? gui::MessageResult::Ok : m_yesNo;
  }};
};

// Collects the commands depth first, in menu order. An action that opens a submenu is replaced by
// that submenu's contents and separators are dropped, so what reaches `out` should carry a command
// id, which the caller asserts.
void Walk(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->menu())
      Walk(a->menu(), out);
    else if (!a->isSeparator())
      out.push_back(a);
  }
}

// Writes the header alone, without samples, which is enough for the search to list the patient's
// name. The temporary stream is closed at the end of its statement, so the file is complete when
// the function returns.
void WriteHeaderRecord(const fs::path& file, const std::string& name) {
  RecordFileSpec spec;
  spec.patient.SetName(name);
  const std::vector<std::uint8_t> header = BuildRecordHeader(spec);
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header.data()),
                                              static_cast<std::streamsize>(header.size()));
}

}  // namespace

TEST(FrameDialogs, EveryMenuCommandHasAHandlerAndItsOwnCaption) {
  Sandbox box;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  std::vector<QAction*> actions;
  for (QAction* top : f.menuBar()->actions())
    if (top->menu()) Walk(top->menu(), actions);
  // Guards the loop below, which would pass without testing anything if the walk found no actions.
  ASSERT_GT(actions.size(), 50u);
  for (QAction* a : actions) {
    const int id = gui::CommandRouter::CommandIdOf(a);
    ASSERT_NE(id, 0) << a->text().toStdString();
    EXPECT_TRUE(f.HandlesCommand(id)) << id << " " << a->text().toStdString();
    EXPECT_EQ(a->text().toStdString(), CommandText(id)) << id;
  }
  // Every command with a caption, whether a menu shows it or only a toolbar.
  int captioned = 0;
  // Goes through the whole 16-bit id range to reach commands that no menu shows. The count is
  // checked afterwards, because an empty caption table would otherwise pass.
  for (int id = 1; id <= 0xFFFF; ++id) {
    if (CommandText(id).empty()) continue;
    ++captioned;
    EXPECT_TRUE(f.HandlesCommand(id)) << id << " " << CommandText(id);
  }
  EXPECT_GT(captioned, 100);
  // And every button of the toolbars has its caption (its tip).
  for (const std::vector<int>* bar : {&ToolbarMain(), &ToolbarBP(), &ToolbarReport()})
    for (int id : *bar) {
      if (id != 0) {
        EXPECT_FALSE(CommandText(id).empty()) << id;
      }
    }
  EXPECT_EQ(f.Router().FindAction(ID_FILE_SAVE)->shortcut(), QKeySequence("F2"));
  EXPECT_EQ(f.Router().FindAction(32816)->shortcut(), QKeySequence("Alt+Z"));
}

TEST(FrameDialogs, SheetRefusesABadEndAndAppliesTheRatePage) {
  Answers answers;
  Sandbox box;
  StartedApp s(box);
  CQuorvelDoc& doc = s.app->MainFrame()->Document();
  AnalizSheetModel model;
  model.FillFromDoc(doc);
  int applied = 0;
  // The callback takes `model`, `doc` and `applied` by reference, so they have to be declared
  // before the sheet and outlive it. The sheet edits `model` and reports Apply; copying to the
  // document happens here.
  CDlgAnaliz_Sheet sheet(model, [&] {
    ++applied;
    model.ApplyToDoc(doc);
  });
  sheet.show();
  auto* onset = sheet.findChild<QLineEdit*>("c1023");
  auto* end = sheet.findChild<QLineEdit*>("c1024");
  ASSERT_TRUE(onset && end);
  EXPECT_FALSE(sheet.ApplyButton()->isEnabled());
  end->clear();
  // Makes the end equal to the onset, which is 1 too high: the message allows at most onset - 1.
  // The typed keys also show that an edit switches Apply on.
  QTest::keyClicks(end, onset->text());
  EXPECT_TRUE(sheet.ApplyButton()->isEnabled());
  sheet.accept();
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, "Введите целое число от 75 до " + std::to_string(onset->text().toInt() - 1) + ".");
  EXPECT_TRUE(sheet.isVisible());
  // Offscreen there may be no focus widget at all, so a null is accepted; if there is one, it must
  // be the refused field.
  EXPECT_EQ(QApplication::focusWidget() == end || !QApplication::focusWidget(), true);

  end->setText("100");
  auto* premature = sheet.findChild<QLineEdit*>("c1016");
  premature->setText("25");
  QTest::mouseClick(sheet.ApplyButton(), Qt::LeftButton);
  EXPECT_EQ(applied, 1);
  EXPECT_EQ(doc.theRROpt.tachy.nOff, 100);
  EXPECT_EQ(doc.theExOpt.nPrematureSv, 25);
  EXPECT_FALSE(sheet.ApplyButton()->isEnabled());

  // The children's norms: the newborn row with the box on.
  sheet.Tabs()->setCurrentIndex(0);
  auto* box2525 = sheet.findChild<QCheckBox*>("c2525");
  QTest::mouseClick(box2525, Qt::LeftButton);
  auto* age = sheet.Page(SheetPage::HR)->Control(2526);
  ASSERT_TRUE(age->isEnabled());
  EXPECT_FALSE(onset->isEnabled());
  // Row 6 is expected because no age has been chosen and the model opens with age class 6. The
  // onset field is disabled meanwhile, as its value comes from the norm table.
  EXPECT_EQ(onset->text().toInt(), DefaultHrNormTable()[6].nTachyOn);
}

TEST(FrameDialogs, PatientTabShowsTheRecordAndTakesItsEdits) {
  Answers answers;
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 1.0, 3);
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  CDlgPatientFrm* form = f.PatientForm();
  ASSERT_TRUE(form);
  // The opened record is in the search list, selected.
  ASSERT_GE(form->Search()->List()->count(), 1);
  EXPECT_EQ(form->Search()->FileLine()->text().toStdString(), "Файл - " + f.Document().PathName().string());
  f.Router().Execute(33923);
  EXPECT_EQ(f.CurTab(), kTabPatient);
  EXPECT_EQ(form->Page(), 0);
  auto* name = form->Attributes()->findChild<QLineEdit*>("c1036");
  ASSERT_TRUE(name);
  EXPECT_EQ(name->text().toStdString(), f.Document().m_patient.Name());
  EXPECT_FALSE(f.Document().IsModified());
  name->setText("Петров Петр");
  ASSERT_TRUE(f.ActivateTab(kTabClassifier));  // leaving the page takes the edits
  EXPECT_EQ(f.Document().m_patient.Name(), "Петров Петр");
  EXPECT_TRUE(f.Document().IsModified());
  EXPECT_EQ(form->Search()->List()->Entry(form->Search()->List()->currentRow())->name, "Петров Петр");
  f.Document().SetModifiedFlag(false);

  // Reading the recorder takes the attributes first: a refused height
  // keeps the page and reads nothing; valid ones show the search and read.
  int reads = 0;
  // Replaces the wizard with a counter, so the test sees whether the command got that far.
  f.Dialogs().readStudyWizard = [&] { ++reads; };
  f.Router().Execute(33923);
  auto* height = form->Attributes()->findChild<QLineEdit*>("c1091");
  ASSERT_TRUE(height);
  const QString kept = height->text();
  height->setText("49");
  const std::size_t asked = answers.asked.size();
  f.Router().Execute(32811);
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(form->Page(), 0);
  EXPECT_GT(answers.asked.size(), asked);
  height->setText(kept);
  ASSERT_TRUE(f.ActivateTab(kTabClassifier));
  f.Router().Execute(32811);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(f.CurTab(), kTabPatient);
  EXPECT_EQ(form->Page(), 1);
  EXPECT_FALSE(f.Document().IsModified());
}

TEST(FrameDialogs, SearchListsSortsAndDeletes) {
  Answers answers;
  Sandbox box;
  const fs::path folder = box.Path() / "records";
  // One record lies in the folder and one in a subfolder, so finding both proves that the search
  // goes down the tree. a.z2 shares its base name with a.kx7 and has to disappear together with
  // it.
  WriteHeaderRecord(folder / "b.kx7", "Борисов");
  WriteHeaderRecord(folder / "x" / "a.kx7", "Абрамов");
  std::ofstream(folder / "x" / "a.z2") << "z";
  StartedApp s(box);
  CDlgPatientFrm* form = s.app->MainFrame()->PatientForm();
  ASSERT_TRUE(form);
  CDlgFindPatient* search = form->Search();
  ASSERT_TRUE(search->WaitDone(5000));  // the search the window starts with
  search->SetSearchPath(folder.string());
  search->OnFind();
  ASSERT_TRUE(search->WaitDone(5000));
  ASSERT_EQ(search->List()->count(), 2);
  EXPECT_EQ(search->Status()->text(), "Найдено: 2 пациент(ов) в 2 файле(ах)");
  search->OnSort(1);
  EXPECT_EQ(search->List()->Entry(0)->name, "Абрамов");
  // Selected by path, because sorting may have moved the rows. A yes/no question about the
  // deletion would get the default Yes of Answers.
  search->SelectEntry(folder / "x" / "a.kx7");
  search->OnDelete();
  EXPECT_FALSE(fs::exists(folder / "x" / "a.kx7"));
  EXPECT_FALSE(fs::exists(folder / "x" / "a.z2"));
  ASSERT_EQ(search->List()->count(), 1);
  EXPECT_EQ(search->Status()->text(), ". . .");
  EXPECT_EQ(search->Results().size(), 1u);
}

TEST(FrameDialogs, ExternalProgramsRunFromTheProgramFolder) {
  Answers answers;
  Sandbox box;
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  const fs::path home = box.Home();
  fs::create_directories(home);
  const fs::path marker = box.Path() / "ran.txt";
  const fs::path monprog = home / "monprog";
  // The script leaves a marker and ends with 3, an unusual code, so a 3 from RunProgram shows that
  // it waited for the program and passed its exit code on. The stream is a temporary closed at
  // once; Linux refuses to execute a file that is still open for writing.
  std::ofstream(monprog) << "#!/bin/sh\necho ran > \"" << marker.string() << "\"\nexit 3\n";
  fs::permissions(monprog, fs::perms::owner_all);
  EXPECT_EQ(f.Dialogs().RunProgram("monprog", "missing"), 3);
  EXPECT_TRUE(fs::exists(marker));
  EXPECT_TRUE(f.isEnabled());
  f.Dialogs().RunTapeload();
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text,
            " Программа для регистратора отсутствует.\n tapeload.exe необходимо поместить в каталог Quorvel.exe");
}

TEST(FrameDialogs, GoToTimeAndTimeSequencesAskInTheWindow) {
  Answers answers;
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 2.0, 4);
  StartedApp s(box);
  CMainFrame& f = *s.app->MainFrame();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  // Not running is also true before the calculation starts, so the generation must have left 0 as
  // well.
  ASSERT_TRUE(WaitUntil([&] { return !f.CalculationRunning() && f.CalcGeneration() != 0; }));
  CQuorvelDoc& doc = f.Document();
  const QDateTime start = QDateTime::fromSecsSinceEpoch(doc.m_timeStart);
  QDateTime typed = start.addSecs(30);
  // Called for the dialogs that the commands open, told apart by object name. It captures `typed`
  // by reference: assigning a new time below changes what the second go-to run enters.
  f.Prompt().SetDialogHook([&](QDialog* dlg) {
    if (dlg->objectName() == "CDlgGoToTime") {
      dlg->findChild<QTimeEdit*>("c2302")->setTime(typed.time());
      dlg->findChild<QDateEdit*>("c2301")->setDate(typed.date());
      dlg->accept();
    } else {
      // Values out of their ranges are refused with the range message and
      // no search runs.
      for (const auto& [field, text] : {std::pair{"ciVar", "20001"}, {"ieiTol", "39"}, {"minIEI", "x"}}) {
        // All three fields go back to accepted values on every pass, so the one written last is
        // the only one that can be refused.
        dlg->findChild<QLineEdit*>("ciVar")->setText("6000");
        dlg->findChild<QLineEdit*>("ieiTol")->setText("100");
        dlg->findChild<QLineEdit*>("minIEI")->setText("4");
        dlg->findChild<QLineEdit*>(field)->setText(text);
        const std::size_t before = answers.asked.size();
        QTest::mouseClick(dlg->findChild<QPushButton*>("startParasystole"), Qt::LeftButton);
        ASSERT_EQ(answers.asked.size(), before + 1) << field;
        EXPECT_EQ(answers.asked.back().text.rfind("Введите целое число от ", 0), 0u);
        EXPECT_EQ(doc.m_nTsResultKind, 0) << field;
      }
      QTest::mouseClick(dlg->findChild<QPushButton*>("startJumps"), Qt::LeftButton);
      EXPECT_FALSE(dlg->findChild<QLabel*>("status")->text().isEmpty());
      // The report of the search fills the dialog's text.
      EXPECT_TRUE(dlg->findChild<QTextEdit*>("report")->toPlainText().contains("чувствительность алгоритма"));
      // Sensitivity 450 is a threshold of 550 ms; the default button shows 500.
      dlg->findChild<QLineEdit*>("rrJump")->setText("450");
      // The field holds the sensitivity, the document the threshold: 1000 - 450 = 550. The default
      // button pressed next puts 500 in the field but runs no search, so 550 is still in the
      // document at the end.
      QTest::mouseClick(dlg->findChild<QPushButton*>("startJumps"), Qt::LeftButton);
      QTest::mouseClick(dlg->findChild<QPushButton*>("defaultJumps"), Qt::LeftButton);
      EXPECT_EQ(dlg->findChild<QLineEdit*>("rrJump")->text(), "500");
      dlg->accept();
    }
  });
  f.Router().Execute(ID_GO_TO_TIME);
  EXPECT_EQ(doc.m_nCurPos, 30 * kSampleRate);
  typed = start.addDays(3);  // after the record: its end
  f.Router().Execute(ID_GO_TO_TIME);
  EXPECT_EQ(doc.m_nCurPos, (doc.m_nSamples / kSampleRate) * kSampleRate);
  f.Router().Execute(ID_TIME_SEQ_ANALYSIS);
  EXPECT_EQ(doc.m_nTsResultKind, 2);
  EXPECT_EQ(doc.m_nRRJumpSens, 550);
  // The hook refers to locals of this test and must be removed before they go out of scope.
  f.Prompt().SetDialogHook({});
  doc.SetModifiedFlag(false);
}

TEST(Buttons, ShadesOfTheThreeDimensionalButton) {
  App();
  const auto rgb = [](int r, int g, int b) { return static_cast<std::uint32_t>(r | (g << 8) | (b << 16)); };
  // Each channel moves by 51 and is held within 0 to 255: 250 + 51 gives 255, 10 - 51 gives 0, and
  // 100 becomes 151 and 49. The other colours passed do not enter into it.
  const ButtonShades own = ComputeButtonShades(CButton3D::FacePush, rgb(250, 10, 100), 0, 0, rgb(1, 2, 3), 0);
  EXPECT_EQ(own.light, rgb(255, 61, 151));
  EXPECT_EQ(own.midShadow, rgb(199, 0, 49));
  const ButtonShades sys =
      ComputeButtonShades(CButton3D::Push, rgb(100, 200, 50), rgb(255, 255, 255), rgb(220, 220, 220), rgb(201, 100, 0),
                          rgb(0, 0, 0));
  // Red goes from 100 toward 201: (201 - 100) / 2 = 50, giving 150. The next line starts at 201
  // and goes toward 0: -201 / 2 is -100, giving 101 and not 100. Swapping the end points would
  // change these results by 1.
  EXPECT_EQ(sys.midShadow, rgb(150, 150, 25));    // half way, toward zero
  EXPECT_EQ(sys.darkMidShadow, rgb(101, 50, 0));
  CButton3D button(CButton3D::FacePush);
  button.SetFaceColor(rgb(100, 100, 100));
  EXPECT_EQ(button.Shades().light, rgb(151, 151, 151));
}

TEST(Buttons, HoverButtonGivesItsCommandOnPressAndRepeats) {
  App();
  CHoverBitmapButton b;
  b.resize(23, 23);
  b.show();
  int commands = 0;
  QObject::connect(&b, &CHoverBitmapButton::command, [&] { ++commands; });
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(commands, 1);  // on the press, not the release
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(commands, 1);
  b.SetAutoRepeatCommand(true);
  QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
  // Half a repeat period past the first repeat: the press gave the second command and the first
  // repeat the third, while the next is not due yet. Waiting to the edge of a period would make
  // the count depend on timing.
  QTest::qWait(CHoverBitmapButton::kFirstRepeatMs + CHoverBitmapButton::kRepeatMs / 2);
  EXPECT_EQ(commands, 3);
  QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::qWait(CHoverBitmapButton::kRepeatMs * 2);
  EXPECT_EQ(commands, 3);  // the release ends the repeat
}

TEST(FrameDialogs, IntervalDialogRefusesLessThanFiveMinutes) {
  Answers answers;
  Sandbox box;
  const fs::path record = box.Path() / "rec.kx7";
  WriteSynthRecord(record, 12.0, 6);
  StartedApp s(box);
  CQuorvelDoc& doc = s.app->MainFrame()->Document();
  ASSERT_TRUE(s.app->OpenDocumentFile(record));
  EXPECT_TRUE(IntervalLongEnough(0, 300));
  EXPECT_FALSE(IntervalLongEnough(0, 299));
  CDlgInterval dlg(doc);
  dlg.Select(1);
  const QDateTime start = QDateTime::fromSecsSinceEpoch(doc.m_timeStart);
  dlg.Begin(1)->setDateTime(start.addSecs(60));
  // From 60 s to 359 s is 299 s, 1 short of five minutes; the second try ends at 360 s, which
  // gives exactly 300 and is taken.
  dlg.End(1)->setDateTime(start.addSecs(299 + 60));
  dlg.accept();
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, "Заданный интервал меньше 5 минут.");
  EXPECT_EQ(doc.m_nIntervalSel, 0);
  dlg.End(1)->setDateTime(start.addSecs(360));
  dlg.accept();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_nIntervalSel, 1);
  EXPECT_EQ(doc.m_timeIntervalEnd[1] - doc.m_timeIntervalBeg[1], 300);
  doc.SetModifiedFlag(false);
}
