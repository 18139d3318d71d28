// Request payloads, reply records and their texts, the exchange with its
// matching and length checks, and the wizard sequences over the simulator.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/oletime.h"
#include "recorder_fixtures.h"
#include "workstation/recorder/ecg_stream.h"
#include "workstation/recorder/recorder_session.h"

using recfix::SimLink;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Expected times go through the same local time conversion as the code under test, so the checks
// do not depend on the machine's time zone. The result is dereferenced unchecked: pass only dates
// that MakeLocalTime() accepts.
std::int64_t Local(int y, int mo, int d, int h, int mi, int s) {
  platform::DateTime t;
  t.year = y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  t.second = s;
  return *platform::MakeLocalTime(t);
}

TEST(RecorderCommands, FillRecorderCommandPayloads) {
  StudyRequest study;
  study.name = "Абвгдежзийклмнопрстуфхцчшщ";  // 26 letters: 23 go out
  study.birthDay = 15;
  study.birthMonth = 4;
  study.birthYear = 2009;
  study.sex = 1;
  study.height = 180;
  study.weight = 75;
  study.maxCuffPressure = 260;
  // Byte 13 of the parameter block is also the last byte of the clock payload, as the SetClock
  // check below shows.
  study.params.b[13] = 24;
  const std::int64_t now = Local(2009, 3, 5, 14, 7, 9);

  const Bytes area = FillRecorderCommand(RecCmd::SetPatient, study, now);
  ASSERT_EQ(area.size(), 32u);
  EXPECT_EQ(area[0], 0xC0);  // 'А' in Windows-1251
  EXPECT_EQ(area[22], 0xF6);  // the 23rd letter, 'ц'
  EXPECT_EQ(area[23], 0);
  // After the 24 name bytes come day, month, year with the low byte first (2009 = 0x07D9, sent as
  // D9 07), sex, height, weight and the closing mark 0xAA.
  EXPECT_EQ(Bytes(area.begin() + 24, area.end()), (Bytes{15, 4, 0xD9, 0x07, 1, 180, 75, 0xAA}));
  EXPECT_EQ(FillRecorderCommand(RecCmd::BpSetPatient, study, now), area);

  study.name = "Ли";
  const Bytes shortName = FillRecorderCommand(RecCmd::SetPatient, study, now);
  // "Ли" takes two bytes in Windows-1251. The rest of the name field must be zero, with nothing
  // left over from a longer name.
  EXPECT_TRUE(std::all_of(shortName.begin() + 2, shortName.begin() + 24, [](std::uint8_t b) { return b == 0; }));

  // The order is second, minute, hour, day, month, year low byte first, then byte 13 of the
  // parameters: 14:07:09 goes out as 9, 7, 14.
  EXPECT_EQ(FillRecorderCommand(RecCmd::SetClock, study, now), (Bytes{9, 7, 14, 5, 3, 0xD9, 0x07, 24}));
  EXPECT_EQ(FillRecorderCommand(RecCmd::BpSetClock, study, now), FillRecorderCommand(RecCmd::SetClock, study, now));
  EXPECT_EQ(FillRecorderCommand(RecCmd::SetMonParams, study, now), Bytes(study.params.b.begin(), study.params.b.end()));
  // The cuff limit is sent low byte first: 260 = 1 * 256 + 4 gives {4, 1}.
  EXPECT_EQ(FillRecorderCommand(RecCmd::BpSetMaxCuff, study, now), (Bytes{4, 1}));
  EXPECT_TRUE(FillRecorderCommand(RecCmd::Start, study, now).empty());
}

TEST(RecorderCommands, RepliesAndTheirTexts) {
  // The record starts with second, minute, hour, day, month and year. Bytes 8 and 9 are the
  // battery, 0x0629 = 1577, and the last two the duration, 0x0D2F = 3375.
  Bytes st = {0, 30, 9, 1, 3, 0xD9, 0x07, 0, 0x29, 0x06, 0, 0, 0, 0x2F, 0x0D};
  auto s = RecorderStatus::Parse(st);
  ASSERT_TRUE(s);
  EXPECT_EQ(StatusStartText(*s), "  01.03.2009   09:30:00");
  // The duration counts steps of five seconds: 3375 * 5 = 16875 s, which is 4 h 41 min 15 s.
  EXPECT_EQ(StatusDurationText(*s), "  04:41:15");
  EXPECT_EQ(BatteryTextRead(s->battery), "  1.19 В");  // 1577
  // The same reading gets a warning only in the text for a new study; at 2000 that text has none.
  EXPECT_EQ(BatteryTextNewStudy(s->battery), "  1.19 В  (маловато будет)");
  EXPECT_EQ(BatteryTextNewStudy(2000), "  1.51 В");
  struct StateCase {
    std::uint8_t bits, reason;
    const char* text;
  } states[] = {
      {4, 0, "Регистратор в режиме мониторирования!"}, {5, 0, "Регистратор в режиме мониторирования!"},
      {1, 0, "Регистратор очищен, готов к записи"},    {0, 1, "Регистратор остановлен ( переполнение памяти )"},
      {0, 4, "Регистратор остановлен ( команда с компьютера )"},
      {0, 0, "Регистратор остановлен (непонятная авария)"},   {0, 5, "Регистратор остановлен (непонятная авария)"},
  };
  // The bits are looked at before the stop reason. Bit 4 wins over bit 1, so 5 still reads as
  // monitoring. With no bits set the reason decides, and both 0 and 5 get the text for an unknown
  // failure.
  for (const StateCase& c : states) {
    RecorderStatus x = *s;
    x.bits = c.bits;
    x.stopReason = c.reason;
    EXPECT_EQ(StatusStateText(x), c.text);
  }
  // A duration of 0xFFFF gives an empty text and not a huge time.
  st[13] = st[14] = 0xFF;
  st[5] = 0;  // year 1792
  s = RecorderStatus::Parse(st);
  EXPECT_EQ(StatusDurationText(*s), "");
  EXPECT_EQ(StatusStartText(*s), "  Ошибка даты.");
  // With 0xFF in the first two bytes the start text is empty, although the year is still the bad
  // one that gave the date error above.
  st[0] = st[1] = 0xFF;
  EXPECT_EQ(StatusStartText(*RecorderStatus::Parse(st)), "");
  // One byte less than the full 15 gives no record at all.
  EXPECT_FALSE(RecorderStatus::Parse(std::span(st).first(14)));

  Bytes area(32, 0);
  // The name field is 23 bytes long, so the name must stop at 'W' even without a terminator. 'Y'
  // and 'Z' land on the birth day and month and are overwritten on the next line.
  std::memcpy(area.data(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26);  // no zero at 23
  area[24] = 15, area[25] = 4, area[26] = 0xAA, area[27] = 0x07, area[28] = 1, area[29] = 170, area[30] = 70;
  auto a = RecorderPatientArea::Parse(area);
  EXPECT_EQ(a->Name(), "ABCDEFGHIJKLMNOPQRSTUVW");
  EXPECT_FALSE(a->HasDetails());
  // The birth date, height and weight count only with the mark 0xAA in the last byte; the same
  // bytes without it had no details.
  area[31] = 0xAA;
  a = RecorderPatientArea::Parse(area);
  EXPECT_TRUE(a->HasDetails());
  EXPECT_TRUE(a->Birth().Valid());
  EXPECT_EQ(a->Birth().year, 1962);
  area[0] = area[1] = 0xFF;
  EXPECT_EQ(RecorderPatientArea::Parse(area)->Name(), "");
  EXPECT_FALSE(RecorderPatientArea::Parse(std::span(area).first(31)));

  Bytes id(23, 0);
  // The serial number is stored low byte first: 0x04D2 = 1234.
  id[0] = 0xD2, id[1] = 0x04;  // 1234
  std::memcpy(&id[4], "v7.1", 4);
  // With both of these bytes at 0xFF the firmware time falls on midnight of its date, as the
  // comparison with Local() shows.
  id[10] = 0xFF, id[11] = 0xFF;
  id[19] = 10, id[20] = 4, id[21] = 0xD8, id[22] = 0x07;  // 2008-04-10
  auto i = RecorderIdentity::Parse(id);
  EXPECT_EQ(i->serial, 1234);
  EXPECT_EQ(i->version, "v7.1");
  ASSERT_TRUE(i->FirmwareTime());
  EXPECT_EQ(*i->FirmwareTime(), Local(2008, 4, 10, 0, 0, 0));
  // The newer stream variant begins after that moment.
  EXPECT_FALSE(NewStreamVariant(*i->FirmwareTime()));
  // A time of day just after midnight on the same date is enough to select the newer variant.
  id[10] = 1, id[11] = 0;
  EXPECT_TRUE(NewStreamVariant(*RecorderIdentity::Parse(id)->FirmwareTime()));
  // The year becomes 0x08D8 = 2264, which is refused: the identity still parses, but its firmware
  // time is empty.
  id[22] = 0x08;  // year 2264
  EXPECT_FALSE(RecorderIdentity::Parse(id)->FirmwareTime());
  EXPECT_FALSE(RecorderIdentity::Parse(std::span(id).first(22)));
}

// The block stores waking before sleeping, while the night begins with sleeping, so {7, 15, 23, 0}
// becomes 23:00 to 7:15. One value out of range, such as hour 24 or minute 60, replaces all four
// with 22:30 to 6:30. Four zeros are in range and stay.
TEST(RecorderCommands, NightPeriodIsRangeChecked) {
  struct Case {
    std::array<std::uint8_t, 4> bytes7to10;  // wake h:m, sleep h:m
    NightPeriod expected;
  } cases[] = {
      {{7, 15, 23, 0}, {23, 0, 7, 15}},
      {{24, 0, 23, 0}, {22, 30, 6, 30}},
      {{7, 60, 23, 0}, {22, 30, 6, 30}},
      {{7, 0, 23, 99}, {22, 30, 6, 30}},
      {{0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    BPParamBlock p = BPParamBlock::Defaults();
    std::copy(c.bytes7to10.begin(), c.bytes7to10.end(), p.b.begin() + 7);
    const NightPeriod n = NightPeriod::FromParams(p);
    EXPECT_EQ(std::tie(n.begH, n.begM, n.endH, n.endM),
              std::tie(c.expected.begH, c.expected.begM, c.expected.endH, c.expected.endM));
  }
}

TEST(RecorderCommands, ExchangeMatchesTheReplyToItsCommand) {
  SimLink s;
  const BtDevice d = s.Device();
  ASSERT_TRUE(s.link.Open(&d));
  // A late answer to an earlier try is not taken for the next command's.
  s.recorder.faults.lateReplyMs[RecCmd::GetStatus] = 1000;
  int failed = 0;
  // The reply takes 1000 ms, longer than this single try waits, so the exchange fails while the
  // answer is still on its way.
  EXPECT_FALSE(Exchange(s.link, RecCmd::GetStatus, {}, {.budget = 0, .tries = 1, .minReply = kStatusSize}, &failed));
  EXPECT_EQ(failed, 1);
  s.antenna.SleepMs(900);  // the answer arrives now
  // The status answer is already waiting when this exchange starts, so it must be dropped for the
  // patient reply to be the one received.
  EXPECT_TRUE(Exchange(s.link, RecCmd::GetPatient, {}, {.budget = 0, .tries = 1, .minReply = kPatientAreaSize}));
  EXPECT_EQ(s.link.Rx().Command(), RecCmd::GetPatient);
  // Even without the purge, a reply of another command is passed over.
  s.recorder.faults.lateReplyMs.clear();
  // Sent without Exchange(), so nothing clears the port in between: the status reply comes first,
  // and WaitReply() has to skip it to reach the identity.
  s.link.SendRequest(RecCmd::GetStatus);
  s.antenna.SleepMs(50);
  s.link.ResetParser();
  s.link.SendRequest(RecCmd::GetIdentity);
  ASSERT_TRUE(s.link.WaitReply(RecCmd::GetIdentity, 1));
  EXPECT_EQ(s.link.Rx().nPayload, kIdentitySize);
  // A short payload is a failed try.
  s.recorder.faults.shortReply[RecCmd::GetStatus] = 10;
  failed = 0;
  // Ten bytes are fewer than a status needs, so each of the five tries fails although the recorder
  // answers each time. The counter was zeroed to count this exchange alone.
  EXPECT_FALSE(Exchange(s.link, RecCmd::GetStatus, {}, {.budget = 0, .tries = 5, .minReply = kStatusSize}, &failed));
  EXPECT_EQ(failed, 5);
  s.link.Close();
}

TEST(RecorderSession, DeviceInfoCountsFailedTries) {
  SimLink s;
  s.recorder.faults.silentTries[RecCmd::GetStatus] = 2;
  s.recorder.state.params.b[9] = 23;
  s.recorder.state.params.b[10] = 15;
  RecorderSession session(s.link);
  // The first flag asks for the probe of the module, the second for the monitoring parameters that
  // hold the night period. The two silent status tries give the 2 in first place of the code.
  DeviceInfo info = session.ReadDeviceInfo(s.Device(), false, true);
  EXPECT_TRUE(info.opened);
  EXPECT_FALSE(info.failed);
  EXPECT_EQ(info.code.Text(), "2000");
  ASSERT_TRUE(info.status && info.patient && info.identity && info.params);
  EXPECT_EQ(info.identity->serial, 1234);
  EXPECT_EQ(info.night.begH, 23);
  EXPECT_EQ(info.night.begM, 15);
  EXPECT_FALSE(s.link.IsOpen());

  // A module that never answers its probe: '5' in fourth place.
  s.recorder.state.bpModule = false;
  info = session.ReadDeviceInfo(s.Device(), true, false);
  EXPECT_TRUE(info.failed);
  EXPECT_EQ(info.code.Text(), "0005");
  EXPECT_FALSE(info.moduleAnswered);
  // No answer to 39: the default night.
  s.recorder.faults.silentTries[RecCmd::GetMonParams] = 1;
  // One silent try is enough to leave the parameters empty, so they are asked for only once. That
  // does not count as a failed read: the night just falls back to 22:30 to 6:30.
  info = session.ReadDeviceInfo(s.Device(), false, true);
  EXPECT_FALSE(info.params);
  EXPECT_EQ(info.night.begH, 22);
  EXPECT_EQ(info.night.endM, 30);
}

// The simulator's log grows over its whole life, so a test that runs several operations passes the
// log size taken before the one it checks. `from` must not be past the end of the log.
std::vector<int> SentCommands(const simrecorder::SimRecorder& r, std::size_t from) {
  return std::vector<int>(r.state.received.begin() + static_cast<std::ptrdiff_t>(from), r.state.received.end());
}

// Commands 7, 5 and 38 go out in each case, and 14 last when monitoring starts at once. The module
// adds 40 and 36 before 38, and 33 after it. Each case has its own simulator, so its log starts
// empty.
TEST(RecorderSession, StartSequencesAndTheirReasons) {
  struct Case {
    bool module, startNow;
    int hours;
    std::vector<int> commands;
  } cases[] = {
      {false, false, 24, {7, 5, 38}},
      {false, true, 24, {7, 5, 38, 14}},
      {true, true, 0, {7, 5, 40, 36, 38, 33, 14}},
  };
  for (const Case& c : cases) {
    SimLink s;
    RecorderSession session(s.link);
    StudyRequest study;
    study.name = "Petrov";
    study.maxCuffPressure = 250;
    const StartResult r = session.StartMonitoring(s.Device(), study, c.module, c.startNow, c.hours, 0);
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(SentCommands(s.recorder, 0), c.commands);
    const auto& st = s.recorder.state;
    // The last clock byte carries the hours, and a request for 0 hours goes out as 48.
    EXPECT_EQ(st.clock[7], c.hours == 0 ? 48 : c.hours);
    // Byte 0 of the parameters is 5 without the module; with it, 1 for a start at once and 0
    // otherwise.
    EXPECT_EQ(st.params.b[0], c.module ? (c.startNow ? 1 : 0) : 5);
    if (!c.module) {
      EXPECT_EQ(st.params.b[5], 30);
    } else {
      EXPECT_EQ(st.maxCuff, 250);
    }
    EXPECT_EQ(st.bits, c.startNow ? 4 : 0);
  }
  // A recorder silent after command 5: the reason names the module at 40,
  // and at 38 without the module.
  for (bool module : {true, false}) {
    SimLink s;
    // With 100 silent tries for each command, no number of retries in use here gets through.
    // Commands 7 and 5 are still answered, so the sequence must break at the next one.
    for (int cmd : {40, 36, 38, 33, 14}) s.recorder.faults.silentTries[cmd] = 100;
    RecorderSession session(s.link);
    const StartResult r = session.StartMonitoring(s.Device(), StudyRequest{}, module, true, 24, 0);
    EXPECT_FALSE(r.ok);
    // The text is the same with and without the module; only the last command received tells where
    // the sequence stopped.
    EXPECT_EQ(r.reason, "нет ответа от AD");
    EXPECT_EQ(s.recorder.state.received.back(), module ? 40 : 38);
  }
}

TEST(RecorderSession, ClearAndStop) {
  SimLink s;
  s.recorder.state.bits = 4;
  // The memory is filled first, so that finding it empty after ClearMemory() proves something.
  s.recorder.state.ecgImage.assign(512 * 40, 1);
  RecorderSession session(s.link);
  const StopResult stop = session.StopMonitoring(s.Device(), true);
  ASSERT_TRUE(stop.ok && stop.status);
  EXPECT_FALSE(stop.status->Running());
  // Reason 4 is the one StatusStateText() words as a command from the computer. The status is read
  // last, after the stop, so it already shows it.
  EXPECT_EQ(stop.status->stopReason, 4);
  EXPECT_EQ(SentCommands(s.recorder, 0), (std::vector<int>{43, 15, 6}));
  const std::size_t before = s.recorder.state.received.size();
  EXPECT_TRUE(session.ClearMemory(s.Device(), true));
  EXPECT_EQ(SentCommands(s.recorder, before), (std::vector<int>{42, 13}));
  EXPECT_TRUE(s.recorder.state.bits & 1);
  EXPECT_TRUE(s.recorder.state.ecgImage.empty());
  // The recorder takes longer than the wait: no confirmation.
  s.recorder.faults.clearEcgMs = 40000;
  EXPECT_FALSE(session.ClearMemory(s.Device(), false));
}

}  // namespace
