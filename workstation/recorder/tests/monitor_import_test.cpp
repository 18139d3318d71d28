// The monitor-file import: names, refusals, and the converter's exit code,
// with small stand-in converters.

#include <gtest/gtest.h>

#include <fstream>

#include "recorder_fixtures.h"
#include "workstation/recorder/monitor_import.h"

namespace fs = std::filesystem;

namespace {

fs::path Script(const fs::path& dir, const std::string& body) {
  const fs::path p = dir / "recconv";
  std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(p, fs::perms::owner_all);
  return p;
}

TEST(MonitorImport, NamesAndListing) {
  std::tm day{};
  day.tm_mday = 1, day.tm_mon = 2, day.tm_year = 124;
  EXPECT_EQ(ProposedRecordName("Abc-D.ecg", day), "2024_03_01_Abc");
  EXPECT_EQ(ProposedRecordName(" Ivanov Petr.ecg", day), "2024_03_01_Ivanov");
  EXPECT_EQ(ProposedRecordName("", day), "");
  recfix::TempFolder dir;
  for (const char* n : {"b.ecg", "a.ECG", "c.kx7"}) std::ofstream(dir.Path() / n) << "x";
  EXPECT_EQ(ListMonitorFiles(dir.Path()), (std::vector<std::string>{"a.ECG", "b.ecg"}));
}

TEST(MonitorImport, RunsTheConverterWithItsArgumentsAndChecksTheOutcome) {
  recfix::TempFolder dir;
  const fs::path args = dir.Path() / "args.txt";
  // Writes its arguments one a line, then the record named by the second.
  const fs::path good = Script(dir.Path(), "printf '%s\\n' \"$@\" > '" + args.string() + "'; echo r > \"$2\"");
  const fs::path monitor = dir.Path() / "in $(x).ecg";
  std::ofstream(monitor) << "x";
  ImportResult r = ImportMonitorFile(good, monitor, dir.Path(), "2024_03_01_A");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.record, dir.Path() / "2024_03_01_A.kx7");
  std::ifstream in(args);
  std::string a0, a1;
  std::getline(in, a0), std::getline(in, a1);
  EXPECT_EQ(a0, monitor.string());  // passed as it stands, no shell
  EXPECT_EQ(a1, r.record.string());

  // The same name again is refused before the converter runs.
  fs::remove(args);
  r = ImportMonitorFile(good, monitor, dir.Path(), "2024_03_01_A");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("уже существует"), std::string::npos);
  EXPECT_FALSE(fs::exists(args));

  for (const char* bad : {"../x", "a/b", "a\\b", ""}) {
    r = ImportMonitorFile(good, monitor, dir.Path(), bad);
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_FALSE(fs::exists(args)) << bad;
  }

  // A failing converter, one that makes nothing, and none at all.
  r = ImportMonitorFile(Script(dir.Path(), "echo r > \"$2\"; exit 1"), monitor, dir.Path(), "B");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("код завершения 1"), std::string::npos) << r.error;
  r = ImportMonitorFile(Script(dir.Path(), "exit 0"), monitor, dir.Path(), "C");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("запись не создана"), std::string::npos) << r.error;
  r = ImportMonitorFile(dir.Path() / "none", monitor, dir.Path(), "D");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Ошибка чтения сигнала"), std::string::npos);
}

}  // namespace
