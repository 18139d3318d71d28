// The read-study wizard's steps without a window, against the simulated
// recorder: device information, stopping a monitoring, naming the record,
// reading it and opening it, and a read that ends early.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <thread>

#include "platform/fileio.h"
#include "recorder_fixtures.h"
#include "tools/simrecorder/sim_memory.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/shared_locks.h"
#include "workstation/recorder/read_study.h"

namespace fs = std::filesystem;

namespace {

// With no window to drive the controller, this loop calls Pump() itself until it returns false,
// and only then takes the end. The 1 ms sleep keeps it from spinning. The result is optional, so
// callers assert it before looking inside.
std::optional<ReadStudyEnd> RunToEnd(ReadStudyController& c) {
  while (c.Pump()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return c.TakeEnd();
}

// Built on the first call and shared by the tests that read a record, which copy the image into
// their own simulated recorder. The signal has 400 * 70 = 28000 instants, or 70 s at the 400
// instants a second that TestSignal() uses.
const simrecorder::EcgMemory& Memory() {
  static const simrecorder::EcgMemory m = [] {
    simrecorder::EcgMemorySpec spec;
    spec.samples = recfix::TestSignal(400 * 70);
    spec.start = {5, 10, 8, 14, 3, 2024, 24};
    spec.patientName = "Петрова";
    return simrecorder::BuildEcgMemory(spec);
  }();
  return m;
}

TEST(ReadStudyThread, DeviceInformationAndStatus) {
  recfix::SimLink s;
  recfix::TempFolder dir;
  s.recorder.state.bits = 4;  // monitoring
  s.recorder.state.battery = 1575;
  // Bytes 9 and 10 hold the hour and minute at which the night begins, bytes 7 and 8 those at
  // which it ends. The document's night fields checked below, 23:15 to 7:05, come from here.
  s.recorder.state.params.b[9] = 23, s.recorder.state.params.b[10] = 15;
  s.recorder.state.params.b[7] = 7, s.recorder.state.params.b[8] = 5;
  // Command 6 goes unanswered twice and is then answered. The read still succeeds, and the two
  // failed tries show up as the leading 2 of "Code 2000".
  s.recorder.faults.silentTries = {{6, 2}};
  SharedLocks locks;
  CQuorvelDoc doc(DocumentServices{.locks = &locks});
  ReadStudyController c(s.link, dir.Path());
  EXPECT_EQ(c.DeviceInfo(s.Device(), true, &doc), "");
  const ReadStudyInfo& i = c.Info();
  EXPECT_TRUE(i.infoRead);
  EXPECT_EQ(i.code, "Code 2000");
  EXPECT_EQ(i.serial, "  N 1234");
  EXPECT_EQ(i.version, "  v7.12    (15.06.2009)");
  EXPECT_EQ(i.battery, "  1.19 В");
  EXPECT_TRUE(i.running);
  EXPECT_FALSE(c.CanRead());  // a running monitoring is stopped first
  EXPECT_EQ(doc.m_nNightBegH, 23);
  EXPECT_EQ(doc.m_nNightBegM, 15);
  EXPECT_EQ(doc.m_nNightEndH, 7);
  EXPECT_EQ(doc.m_nNightEndM, 5);

  // Stopping also has to refresh Info(), because CanRead() must change from false to true without
  // another DeviceInfo() call.
  EXPECT_TRUE(c.StopMonitoring(s.Device()));
  EXPECT_FALSE(c.Info().running);
  EXPECT_TRUE(c.CanRead());
  EXPECT_FALSE(s.link.IsOpen());

  // A cleared recorder holds nothing to read.
  s.recorder.state.bits = 1;
  // The same controller is asked again, so Info() must follow the recorder's new state. No
  // document is passed this time, so there is none to take the night period.
  c.DeviceInfo(s.Device(), false, nullptr);
  EXPECT_TRUE(c.Info().cleared);
  EXPECT_FALSE(c.CanRead());

  // A recorder that never answers the identity: the error and no Next.
  s.recorder.faults.silentTries = {{12, 5}};
  // Five silent tries at command 12 give the 5 in third place of "0050". The serial must come back
  // empty and not keep the text of the earlier, successful call.
  EXPECT_EQ(c.DeviceInfo(s.Device(), false, nullptr), "Ошибка 0050. Повторите пожалуйста <Информация о приборе>\n");
  EXPECT_FALSE(c.Info().infoRead);
  EXPECT_EQ(c.Info().serial, "");
}

TEST(ReadStudyThread, RecordNamesAndTargets) {
  std::tm day{};
  // std::tm counts months from 0 and years from 1900, so 5, 2, 109 is 5 March 2009 and gives the
  // prefix "05_03_2009_".
  day.tm_mday = 5, day.tm_mon = 2, day.tm_year = 109;
  // Leading spaces are dropped, and the name then ends at the first space, hyphen or dot: "
  // Abc-Def Ghi " gives "Abc". A hyphen in first place does not end it, so "-Abc" stays whole.
  const struct {
    const char* patient;
    const char* file;
  } names[] = {{"  Abc-Def Ghi ", "05_03_2009_Abc.kx7"}, {"-Abc", "05_03_2009_-Abc.kx7"},
               {"Иванов И.И.", "05_03_2009_Иванов.kx7"}, {"A.B", "05_03_2009_A.kx7"}};
  for (const auto& n : names) EXPECT_EQ(ReadStudyController::RecordFileName(n.patient, day), n.file) << n.patient;

  recfix::TempFolder dir;
  std::ofstream(dir.Path() / "old.kx7") << "x";
  // An empty string means the target can be used; otherwise the string is the message for the
  // user.
  EXPECT_EQ(ReadStudyController::CheckTarget(dir.Path(), "new.kx7"), "");
  EXPECT_NE(ReadStudyController::CheckTarget(dir.Path(), "old.kx7").find("уже существует"), std::string::npos);
  // Both kinds of slash are refused, as are a name of dots alone before the extension and a step
  // up to the parent folder.
  for (const char* bad : {"a/b.kx7", "a\\b.kx7", "...kx7", "../x.kx7"})
    EXPECT_NE(ReadStudyController::CheckTarget(dir.Path(), bad).find("недопустимые"), std::string::npos) << bad;
  EXPECT_NE(ReadStudyController::CheckTarget(dir.Path() / "none", "x.kx7").find("не существует"), std::string::npos);
}

TEST(ReadStudyThread, ReadsTheRecordAndOpensIt) {
  recfix::SimLink s;
  recfix::TempFolder dir;
  s.recorder.state.ecgImage = Memory().image;
  ReadStudyController c(s.link, dir.Path());
  c.minFreeMb = 0;  // whatever the test machine has free
  ASSERT_EQ(c.DeviceInfo(s.Device(), false, nullptr), "");
  ASSERT_EQ(c.StartEcgRead(s.Device(), dir.Path(), "14_03_2024_Petrova.kx7"), "");
  EXPECT_EQ(c.StartEcgRead(s.Device(), dir.Path(), "other.kx7").empty(), false);  // one read at a time
  const auto end = RunToEnd(c);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->complete);
  EXPECT_EQ(end->text, "Чтение завершено.");
  EXPECT_EQ(c.Progress().percent, 100);
  SharedLocks locks;
  CQuorvelDoc doc(DocumentServices{.locks = &locks});
  ASSERT_TRUE(ReadStudyController::OpenRecord(doc, end->record));
  const auto samples = doc.Samples();
  // The record may hold more samples than were put into the memory, so only the leading part is
  // compared.
  ASSERT_GE(samples.size(), Memory().expected.size());
  EXPECT_TRUE(std::equal(Memory().expected.begin(), Memory().expected.end(), samples.begin()));
  // The same name again: refused, the record stays.
  EXPECT_NE(c.StartEcgRead(s.Device(), dir.Path(), "14_03_2024_Petrova.kx7").find("уже существует"),
            std::string::npos);
  // An empty record is refused with false, even on a document that already has one open.
  EXPECT_FALSE(ReadStudyController::OpenRecord(doc, {}));
}

TEST(ReadStudyThread, AReadThatEndsEarlySaysSo) {
  recfix::SimLink s;
  recfix::TempFolder dir;
  s.recorder.state.ecgImage = Memory().image;
  s.recorder.faults.silentFromChunk = 1;
  ReadStudyController c(s.link, dir.Path());
  // A start refused for lack of space must not count as a running read: the second start below, on
  // the same controller, has to succeed.
  c.minFreeMb = std::numeric_limits<std::uintmax_t>::max();  // no disk has that much
  EXPECT_NE(c.StartEcgRead(s.Device(), dir.Path(), "r.kx7").find("мало своболного места"), std::string::npos);
  c.minFreeMb = 0;
  ASSERT_EQ(c.StartEcgRead(s.Device(), dir.Path(), "r.kx7"), "");
  const auto end = RunToEnd(c);
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->complete);
  EXPECT_NE(end->text.find("Чтение прервано"), std::string::npos) << end->text;
  // The end text says both that the reading broke off and that the result is incomplete.
  EXPECT_NE(end->text.find("неполная"), std::string::npos) << end->text;
  EXPECT_FALSE(s.link.IsOpen());
}

}  // namespace
