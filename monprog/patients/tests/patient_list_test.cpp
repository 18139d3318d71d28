/*
 * Checks the patient list on a real file: records are written, found, updated and deleted through
 * the list functions, then compared as raw bytes, through the profile reader or through
 * ReadPatientList. The fixture gives each test a fresh directory, and Patients.ini does not exist
 * until the test writes it. The tests without the fixture work in memory, on strings or on OurFIO
 * objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "monprog/patients/ini_section_edit.h"
#include "monprog/patients/our_fio.h"
#include "monprog/patients/patient_list_view.h"
#include "platform/inifile.h"
#include "platform/oletime.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each CR LF as it is, since the tests compare exact bytes.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// OLE dates count days, with the time of day as the fraction: 15:00 adds 0.625.
double Date(int y, int m, int d, int h = 0, int mi = 0) {
  return platform::ToOleDate({y, m, d, h, mi, 0});
}

class PatientListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart; remove_all clears what an aborted run
    // with the same id left.
    m_dir = fs::temp_directory_path() / ("patients_test_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_file = m_dir / "Patients.ini";
  }
  void TearDown() override { fs::remove_all(m_dir); }

  OurFIO Patient(const std::string& name, double birth, int monitor = 0) {
    OurFIO r;
    r.strName = name;
    r.dtBirth = birth;
    r.nMonitorNumber = monitor;
    return r;
  }

  fs::path m_dir;
  fs::path m_file;
};

TEST_F(PatientListTest, WriteCreatesSectionWithCyrillicKeysAndStructDates) {
  OurFIO r = Patient("Петров", Date(1960, 2, 3), 17);
  r.strTelephone = "555-12";
  ASSERT_TRUE(WriteToIni(r, m_file));
  const std::string bytes = ReadAll(m_file);
  EXPECT_NE(bytes.find("[PARAMETERS]\r\nPatientCount=1\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("Patient\xC2irth="), std::string::npos);      // Cyrillic В
  // The e is spelled \x65 because it is a hex digit and would otherwise be taken into the \xD2
  // escape.
  EXPECT_NE(bytes.find("Patient\xD2\x65lephone=555-12"), std::string::npos);  // Cyrillic Т
  EXPECT_NE(bytes.find("PatientName=\xCF\xE5\xF2\xF0\xEE\xE2\r\n"), std::string::npos);

  OurFIO back;
  ASSERT_TRUE(ReadFromIni(back, m_file, 1));
  EXPECT_EQ(back.strName, "Петров");
  EXPECT_EQ(back.dtBirth, Date(1960, 2, 3));
  EXPECT_EQ(back.nMonitorNumber, 17);
  EXPECT_EQ(back.strTelephone, "555-12");
  // No sleep times were set, so these are the defaults; the end lies on the next day, after the
  // start.
  EXPECT_EQ(back.dtSleepStart, Date(2000, 1, 1, 22));
  EXPECT_EQ(back.dtSleepEnd, Date(2000, 1, 2, 7));
  EXPECT_EQ(back.nListed, 1);
}

TEST_F(PatientListTest, SamePatientUpdatesAndOtherBirthDateAdds) {
  ASSERT_TRUE(WriteToIni(Patient("Петров", Date(1960, 2, 3), 1), m_file));
  // Same name and birth day (another time of day): the section is updated.
  ASSERT_TRUE(WriteToIni(Patient("Петров", Date(1960, 2, 3, 15), 2), m_file));
  EXPECT_EQ(platform::GetPrivateProfileInt("PARAMETERS", "PatientCount", -1, m_file), 1);
  OurFIO found;
  // Written for midnight and 15:00, asked for at 08:00: only the day counts in the match.
  EXPECT_EQ(FindPatientInIni(m_file, "Петров", Date(1960, 2, 3, 8), &found), 1u);
  EXPECT_EQ(found.nMonitorNumber, 2);
  // Another birth date, or another case of the name, is another patient.
  ASSERT_TRUE(WriteToIni(Patient("Петров", Date(1960, 2, 4), 3), m_file));
  EXPECT_EQ(FindPatientInIni(m_file, "петров", Date(1960, 2, 3)), 0u);
  EXPECT_EQ(platform::GetPrivateProfileInt("PARAMETERS", "PatientCount", -1, m_file), 2);
  EXPECT_EQ(FindPatientInIni(m_file, "Петров", Date(1960, 2, 4)), 2u);
}

// After P2 goes, P3 moves from section 3 to 2 and P4 from 4 to 3, so the numbers stay
// 1..PatientCount without a gap.
TEST_F(PatientListTest, DeletingSectionTwoOfFourRenumbersTheRest) {
  for (int i = 1; i <= 4; ++i) ASSERT_TRUE(WriteToIni(Patient("P" + std::to_string(i), Date(1970, 1, i)), m_file));
  ASSERT_TRUE(DeletePatientFromIni(m_file, "P2", Date(1970, 1, 2)));
  const auto list = ReadPatientList(m_file);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].strName, "P1");
  EXPECT_EQ(list[1].strName, "P3");
  EXPECT_EQ(list[2].strName, "P4");
  EXPECT_EQ(list[2].nSection, 3u);
  EXPECT_EQ(platform::GetPrivateProfileInt("PARAMETERS", "PatientCount", -1, m_file), 3);
  EXPECT_FALSE(platform::IniFile::Load(m_file).HasSection("4"));
  EXPECT_FALSE(DeletePatientFromIni(m_file, "P2", Date(1970, 1, 2)));
}

TEST_F(PatientListTest, DeletingTheLastSectionCutsTheFileAtItsHeader) {
  for (int i = 1; i <= 2; ++i) ASSERT_TRUE(WriteToIni(Patient("P" + std::to_string(i), Date(1970, 1, i)), m_file));
  const std::string before = ReadAll(m_file);
  const std::size_t header = before.find("[2]\r\n");
  ASSERT_NE(header, std::string::npos);
  ASSERT_TRUE(DeleteIniSection(m_file, "2"));
  // The bytes before the header stay exactly as they were: cutting a section does not lower
  // PatientCount, which DeletePatientFromIni does as well.
  EXPECT_EQ(ReadAll(m_file), before.substr(0, header));
  EXPECT_FALSE(DeleteIniSection(m_file, "2"));
}

// The new name is first one character shorter, then four longer, so the bytes after the header
// must move both ways.
TEST(IniSectionEdit, RenameShiftsTheRestAndMatchesWholeHeadersOnly) {
  std::string bytes = "[1]\r\na=1\r\n[10]\r\nb=2\r\n[100] \r\nc=3\r\n";
  ASSERT_TRUE(RenameIniSectionBytes(bytes, "10", "9"));
  EXPECT_EQ(bytes, "[1]\r\na=1\r\n[9]\r\nb=2\r\n[100] \r\nc=3\r\n");
  ASSERT_TRUE(RenameIniSectionBytes(bytes, "9", "12345"));
  EXPECT_EQ(bytes, "[1]\r\na=1\r\n[12345]\r\nb=2\r\n[100] \r\nc=3\r\n");
  EXPECT_FALSE(RenameIniSectionBytes(bytes, "100", "7"));  // "[100] " is not "[100]"
  ASSERT_TRUE(DeleteIniSectionBytes(bytes, "1"));
  EXPECT_EQ(bytes, "[12345]\r\nb=2\r\n[100] \r\nc=3\r\n");
}

TEST_F(PatientListTest, SectionWithEmptyNameIsAbsentAndDamagedDateKeepsDefault) {
  WriteAll(m_file,
           "[PARAMETERS]\r\nPatientCount=2\r\n"
           "[1]\r\nPatientName=\r\nMonitorNumber=5\r\n"
           "[2]\r\nPatientName=Sidorov\r\nPatientHeight=abc\r\n"
           "SleepStart=0000000000000000FF\r\n");
  OurFIO r;
  // r is still as constructed, so the section's MonitorNumber of 5 must not get into it when the
  // read fails.
  EXPECT_FALSE(ReadFromIni(r, m_file, 1));
  EXPECT_EQ(r.nMonitorNumber, 0);
  EXPECT_EQ(r.nListed, 0);
  ASSERT_TRUE(ReadFromIni(r, m_file, 2));
  EXPECT_EQ(r.nHeight, 0);  // present but not a number, as the profile functions read it
  EXPECT_EQ(r.dtSleepStart, Date(2000, 1, 1, 22));  // bad checksum: default
  // Section 1 has just this empty name, yet the search must not return it.
  EXPECT_EQ(FindPatientInIni(m_file, "", r.dtBirth), 0u);
}

TEST(OurFIO, CopyCutsTheBirthDateToWholeDays) {
  OurFIO a;
  a.dtBirth = Date(1980, 6, 7, 13, 30);
  a.recordFiles = {"x.kx7"};
  OurFIO b(a);
  EXPECT_EQ(b.dtBirth, Date(1980, 6, 7));
  EXPECT_EQ(b.recordFiles, a.recordFiles);
  // Assigned after construction, so that operator= is tested and not the copy constructor.
  OurFIO c;
  c = a;
  EXPECT_EQ(c.dtBirth, Date(1980, 6, 7));
}

}  // namespace
