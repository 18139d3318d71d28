// The monitoring archive file, written and read back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "volalink/device_commands.h"
#include "volalink/file_archive.h"

namespace volalink {
namespace {

namespace fs = std::filesystem;

// The tests fill a CFileArchive, commit it, load the file as an INI and read it back with
// ReadMonitoringArchive; the last one builds the INI by hand to include damage. Records go into
// sections named "1", "2" and so on, with the record count under PARAMETERS. Scratch creates one
// directory per process and returns a path in it, so each test uses its own file name.
fs::path Scratch(const char* name) {
  const fs::path dir = fs::temp_directory_path() / ("volalink-archive-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir / name;
}

TEST(FileArchive, RecordOf30BytesStoresRateTwelveSignalAndTwelveResultBytes) {
  const fs::path path = Scratch("a.ini");
  CFileArchive a(path.string());
  Bytes record(30);
  // Each byte is its offset plus one, so a wrong split shows at once: the rate is bytes 1 and 2,
  // or 0x0201.
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = std::uint8_t(i + 1);
  ASSERT_TRUE(a.AppendRecord(record));
  ASSERT_TRUE(a.AppendRecord(record));
  // The count includes records that are appended but not yet committed.
  EXPECT_EQ(a.ReadRecordsCount(), 2);
  ASSERT_TRUE(a.Commit());

  const auto ini = platform::IniFile::Load(path);
  EXPECT_EQ(ini.GetStruct("1", "Signal")->size(), 12u);
  EXPECT_EQ(ini.GetStruct("2", "Fs", 2), (Bytes{1, 2}));
  const auto archive = ReadMonitoringArchive(ini);
  ASSERT_EQ(archive.records.size(), 2u);
  EXPECT_EQ(archive.records[0].samplingRate, 0x0201);
  EXPECT_EQ(archive.records[0].signal, Bytes(record.begin() + 2, record.begin() + 14));
  // The four bytes after the results belong to no key.
  EXPECT_EQ(archive.records[0].results, Bytes(record.begin() + 14, record.begin() + 26));
  // Keys are written in the order Signal, SignalLen, Fs, Results.
  EXPECT_EQ(ini.KeyNames("1"), (std::vector<std::string>{"Signal", "SignalLen", "Fs", "Results"}));
}

TEST(FileArchive, ShortRecordsAndMissingNamesAreRefused) {
  CFileArchive a(Scratch("b.ini").string());
  // One byte under the minimum of 18; the refused record leaves the count at 0.
  EXPECT_FALSE(a.AppendRecord(Bytes(17, 0)));
  EXPECT_EQ(a.ReadRecordsCount(), 0);
  for (const char* name : {"", " leading blank"}) {
    CFileArchive none(name);
    EXPECT_FALSE(none.HasFileName());
    // -1 means there is no file name, unlike 0 for an archive without records.
    EXPECT_EQ(none.ReadRecordsCount(), -1);
    EXPECT_FALSE(none.AppendRecord(Bytes(30, 0)));
  }
}

TEST(FileArchive, PatientKeysAloneWhenThereAreNoRecords) {
  const fs::path path = Scratch("c.ini");
  CFileArchive a(path.string());
  const std::int32_t id = 77;
  a.WriteParameter("ID", &id, 4);
  const auto name = PatientNameField("Петров П.");
  a.WriteParameter("PatientName", name.data(), name.size());
  ASSERT_TRUE(a.Commit());
  const auto ini = platform::IniFile::Load(path);
  // The count key appears only with records, so the reader must accept its absence.
  EXPECT_FALSE(ini.Get("PARAMETERS", "RecordsCount"));
  const auto archive = ReadMonitoringArchive(ini);
  EXPECT_EQ(archive.id, 77);
  EXPECT_EQ(archive.patientName, "Петров П.");
  EXPECT_TRUE(archive.records.empty());
}

TEST(FileArchive, ReaderSkipsDamagedRecordsAndDoesNotTrustTheCount) {
  platform::IniFile ini;
  // Far more than the two sections present; the reader must go by what it finds.
  const std::int32_t count = 1000000;
  ini.SetStruct("PARAMETERS", "RecordsCount", &count, 4);
  const Bytes signal(8, 5), results(12, 6);
  // The signal has 8 bytes, so a stated length of 9 marks record 1 as damaged. Record 2 differs
  // only in its correct length and is kept, though it follows a bad one.
  const std::int32_t wrongLength = 9;
  const std::uint16_t fs = 100;
  ini.SetStruct("1", "Signal", signal.data(), signal.size());
  ini.SetStruct("1", "SignalLen", &wrongLength, 4);
  ini.SetStruct("1", "Fs", &fs, 2);
  ini.SetStruct("1", "Results", results.data(), results.size());
  const std::int32_t rightLength = 8;
  ini.SetStruct("2", "Signal", signal.data(), signal.size());
  ini.SetStruct("2", "SignalLen", &rightLength, 4);
  ini.SetStruct("2", "Fs", &fs, 2);
  ini.SetStruct("2", "Results", results.data(), results.size());
  const auto archive = ReadMonitoringArchive(ini);
  ASSERT_EQ(archive.records.size(), 1u);
  EXPECT_EQ(archive.records[0].samplingRate, 100);
}

}  // namespace
}  // namespace volalink
