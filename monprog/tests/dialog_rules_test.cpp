#include "monprog/dialog_rules.h"

#include <gtest/gtest.h>

namespace monprog {
namespace {

TEST(DeviceButtons, FollowTheFamilyOfTheName) {
  struct Case {
    const char* name;
    bool bp, ecg, card, start, clearBp;
  } cases[] = {
      {"QEN7 n123", true, true, true, true, false},
      {"QEN5 n7", false, true, true, true, true},
      {"VOLA9 0001", true, false, false, true, false},
      {"qen7 lower case", false, false, false, false, false},
      {"", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const DeviceButtons b = ButtonsForDevice(c.name);
    EXPECT_EQ(b.bpTest, c.bp) << c.name;
    EXPECT_EQ(b.ecgTest, c.ecg) << c.name;
    EXPECT_EQ(b.writeCard, c.card) << c.name;
    EXPECT_EQ(b.startMonitoring, c.start) << c.name;
    EXPECT_EQ(b.clearBp, c.clearBp) << c.name;
  }
}

TEST(MonitorNumber, IsTheNumberAfterTheLastN) {
  EXPECT_EQ(MonitorNumberOfName("QEN7 n123"), 123);
  EXPECT_EQ(MonitorNumberOfName("QEN7 n1 n45"), 45);
  EXPECT_EQ(MonitorNumberOfName("VOLA9 0001"), 0);
  EXPECT_EQ(MonitorNumberOfName("QEN7 nx"), 0);
}

CardFields Good() {
  CardFields f;
  f.deviceSelected = true;
  f.nightInterval = "30";
  f.dayInterval = "15";
  f.duration = "24";
  f.name = "Иванов И.И.";
  f.height = "170";
  f.weight = "70";
  return f;
}

TEST(CardChecks, RunInOrderAndCheckWholeValues) {
  struct Case {
    void (*edit)(CardFields&);
    const char* message;  // "" = passes
  } cases[] = {
      {[](CardFields&) {}, ""},
      // The first failing check speaks, even when later ones fail too.
      {[](CardFields& f) { f.deviceSelected = false; f.nightInterval = "1"; }, "Выберите устройство!"},
      {[](CardFields& f) { f.nightInterval = "4"; f.dayInterval = "0"; },
       "Ночной интервал между измерениями АД должен быть от 5 до 95 минут!"},
      {[](CardFields& f) { f.nightInterval = "95"; f.dayInterval = "96"; },
       "Дневной интервал между измерениями АД должен быть от 5 до 95 минут!"},
      // 261 as a byte would be 5: the whole value is checked.
      {[](CardFields& f) { f.dayInterval = "261"; }, "Дневной интервал между измерениями АД должен быть от 5 до 95 минут!"},
      {[](CardFields& f) { f.duration = "0"; }, "Длительность мониторирования должна быть от 1 до 216 часов!"},
      {[](CardFields& f) { f.duration = "217"; }, "Длительность мониторирования должна быть от 1 до 216 часов!"},
      {[](CardFields& f) { f.duration = "300"; }, "Длительность мониторирования должна быть от 1 до 216 часов!"},
      {[](CardFields& f) { f.duration = ""; }, "Длительность мониторирования должна быть от 1 до 216 часов!"},
      {[](CardFields& f) { f.duration = "216"; }, ""},
      {[](CardFields& f) { f.name = "Ивао"; }, "Имя пациента должно иметь как минимум 5 символов!"},
      {[](CardFields& f) { f.name = "Ивано"; }, ""},
      {[](CardFields& f) { f.name.clear(); for (int i = 0; i < 31; ++i) f.name += "ж"; }, ""},
      {[](CardFields& f) { f.name.clear(); for (int i = 0; i < 32; ++i) f.name += "ж"; },
       "Имя пациента не должно быть длинее 31 символа!"},
      {[](CardFields& f) { f.height = "49"; }, "Рост пациента должен быть от 50 до 300 см!"},
      {[](CardFields& f) { f.height = "65586"; }, "Рост пациента должен быть от 50 до 300 см!"},
      {[](CardFields& f) { f.weight = "501"; }, "Вес пациента должен быть от 2 до 500 кг!"},
      {[](CardFields& f) { f.weight = "2"; }, ""},
  };
  for (const Case& c : cases) {
    CardFields f = Good();
    c.edit(f);
    const CardCheck r = CheckCardFields(f);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.values.has_value(), std::string(c.message).empty()) << c.message;
  }
  const CardCheck ok = CheckCardFields(Good());
  ASSERT_TRUE(ok.values);
  EXPECT_EQ(ok.values->durationHours, 24);
  EXPECT_EQ(ok.values->nightInterval, 30);
  EXPECT_EQ(ok.values->dayInterval, 15);
  EXPECT_EQ(ok.values->height, 170);
}

TEST(ControlVersion, NeedsAbove18AndTwoForStarting) {
  EXPECT_FALSE(CheckControlVersion(false, 0, 0x00020000, 0).accepted);
  EXPECT_FALSE(CheckControlVersion(true, 0, 0x00010007, 0).accepted);
  const VersionCheck v18 = CheckControlVersion(true, 0, 0x00010008, 0x00030004);
  EXPECT_TRUE(v18.accepted);
  EXPECT_FALSE(v18.startMonitoringAllowed);
  EXPECT_EQ(v18.text, "VolaLink.ocx: v1.8.3.4");
  const VersionCheck failed = CheckControlVersion(true, 5, 0x00020000, 0);
  EXPECT_TRUE(failed.accepted);
  EXPECT_EQ(failed.text, "VolaLink.ocx: v0.0.0.0");
  EXPECT_TRUE(CheckControlVersion(true, 0, 0x00020000, 0).startMonitoringAllowed);
}

TEST(Texts, VoltageLinkTestAndSerial) {
  EXPECT_EQ(VoltageText(2950), "Напряжение питания: 2.95 В");
  EXPECT_EQ(VoltageText(3005), "Напряжение питания: 3.0 В");
  const std::string t = LinkTestText({1, 2, 3, 200, 150, 960});
  EXPECT_NE(t.find("Отправлено: 200\r\nПолучено: 150\r\nПотеряно: 50 (25%)\r\nОбрывов связи: 1\r\n"), std::string::npos)
      << t;
  EXPECT_NE(t.find("Скорость байт/с: 960\r\n"), std::string::npos);
  // Nothing sent yet: no division by zero.
  EXPECT_NE(LinkTestText({}).find("Потеряно: 0 (0%)"), std::string::npos);
  EXPECT_EQ(CheckSerialNumber("").message, "Введите серийный номер!");
  EXPECT_EQ(CheckSerialNumber("10000").message, "Серийный номер может быть от 1 до 9999");
  EXPECT_EQ(CheckSerialNumber("0").message, "Серийный номер может быть от 1 до 9999");
  EXPECT_EQ(CheckSerialNumber("75536").message, "Серийный номер может быть от 1 до 9999");  // 10000 as 16 bits
  EXPECT_EQ(CheckSerialNumber("9999").number, 9999);
  EXPECT_EQ(LastLines("a\nb\nc\n", 2), "b\nc\n");
  EXPECT_EQ(LastLines("a\nb", 5), "a\nb");
}

TEST(Scroll, RangesGripAndRequests) {
  const ScrollState big = ScrollOnResize(600, 400, 600, 420, false);
  EXPECT_EQ(big.rangeV, 0);
  EXPECT_EQ(big.rangeH, 0);
  EXPECT_TRUE(big.gripVisible);
  EXPECT_FALSE(ScrollOnResize(600, 400, 600, 400, true).gripVisible);
  const ScrollState s = ScrollOnResize(600, 400, 541, 310, false);
  EXPECT_EQ(s.rangeH, 1);  // 59 pixels: one step
  EXPECT_EQ(s.rangeV, 3);
  EXPECT_FALSE(s.gripVisible);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::LineForward, 0), 1);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::LineBack, 0), 0);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::PageForward, 1), 3);
  EXPECT_EQ(ScrollPosition(s, false, ScrollRequest::PageForward, 0), 1);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::Thumb, 0, 2), 2);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::End, 0), 3);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::Start, 2), 0);
  EXPECT_EQ(ScrollPosition(s, true, ScrollRequest::Other, 2), 2);
}

}  // namespace
}  // namespace monprog
