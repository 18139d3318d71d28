// The new-study steps over the simulated recorder: what the device step
// makes of the recorder's state, the memory clear, the order of the start
// commands and their reasons on failure, the patient checks, and the
// blood-pressure parameters with their files.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/fileio.h"
#include "recorder_fixtures.h"
#include "workstation/recorder/new_study.h"

namespace {

using simrecorder::RecorderState;

// The recorder's state bits alone vary here. Only a cleared recorder opens the way to the next
// step; one that is monitoring also locks the patient fields, and one that holds a recording
// offers the memory clear instead.
TEST(NewStudyDevice, StateDecidesWhatTheStepAllows) {
  struct Case {
    const char* what;
    std::uint8_t bits;
    bool patientEnabled, showClear, next, warning;
    const char* state;
  };
  const Case cases[] = {
      {"monitoring", 4, false, false, false, true, "Прибор в режиме мониторирования! Необходимо чтение."},
      {"holds a recording", 0, true, true, false, true, "Прибор не пустой! Необходимо очистить память прибора."},
      {"cleared", 1, true, false, true, false, "Прибор готов к записи."},
  };
  for (const Case& c : cases) {
    // A recorder and a controller of their own for each case, so that nothing shown for one state
    // is left over in the next.
    recfix::SimLink s;
    s.recorder.state.bits = c.bits;
    NewStudyController ctl(s.link);
    ASSERT_TRUE(ctl.DeviceInfo(s.Device(), true)) << c.what;
    const NewStudyInfo& i = ctl.Info();
    EXPECT_TRUE(i.showPatient) << c.what;
    EXPECT_EQ(i.patientEnabled, c.patientEnabled) << c.what;
    EXPECT_EQ(i.showClear, c.showClear) << c.what;
    EXPECT_EQ(i.nextEnabled, c.next) << c.what;
    EXPECT_EQ(i.stateWarning, c.warning) << c.what;
    EXPECT_EQ(i.state, c.state) << c.what;
    EXPECT_TRUE(i.moduleAnswered);
    EXPECT_EQ(i.device, "  Quorvel N1234 v7.12 (15.06.2009)");
    EXPECT_EQ(ctl.countdown.Seconds(), 120);
    // The device step opens the link for itself and has to give it back, whatever state it found.
    EXPECT_FALSE(s.link.IsOpen());
  }
}

// Two reads through one controller: the first succeeds and fills the info, the second fails and
// must leave none of the device text behind.
TEST(NewStudyDevice, StoredPatientAndASilentModule) {
  recfix::SimLink s;
  RecorderState& st = s.recorder.state;
  st.bits = 1;
  StudyRequest stored;
  stored.name = "Иванов";
  stored.sex = 1;
  stored.height = 180, stored.weight = 80;
  stored.birthDay = 3, stored.birthMonth = 2, stored.birthYear = 1970;
  // The patient area is produced by the same routine that fills the SetPatient command, so this
  // checks that reading undoes writing, Cyrillic name included.
  const auto area = FillRecorderCommand(RecCmd::SetPatient, stored, 0);
  std::copy(area.begin(), area.end(), st.patientArea.begin());
  NewStudyController ctl(s.link);
  ASSERT_TRUE(ctl.DeviceInfo(s.Device(), true));
  const StudyRequest& p = ctl.Info().patient;
  EXPECT_EQ(p.name, "Иванов");
  EXPECT_EQ(std::tie(p.sex, p.height, p.weight, p.birthDay, p.birthMonth, p.birthYear),
            std::tie(stored.sex, stored.height, stored.weight, stored.birthDay, stored.birthMonth, stored.birthYear));

  // A name with "AD" whose module never answers 41.
  st.bpModule = false;
  // The call still returns true when the module is silent. The failure shows only in Info(), so a
  // caller has to look there before going on.
  ASSERT_TRUE(ctl.DeviceInfo(s.Device(), true));
  const NewStudyInfo& i = ctl.Info();
  EXPECT_EQ(i.state, "Ошибка 0005. Повторите пожалуйста <Информация о приборе>");
  EXPECT_EQ(i.code, "Code 0005");
  EXPECT_TRUE(i.stateWarning);
  EXPECT_FALSE(i.showPatient);
  EXPECT_FALSE(i.nextEnabled);
  // The controller has just read the same recorder with success, so these texts are empty only if
  // the failure wipes them.
  EXPECT_TRUE(i.device.empty() && i.battery.empty());
}

TEST(NewStudyDevice, ClearingEmptiesTheRecorderAndReadsItAgain) {
  recfix::SimLink s;
  s.recorder.state.bits = 0;
  s.recorder.state.ecgImage.assign(512 * 40, 0x11);
  NewStudyController ctl(s.link);
  ASSERT_TRUE(ctl.DeviceInfo(s.Device(), true));
  // Drops the commands of the first device read, so that index 0 below is the first command of the
  // clear itself.
  s.recorder.state.received.clear();
  EXPECT_TRUE(ctl.ClearMemory(s.Device(), true, true));
  const std::vector<int>& cmds = s.recorder.state.received;
  // At least two, not exactly two: after the clear the recorder is read again, and those commands
  // land in the same list.
  ASSERT_GE(cmds.size(), 2u);
  EXPECT_EQ(cmds[0], RecCmd::BpClear);
  EXPECT_EQ(cmds[1], RecCmd::ClearEcg);
  EXPECT_TRUE(s.recorder.state.ecgImage.empty());
  EXPECT_TRUE(ctl.Info().nextEnabled);
  EXPECT_EQ(ctl.Info().state, "Прибор готов к записи.");

  // No confirmation: the state is unknown, the user asks again.
  s.recorder.faults.silentTries[RecCmd::ClearEcg] = 1;
  EXPECT_FALSE(ctl.ClearMemory(s.Device(), false, true));
  EXPECT_EQ(ctl.Info().state, "НЕТ подтверждения стирания. Повторите <Информация о приборе>");
  EXPECT_FALSE(ctl.Info().nextEnabled);
}

// The numbers are command codes in the order the recorder received them. 7 and 5 come first in
// each case, and 14 comes last and only when the study is to start at once. The module adds 40 and
// 36 before 38, and 33 after it.
TEST(NewStudyStart, CommandOrderAndReasons) {
  struct Case {
    bool module, now;
    std::vector<int> order;
  };
  const Case cases[] = {
      {false, false, {7, 5, 38}},
      {false, true, {7, 5, 38, 14}},
      {true, true, {7, 5, 40, 36, 38, 33, 14}},
  };
  StudyRequest study;
  study.name = "Петров";
  study.height = 170, study.weight = 70;
  study.maxCuffPressure = 220;
  for (const Case& c : cases) {
    recfix::SimLink s;
    NewStudyController ctl(s.link);
    const StartOutcome r = ctl.Start(s.Device(), study, c.module, c.now, 0, 1236000000);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(s.recorder.state.received, c.order);
    EXPECT_EQ(s.recorder.state.clock[7], 48);  // hours 0 -> 48
    // The recorder is in the monitoring state only if the start command went out; otherwise the
    // data wait in it for the button.
    EXPECT_EQ(s.recorder.state.bits == 4, c.now);
    EXPECT_EQ(r.state, c.now ? "Новое исследование успешно стартовало."
                             : "Данные в приборе. Для начала исследования - длинное нажатие кнопки.");
    // One second left means that the next tick hides the countdown, as the LinkCountdown test
    // below shows.
    EXPECT_EQ(ctl.countdown.Seconds(), 1);
    if (c.module) {
      EXPECT_EQ(s.recorder.state.maxCuff, 220);
      EXPECT_EQ(s.recorder.state.params.b[0], 1);
    } else {
      EXPECT_EQ(s.recorder.state.params.b[0], 5);
    }
  }
  // A recorder that stops answering after the clock.
  for (bool module : {true, false}) {
    recfix::SimLink s;
    s.recorder.state.bpModule = false;
    // Silences the first command after 7 and 5 on either path: 40 with the module, 38 without it.
    for (int cmd : {40, 38}) s.recorder.faults.silentTries[cmd] = 5;
    NewStudyController ctl(s.link);
    const StartOutcome r = ctl.Start(s.Device(), study, module, true, 24, 1236000000);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.state, "ОШИБКА, нет ответа от AD. Исследование не стартовало");
    // The silent command is the last one received, so the sequence stops there and 14 is never
    // sent: a half-configured recorder does not start.
    EXPECT_EQ(s.recorder.state.received.back(), module ? 40 : 38);
    EXPECT_EQ(ctl.countdown.Seconds(), 117);
  }
}

// A birthday counts from the day itself. For 15.04.1962, the 14th of April 2009 gives 2009 - 1962
// - 1 = 46, and the 15th gives 47. tm_mon counts from zero, so 3 is April.
TEST(NewStudyPatient, AgeAndChecks) {
  std::tm day{};
  day.tm_year = 2009 - 1900, day.tm_mon = 3, day.tm_mday = 14;
  EXPECT_EQ(PatientAge(15, 4, 1962, day), 46);
  day.tm_mday = 15;
  EXPECT_EQ(PatientAge(15, 4, 1962, day), 47);
  EXPECT_EQ(PatientAge(1, 1, 2030, day), 20);  // a birth year to come

  StudyRequest p;
  p.name = "Петров";
  // One below the lowest height, with everything else valid, so the message can only come from the
  // height.
  p.height = 59, p.weight = 70;
  EXPECT_NE(NewStudyController::CheckPatient(p, true).find("60 до 250"), std::string::npos);
  // The same height passes with the flag off: the limits on height are then not applied.
  EXPECT_EQ(NewStudyController::CheckPatient(p, false), "");
  p.height = 170, p.weight = 251;
  EXPECT_NE(NewStudyController::CheckPatient(p, true).find("25 до 250"), std::string::npos);
  // A name of nothing but spaces counts as no name.
  p.weight = 70, p.name = "   ";
  EXPECT_NE(NewStudyController::CheckPatient(p, true).find("Не введена фамилия"), std::string::npos);
}

// Tick takes one second off and returns whether there is still something to show. 120 becomes 119
// and stays visible; 1 becomes 0 and hides.
TEST(LinkCountdown, CountsDownAndHides) {
  LinkCountdown c;
  EXPECT_FALSE(c.Tick());  // never set: nothing shows
  c.Set(120);
  EXPECT_TRUE(c.Tick());
  EXPECT_EQ(c.Text(), "  119 сек.");
  c.Set(1);
  EXPECT_FALSE(c.Tick());
  // Ticking on after the end stays hidden and does not start again from a negative count.
  EXPECT_FALSE(c.Tick());
}

// The argument of CuffRange is a cuff pressure, not an age: SetAge passes on its second argument
// in child mode, and 105 gives the limits 65 to 150 both ways.
TEST(BpParams, CuffRangeByAge) {
  EXPECT_EQ(BpParamsModel::CuffRange(105), std::make_pair(65, 150));
  EXPECT_EQ(BpParamsModel::CuffRange(250), std::make_pair(150, 300));
  BpParamsModel m;
  m.SetAge(10, 105);
  EXPECT_TRUE(m.childMode);
  EXPECT_EQ(std::tie(m.lowestCuff, m.highestCuff, m.maxCuff), std::make_tuple(65, 150, 105));
  EXPECT_EQ(m.ageText, "Возраст, полных лет 10 (детский режим)");
  // Outside child mode the 105 is ignored: the limits are 100 to 300 and the maximum goes to 300.
  // The ages 10 and 17 lie on either side of the switch but do not pin down where it falls.
  m.SetAge(17, 105);
  EXPECT_FALSE(m.childMode);
  EXPECT_EQ(std::tie(m.lowestCuff, m.highestCuff, m.maxCuff), std::make_tuple(100, 300, 300));
  EXPECT_EQ(m.ageText, "Возраст, полных лет 17");
  m.maxCuff = 99;
  EXPECT_NE(m.Check().find("от 100 до 300"), std::string::npos);
}

// A file is the six letters "MonSet" followed by the parameter block, so byte 13 of the block, the
// hours, sits at offset 19.
TEST(BpParams, MonSetFiles) {
  recfix::TempFolder dir;
  BPParamBlock block = BPParamBlock::Defaults();
  BpParamsModel m;
  m.dayPause = 20, m.nightPause = 60, m.hours = 24, m.wakeH = 7, m.sleepH = 23;
  m.ToBlock(block);
  const auto file = dir.Path() / "MyParam_1.vq1";
  ASSERT_TRUE(SaveMonSet(file, block));
  const auto bytes = platform::ReadFileBytes(file);
  ASSERT_TRUE(bytes);
  // Stops the test here on a wrong size, since the lines below index into the bytes.
  ASSERT_EQ(bytes->size(), kMonSetSize);
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 6), "MonSet");
  EXPECT_EQ((*bytes)[6 + 13], 48);  // a saved file always holds 48 hours
  BPParamBlock loaded;
  ASSERT_EQ(LoadMonSet(file, loaded), MonSetLoad::Ok);
  BpParamsModel back;
  back.FromBlock(loaded);
  // The pauses and the waking and sleeping hours come back as set, but the 24 hours return as 48,
  // because saving replaced them.
  EXPECT_EQ(std::tie(back.dayPause, back.nightPause, back.wakeH, back.sleepH, back.hours),
            std::make_tuple(20, 60, 7, 23, 48));

  // 72 hours in a block read from elsewhere show as 48.
  loaded.b[13] = 72;
  back.FromBlock(loaded);
  EXPECT_EQ(back.hours, 48);

  struct Bad {
    const char* what;
    std::string bytes;
  };
  // The first file is one byte short, 6 + 15 = 21. The second has 6 + 16 = 22 bytes and differs
  // only in the last letter of the magic.
  for (const Bad& b : {Bad{"21 bytes", "MonSet" + std::string(15, '\0')}, Bad{"bad magic", "MonSex" + std::string(16, '\0')}}) {
    const auto f = dir.Path() / "bad.vq1";
    std::ofstream(f, std::ios::binary) << b.bytes;
    BPParamBlock untouched = block;
    EXPECT_EQ(LoadMonSet(f, untouched), MonSetLoad::Bad) << b.what;
    // A refused file must not touch the caller's block, not even in part.
    EXPECT_EQ(untouched.b, block.b) << b.what;
  }
  // A file that is not there is told apart from a damaged one.
  EXPECT_EQ(LoadMonSet(dir.Path() / kMonParamLastUse, block), MonSetLoad::Missing);
}

}  // namespace
