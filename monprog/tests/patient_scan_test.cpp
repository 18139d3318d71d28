#include "monprog/patient_scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/oletime.h"
#include "workstation/core/patient_record.h"

namespace fs = std::filesystem;

namespace monprog {
namespace {

class PatientScan : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("monprog-scan-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // A record file whose header holds the patient (version 258 at 512, the
  // patient block at 608); another version makes it no record.
  fs::path Record(const fs::path& path, const char* name, double birth, int version = 258) {
    fs::create_directories(path.parent_path());
    std::vector<std::uint8_t> bytes(1024, 0);
    bytes[512] = std::uint8_t(version);
    bytes[513] = std::uint8_t(version >> 8);
    PatientRecord r;
    r.SetName(name);
    r.dtBirth = birth + 0.75;  // a time of day the list ignores
    r.nHeight = 181;
    r.nWeight = 77;
    r.nSex = 0;
    r.Encode(bytes.data() + 608);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  fs::path dir;
};

TEST_F(PatientScan, MergesRecordsByPatientSortedAndSkipsLinks) {
  const double b1 = platform::ToOleDate({1960, 5, 1}), b2 = platform::ToOleDate({1970, 1, 2});
  Record(dir / "a" / "one.kx7", "Петров П.П.", b1);
  Record(dir / "a" / "deep" / "two.KX7", "Петров П.П.", b1);
  Record(dir / "b" / "three.kx7", "Андреев А.А.", b2);
  Record(dir / "b" / "same-name-other-birth.kx7", "Андреев А.А.", b1);
  Record(dir / "b" / "old.kx7", "Старый С.С.", b1, 257);
  Record(dir / "b" / ".hidden.kx7", "Скрытый С.С.", b1);
  Record(dir / "b" / "notes.txt", "Текст Т.Т.", b1);
  // A link loop and a link to a tree outside: neither is followed.
  fs::create_directory_symlink(dir, dir / "a" / "loop");
  fs::create_directories(dir / "outside");
  Record(dir / "outside" / "far.kx7", "Далёкий Д.Д.", b1);
  fs::create_directory_symlink(dir / "outside", dir / "b" / "far");
  fs::create_symlink(dir / "outside" / "far.kx7", dir / "b" / "link.kx7");

  std::vector<OurFIO> list;
  OurFIO defaults;
  ScanRecordFolder(list, dir / "a", defaults);
  ScanRecordFolder(list, dir / "b", defaults);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].strName, "Андреев А.А.");
  EXPECT_EQ(list[0].dtBirth, b1);  // same name: earlier birth first
  EXPECT_EQ(list[1].dtBirth, b2);
  EXPECT_EQ(list[2].strName, "Петров П.П.");
  EXPECT_EQ(list[2].recordFiles.size(), 2u);
  EXPECT_EQ(list[2].nHeight, 181);
  EXPECT_EQ(list[2].nSex, 0);
  EXPECT_EQ(PatientLine(list[2]), "Петров П.П., 01.05.1960 [ M(2) ]");
  // Scanning again adds no path twice.
  ScanRecordFolder(list, dir / "a", defaults);
  EXPECT_EQ(list[2].recordFiles.size(), 2u);
}

TEST_F(PatientScan, ListFilePatientAbsorbsItsRecords) {
  const double birth = platform::ToOleDate({1955, 3, 4});
  OurFIO listed;
  listed.strName = "Сидоров С.С.";
  listed.dtBirth = birth;
  listed.strTelephone = "123";
  ASSERT_TRUE(WriteToIni(listed, dir / "Patients.ini"));
  std::vector<OurFIO> list;
  MergeListFile(list, dir / "Patients.ini");
  Record(dir / "r" / "x.kx7", "Сидоров С.С.", birth);
  ScanRecordFolder(list, dir / "r", OurFIO());
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].strTelephone, "123");
  EXPECT_EQ(PatientLine(list[0]), "Сидоров С.С., 04.03.1955 [ K M(1) ]");
}

TEST_F(PatientScan, FoldersOfTheProfile) {
  fs::create_directories(dir / "w");
  fs::create_directories(dir / "s1");
  const auto folders = ScanFolders((dir / "w").string() + "/", (dir / "s1").string() + ";" + (dir / "none").string() +
                                                                   ";" + (dir / "w").string());
  ASSERT_EQ(folders.size(), 2u);
  EXPECT_EQ(folders[0], dir / "w");
  EXPECT_EQ(folders[1], dir / "s1");
}

TEST(CompanionFiles, RecordAndItsSideFiles) {
  const auto files = RecordCompanionFiles("/r/x.kx7");
  ASSERT_EQ(files.size(), 6u);
  EXPECT_EQ(files[1], fs::path("/r/x.ad"));
  EXPECT_EQ(files[4], fs::path("/r/x.acc"));
  EXPECT_EQ(files[5], fs::path("/r/x.adf"));
}

}  // namespace
}  // namespace monprog
