// The windows of monprog driven offscreen against a simulated monitor that
// the control reaches as its Bluetooth stream.

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <fstream>

#include "monprog/gui/tests/windows_fixture.h"
#include "monprog/patients/patient_card.h"
#include "volalink/device_commands.h"

namespace monprog {
namespace {

// Follows one card from the search to the monitor, the list file and the list widget. The message
// texts gather in asked over the whole test, so the expected size grows by one with each click
// that reports.
TEST_F(MonprogWindows, FindAndWriteTheCard) {
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  EXPECT_EQ(dlg.version->text().toStdString(), "VolaLink.ocx: v2.0.0.0");
  EXPECT_FALSE(dlg.writeCard->isEnabled());
  EXPECT_FALSE(dlg.linkButton->isEnabled());
  Find(dlg);
  EXPECT_EQ(dlg.devices->item(0)->text(), "QEN7 n123");
  EXPECT_TRUE(dlg.writeCard->isEnabled());
  EXPECT_TRUE(dlg.bpButton->isEnabled());

  // A refused check sends nothing.
  dlg.name->setText(QString::fromUtf8("Ивао"));
  // Four Cyrillic letters take 8 bytes in UTF-8, so the name is refused only if characters, not
  // bytes, are counted against the minimum of 5.
  QTest::mouseClick(dlg.writeCard, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Имя пациента должно иметь как минимум 5 символов!");
  EXPECT_FALSE(model.With([](auto& s, auto&) { return s.cardWritten; }));

  dlg.name->setText(QString::fromUtf8("Иванов Иван"));
  dlg.duration->setText("48");
  dlg.phone->setText("555-01");
  QTest::mouseClick(dlg.writeCard, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1], "Карта пациента записана успешно! Не забудьте запустить мониторирование.");
  EXPECT_EQ(dlg.voltage->text().toStdString(), "Напряжение питания: 2.95 В");
  const auto bytes = model.With([](auto& s, auto&) { return s.patientCard; });
  ASSERT_EQ(bytes.size(), 512u);
  PatientCard card;
  std::copy(bytes.begin(), bytes.end(), card.bytes.begin());
  EXPECT_EQ(card.Name(), "Иванов Иван");
  EXPECT_EQ(card.bytes[PatientCard::kOffDurationHours], 48);
  // The test never sets these: 15, 30 and the rate 400 come from the dialog's own starting values.
  EXPECT_EQ(card.bytes[PatientCard::kOffBpDayInterval], 15);
  EXPECT_EQ(card.bytes[PatientCard::kOffBpNightInterval], 30);
  EXPECT_EQ(card.SampleRate(), 400);

  // The list file has the patient with the monitor's number, and the list shows it.
  OurFIO listed;
  // Entries count from 1; FindPatientInIni uses 0 for no match. The number 123 comes from the
  // device name QEN7 n123.
  ASSERT_TRUE(ReadFromIni(listed, paths.patientsFile, 1));
  EXPECT_EQ(listed.strName, "Иванов Иван");
  EXPECT_EQ(listed.nMonitorNumber, 123);
  EXPECT_EQ(listed.strTelephone, "555-01");
  ASSERT_EQ(dlg.patients->count(), 1);
  EXPECT_EQ(dlg.patients->item(0)->text().toStdString(), "Иванов Иван, 01.01.1970 [ K ]");
}

// A blood-pressure monitor: the control waits least between the two start
// commands (2 s; 7 s for the ECG monitors).
TEST_F(MonprogWindows, StartMonitoring) {
  // The simulated radio takes its name from the profile, so it has to be written before the
  // search.
  ASSERT_TRUE(platform::Profile(dir / "profile.ini").WriteString("VolaLink", volalink::kSimulatedRadioNameKey, "VOLA9 n5"));
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  Find(dlg);
  EXPECT_FALSE(dlg.writeCard->isEnabled());
  EXPECT_FALSE(dlg.ecgButton->isEnabled());
  QTest::mouseClick(dlg.startButton, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Команда передана в регистратор. Результат запуска индицируется регистратором!");
  // The message alone shows only what the dialog concluded; the model shows that the command
  // arrived.
  EXPECT_TRUE(model.With([](auto& s, auto&) { return s.monitoringStarted; }));
}

TEST_F(MonprogWindows, Qen5ClearsBloodPressureAndDeviceFailuresAreShown) {
  ASSERT_TRUE(platform::Profile(dir / "profile.ini").WriteString("VolaLink", volalink::kSimulatedRadioNameKey, "QEN5 n9"));
  model.With([](auto&, auto& f) { f.failed.insert(volalink::cmd::kStartMonitoring); return 0; });
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  // Checked before and after the search, which ties the disabling of the field to the QEN5 device
  // that was found.
  EXPECT_TRUE(dlg.dayInterval->isEnabled());
  Find(dlg);
  EXPECT_FALSE(dlg.bp->isChecked());
  EXPECT_FALSE(dlg.dayInterval->isEnabled());
  EXPECT_FALSE(dlg.beep->isEnabled());
  EXPECT_FALSE(dlg.bpButton->isEnabled());
  QTest::mouseClick(dlg.startButton, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_FALSE(asked[0].empty());
  EXPECT_NE(asked[0], "Команда передана в регистратор. Результат запуска индицируется регистратором!");
}

// The click returns while the measurement is still running: the button turns into a stop button
// and card writing is blocked until the result arrives.
TEST_F(MonprogWindows, BloodPressureTestShowsTheResult) {
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  Find(dlg);
  QTest::mouseClick(dlg.bpButton, Qt::LeftButton);
  EXPECT_EQ(dlg.bpButton->text().toStdString(), "Остановить измерение");
  EXPECT_FALSE(dlg.writeCard->isEnabled());
  // qWaitFor keeps the event loop running while it waits; a plain sleep would hold up the dialog's
  // own events.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 5000));
  EXPECT_EQ(asked[0], "121 / 79, ЧСС: 64");
  EXPECT_EQ(dlg.bpButton->text().toStdString(), "Функциональная проба АД");
  EXPECT_TRUE(dlg.writeCard->isEnabled());
}

TEST_F(MonprogWindows, StoppingTheBloodPressureTestBreaksFirstAndClosesAfterItsEnd) {
  // Slows the simulated monitor so that the second click comes while the measurement is still
  // under way.
  model.With([](auto&, auto& f) { f.delayMs = 60; return 0; });
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  Find(dlg);
  QTest::mouseClick(dlg.bpButton, Qt::LeftButton);
  ASSERT_EQ(dlg.bpButton->text().toStdString(), "Остановить измерение");
  QTest::mouseClick(dlg.bpButton, Qt::LeftButton);
  // The link stays open until the measurement's end arrives.
  EXPECT_EQ(dlg.bpButton->text().toStdString(), "Остановить измерение");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 5000));
  // Tells a real stop from a measurement that ended by itself: the monitor must have received the
  // break.
  EXPECT_TRUE(model.With([](auto& s, auto&) { return s.breakSeen; }));
  EXPECT_EQ(dlg.bpButton->text().toStdString(), "Функциональная проба АД");
  EXPECT_TRUE(dlg.searchButton->isEnabled());
}

// Neither dialog searches for a device, so the four controls show the effect of the mode alone.
TEST_F(MonprogWindows, ServiceFunctionsOnlyInServiceMode) {
  auto responder = Responder();
  MonprogDlg plain(paths);
  plain.Initialise();
  MonprogDlg workshop(paths);
  workshop.SetServiceMode(true);
  workshop.Initialise();
  for (auto [dlg, on] : {std::pair{&plain, false}, std::pair{&workshop, true}}) {
    EXPECT_EQ(dlg->factory->isEnabled(), on);
    EXPECT_EQ(dlg->linkButton->isEnabled(), on);
    EXPECT_EQ(dlg->serialButton->isEnabled(), on);
    EXPECT_EQ(dlg->serial->isEnabled(), on);
  }
}

TEST_F(MonprogWindows, LinkTestRunsUntilStopped) {
  auto responder = Responder(MessageResult::Yes);
  MonprogDlg dlg(paths);
  dlg.SetServiceMode(true);
  dlg.Initialise();
  Find(dlg);
  QTest::mouseClick(dlg.linkButton, Qt::LeftButton);
  ASSERT_EQ(dlg.linkButton->text().toStdString(), "Остановить");
  // Waits for the first report of sent data, so that the stop click comes after the test has begun
  // to send.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.service->toPlainText().contains(QString::fromUtf8("Отправлено")); }, 5000));
  QTest::mouseClick(dlg.linkButton, Qt::LeftButton);
  // The caption returns only when the running test has ended, which may be some time after the
  // click, hence a wait instead of a direct check.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.linkButton->text() == QString::fromUtf8("Тест связи"); }, 5000));
  EXPECT_TRUE(dlg.linkButton->isEnabled());
  EXPECT_TRUE(asked.empty());
}

// The table of written numbers outlives the session: a later run still
// asks before writing a number again, and a damaged table stops the write.
TEST_F(MonprogWindows, SerialNumbersAreCheckedAndKeptInTheirTable) {
  auto responder = Responder(MessageResult::Yes);
  {
    MonprogDlg dlg(paths);
    dlg.SetServiceMode(true);
    dlg.Initialise();
    Find(dlg);
    dlg.serial->setText("10000");
    QTest::mouseClick(dlg.serialButton, Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Серийный номер может быть от 1 до 9999");
    dlg.serial->setText("3");
    QTest::mouseClick(dlg.serialButton, Qt::LeftButton);
    EXPECT_EQ(asked.back(), "Запись серийного номера прошла успешно!");
    EXPECT_EQ(model.With([](auto& s, auto&) { return s.serialNumber; }), 3);
  }
  std::string table;
  // Reading up to a NUL character, which the table does not contain, takes the whole file in one
  // call.
  std::getline(std::ifstream(paths.serialsFile), table, '\0');
  const QDate today = QDate::currentDate();
  EXPECT_EQ(table, "1\n2\n3 | " + today.toString("dd.MM.yyyy").toStdString() + "\n");

  asked.clear();
  // A new dialog has nothing from the first one in memory, so its question has to come from the
  // table on disk.
  MonprogDlg again(paths);
  again.SetServiceMode(true);
  again.Initialise();
  Find(again);
  again.serial->setText("3");
  QTest::mouseClick(again.serialButton, Qt::LeftButton);
  EXPECT_NE(std::find(asked.begin(), asked.end(),
                      "Серийный номер уже присутствует в файле с серийными номерами. Продолжить запись?"),
            asked.end());

  { std::ofstream(paths.serialsFile, std::ios::app) << "7 | out of order\n"; }
  std::getline(std::ifstream(paths.serialsFile), table, '\0');
  // With the number cleared, a write of 5 would show in the model. 5 is in range and not in the
  // table, so the damage is what has to stop it.
  model.With([](auto& s, auto&) { return s.serialNumber = 0; });
  asked.clear();
  again.serial->setText("5");
  QTest::mouseClick(again.serialButton, Qt::LeftButton);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_NE(asked[1].find("повреждён (строка 4)"), std::string::npos) << asked[1];
  EXPECT_EQ(model.With([](auto& s, auto&) { return s.serialNumber; }), 0);
  std::string after;
  std::getline(std::ifstream(paths.serialsFile), after, '\0');
  EXPECT_EQ(after, table);
}

// The monitor in its factory test sends its report as raw text; the
// dialog shows its last lines while the test runs and gives the buttons
// back when it is unchecked.
TEST_F(MonprogWindows, FactoryTestShowsTheMonitorsRawReport) {
  model.With([](auto& s, auto&) {
    s.factoryTest = true;
    s.factoryLineMs = 40;
    return 0;
  });
  auto responder = Responder(MessageResult::Yes);
  MonprogDlg dlg(paths);
  dlg.SetServiceMode(true);
  dlg.Initialise();
  Find(dlg);
  dlg.factory->click();
  ASSERT_TRUE(dlg.factory->isChecked());
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "Запуск заводского теста?");
  EXPECT_FALSE(dlg.writeCard->isEnabled());
  EXPECT_FALSE(dlg.searchButton->isEnabled());
  // More than 15 lines arrive: only the last 15 are shown, in order.
  ASSERT_TRUE(QTest::qWaitFor([&] { return model.With([](auto& s, auto&) { return s.factoryLines; }) > 20; }, 8000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.service->toPlainText().contains(QString::fromUtf8("Тест 20:")); }, 3000));
  const QStringList lines = dlg.service->toPlainText().split('\n', Qt::SkipEmptyParts);
  EXPECT_LE(lines.size(), 15);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.last().startsWith(QString::fromUtf8("Тест "))) << lines.last().toStdString();
  EXPECT_TRUE(lines.last().contains(QString::fromUtf8("Uпит=2950 мВ - норма")));
  // From "Тест 20: ..." section takes "Тест 20" and mid(5) drops the word and its space, leaving
  // 20. Each number must be one higher than the one before, so a lost or swapped line fails.
  for (int i = 1; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].section(':', 0, 0).mid(5).toInt(), lines[i - 1].section(':', 0, 0).mid(5).toInt() + 1);
  dlg.factory->click();
  EXPECT_FALSE(dlg.factory->isChecked());
  EXPECT_TRUE(dlg.writeCard->isEnabled());
  EXPECT_TRUE(dlg.searchButton->isEnabled());
  EXPECT_EQ(asked.size(), 1u);

  // A refused start leaves the box unchecked and the buttons as they were.
  auto refuse = Responder(MessageResult::No);
  dlg.factory->click();
  EXPECT_FALSE(dlg.factory->isChecked());
  EXPECT_TRUE(dlg.writeCard->isEnabled());
}

TEST_F(MonprogWindows, AboutIsInTheDialogsMenu) {
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  dlg.show();
  QString title, text;
  // The menu and the About box each block in their own event loop, so the steps that drive them
  // are queued beforehand. This one runs once sendEvent below has opened the menu.
  QTimer::singleShot(0, &dlg, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      ASSERT_EQ(menu->actions().size(), 2);
      EXPECT_TRUE(menu->actions()[0]->isSeparator());
      EXPECT_EQ(menu->actions()[1]->text().toStdString(), "&About monprog...");
      // Queued before trigger(), which does not return until the box is closed.
      QTimer::singleShot(0, &dlg, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box) return;
        title = box->windowTitle();
        // The texts of all labels are joined, so the check does not depend on which label holds
        // the version.
        for (QLabel* l : box->findChildren<QLabel*>()) text += l->text() + "\n";
        static_cast<QDialog*>(box)->accept();
      });
      menu->actions()[1]->trigger();
      menu->close();
    }
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dlg.mapToGlobal(QPoint(5, 5)));
  // Returns only after the menu has closed, so title and text are already filled in for the checks
  // below.
  QApplication::sendEvent(&dlg, &event);
  EXPECT_EQ(title.toStdString(), "About monprog");
  EXPECT_TRUE(text.contains("VolaLink.ocx: v2.0.0.0")) << text.toStdString();
}

TEST_F(MonprogWindows, DamagedListIsReportedAndKept) {
  // Not an INI file a reader accepts: far over the size limit.
  {
    std::ofstream out(paths.patientsFile, std::ios::binary);
    // 65 << 20 is 68,157,440, so with the final byte the file has 68,157,441 bytes.
    out.seekp(std::streamoff(65) << 20);
    out.put('x');
  }
  const auto size = fs::file_size(paths.patientsFile);
  auto responder = Responder();
  MonprogDlg dlg(paths);
  dlg.Initialise();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].find("Не удалось прочитать список пациентов"), std::string::npos);
  Find(dlg);
  dlg.name->setText(QString::fromUtf8("Петров Пётр"));
  // The name passes the length check, so the new patient would reach the list file if it were
  // still written. Saving a single patient over it would show as a changed size.
  QTest::mouseClick(dlg.writeCard, Qt::LeftButton);
  EXPECT_EQ(fs::file_size(paths.patientsFile), size);
}

// The only patient comes from the list file, so a confirmed deletion has to change that file as
// well as empty the widget.
TEST_F(MonprogWindows, DeletingAPatientOnlyOnDiskLeavesTheListFile) {
  OurFIO other;
  other.strName = "Другой Д.Д.";
  other.dtBirth = 20000;
  ASSERT_TRUE(WriteToIni(other, paths.patientsFile));
  std::string before;
  std::getline(std::ifstream(paths.patientsFile), before, '\0');
  auto responder = Responder(MessageResult::Yes);
  MonprogDlg dlg(paths);
  dlg.Initialise();
  ASSERT_EQ(dlg.patients->count(), 1);
  dlg.patients->setCurrentRow(0);
  QTest::mouseClick(dlg.deletePatient, Qt::LeftButton);
  EXPECT_EQ(dlg.patients->count(), 0);
  std::string after;
  std::getline(std::ifstream(paths.patientsFile), after, '\0');
  EXPECT_NE(after, before);
  // Name and birth date together identify the entry, so the lookup repeats both values written
  // above.
  EXPECT_EQ(FindPatientInIni(paths.patientsFile, "Другой Д.Д.", 20000), 0u);
}

}  // namespace
}  // namespace monprog
