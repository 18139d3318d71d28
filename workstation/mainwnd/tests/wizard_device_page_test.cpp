// The recorder wizards' device page over the simulated recorder: the search
// adds the recorder in reach and chooses it, the hints follow the kind of
// the chosen device, removal keeps a neighbour chosen; the live check's
// choice sheet is the same page.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "tools/simrecorder/sim_demo.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/tests/frame_fixture.h"
#include "workstation/mainwnd/wizard_device_list.h"

using namespace mainwnd_test;

namespace {

QString Text(const QWidget& page, const char* id) { return page.findChild<QLabel*>(id)->text(); }
QString U(const char* s) { return QString::fromUtf8(s); }

BtDevice Device(const char* name, std::uint8_t address) {
  BtDevice d;
  d.address = {address, 0, 0, 0, 0, 1};
  d.SetRawName(name);
  return d;
}

TEST(WizardDevicePage, SearchChoosesTheFoundRecorderAndRemovalKeepsANeighbour) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  const BtDevice recorder = f.m_devices.m_devices[0];
  f.m_devices.m_devices = {Device("VOLA-2", 9)};
  f.m_nCurSel = 5;  // names no entry
  WizardDeviceList page(f.Link().antenna.get(), &f.m_devices, &f.m_nCurSel);
  auto* list = page.findChild<QListWidget*>("1004");
  EXPECT_EQ(page.findChild<QPushButton*>("1005")->text(), U("Найти прибор"));
  EXPECT_EQ(page.findChild<QPushButton*>("1006")->text(), U("Удалить из списка"));
  EXPECT_EQ(Text(page, "1063"), U("Убедитесь в том, что на приборе включен канал связи"));
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_EQ(Text(page, "1148"), U("Нет приборов."));
  EXPECT_EQ(f.m_nCurSel, -1);

  // The search adds the recorder in reach (twice searched, once listed)
  // and, with nothing chosen, chooses the first entry.
  page.OnSearch();
  page.OnSearch();
  ASSERT_EQ(list->count(), 2);
  ASSERT_EQ(f.m_devices.m_devices.size(), 2u);
  EXPECT_TRUE(DeviceEntryEqual(f.m_devices.m_devices[1], recorder));
  EXPECT_EQ(list->item(1)->text(), QString::fromStdString(recorder.Name()));
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(f.m_nCurSel, 0);
  EXPECT_EQ(Text(page, "1148"), U("Выбор :   VOLA-2"));
  EXPECT_FALSE(page.findChild<QLabel*>("1065")->isHidden());
  EXPECT_EQ(Text(page, "1065"), U("Индикатор включенного канала - точка в скобках ((.))"));
  EXPECT_EQ(Text(page, "1064"), U("Нажать и удерживать кнопку <МЕНЮ> до появления  С83"));
  EXPECT_EQ(Text(page, "1066"), U("Канал связи выключается автоматически через 3 мин. простоя."));
  EXPECT_FALSE(page.OwnRecorderSelected());

  // Removing the first entry chooses the new first one: our recorder.
  page.OnRemove();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(Text(page, "1148"), U("Выбор :   ") + QString::fromStdString(recorder.Name()));
  EXPECT_TRUE(page.findChild<QLabel*>("1065")->isHidden());
  EXPECT_EQ(Text(page, "1064"), U("Нажать и удерживать кнопку до появления звукового сигнала"));
  EXPECT_EQ(Text(page, "1066"), U("Канал связи выключается автоматически через 2 мин. простоя."));
  EXPECT_TRUE(page.OwnRecorderSelected());

  page.OnRemove();
  EXPECT_EQ(list->count(), 0);
  EXPECT_TRUE(f.m_devices.m_devices.empty());
  EXPECT_EQ(Text(page, "1148"), U("Нет приборов."));
  EXPECT_EQ(f.m_nCurSel, -1);
  BtDevice d;
  EXPECT_FALSE(page.Selected(d));
  page.OnRemove();  // nothing chosen: nothing happens
  EXPECT_TRUE(sim.Asked().empty()) << sim.Asked().front();
}

// Without the antenna the search says so and changes nothing.
TEST(WizardDevicePage, ASearchWithoutTheAntennaLeavesTheList) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  auto* demo = dynamic_cast<simrecorder::DemoAntenna*>(f.Link().port.get());
  ASSERT_NE(demo, nullptr);
  demo->SetPresent(false);
  const QString name = QString::fromStdString(f.m_devices.m_devices[0].Name());
  WizardDeviceList page(f.Link().antenna.get(), &f.m_devices, &f.m_nCurSel);
  page.OnSearch();
  EXPECT_FALSE(sim.Asked().empty());
  EXPECT_EQ(f.m_devices.m_devices.size(), 1u);
  EXPECT_EQ(page.findChild<QListWidget*>("1004")->count(), 1);
  EXPECT_EQ(Text(page, "1148"), U("Выбор :   ") + name);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Two recorders of ours and a monitor: the choice sheet is the device page,
// Finish takes only a recorder of ours, and the check starts with it.
TEST(WizardDevicePage, TheLiveCheckChoosesOnTheDevicePage) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  BtDevice second = f.m_devices.m_devices[0];  // the same recorder under another name
  second.SetRawName("QUORVEL-9");
  f.m_devices.m_devices.insert(f.m_devices.m_devices.begin(), Device("VOLA-2", 9));
  f.m_devices.m_devices.push_back(second);
  f.m_nCurSel = 0;
  bool finishOnMonitor = true;
  f.Dialogs().wizardHook = [&](QDialog* dlg) {
    QTimer::singleShot(0, dlg, [&, dlg] {
      auto* page = dlg->findChild<WizardDeviceList*>();
      ASSERT_NE(page, nullptr);
      QPushButton* finish = nullptr;
      for (QPushButton* b : dlg->findChildren<QPushButton*>())
        if (b->text() == U("Готово")) finish = b;
      ASSERT_NE(finish, nullptr);
      finishOnMonitor = finish->isEnabled();
      page->findChild<QListWidget*>("1004")->setCurrentRow(2);
      ASSERT_TRUE(finish->isEnabled());
      finish->click();
    });
  };
  f.Router().Execute(32787);
  EXPECT_FALSE(finishOnMonitor);
  ASSERT_TRUE(f.LiveCheckRunning());
  EXPECT_EQ(f.m_nCurSel, 2);
  EXPECT_EQ(sim.Recorder().state.received.front(), RecCmd::LiveOn);
  f.Router().Execute(32788);
  EXPECT_FALSE(f.LiveCheckRunning());
}

// Command 34016 is a check; while it is on the live check asks with 28.
TEST(WizardDevicePage, Command34016MakesTheLiveCheckAskWith28) {
  Sandbox box;
  SimRecorderApp sim(box);
  CMainFrame& f = sim.Frame();
  QAction* alt = f.Router().Action(34016);
  f.Router().UpdateAction(alt);
  EXPECT_FALSE(alt->isChecked());
  f.Router().Execute(34016);
  f.Router().UpdateAction(alt);
  EXPECT_TRUE(alt->isChecked());
  f.Router().Execute(32787);
  ASSERT_TRUE(f.LiveCheckRunning());
  EXPECT_EQ(sim.Recorder().state.received.front(), RecCmd::LiveOnAlt);
  EXPECT_TRUE(sim.Recorder().state.live);
  f.Router().Execute(32788);
  f.Router().Execute(34016);
  f.Router().Execute(32787);
  ASSERT_TRUE(f.LiveCheckRunning());
  EXPECT_EQ(sim.Recorder().state.received.back(), RecCmd::LiveOn);
  f.Router().Execute(32788);
}

}  // namespace
