// Patient lists that once made the list functions fail (or hang), kept in
// tests/data/fuzz/: a patient added to each and deleted again must be gone
// afterwards, and every patient the file held before must read as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "monprog/patients/ini_section_edit.h"
#include "monprog/patients/our_fio.h"
#include "monprog/patients/patient_list_view.h"
#include "platform/inifile.h"
#include "platform/testing/kept_inputs.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& file) {
  std::vector<std::string> names;
  for (unsigned n = 1; n <= 64; ++n) {
    OurFIO r;
    if (ReadFromIni(r, file, n)) names.push_back(std::to_string(n) + ":" + r.strName);
  }
  return names;
}

TEST(PatientListFuzzRegression, AddAndDeleteLeaveTheOtherPatients) {
  const fs::path dir = fs::temp_directory_path() / ("patients_fuzz_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<fs::path> inputs = testing_support::KeptFuzzInputs();
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const fs::path file = dir / "Patients.ini";
    fs::copy_file(input, file, fs::copy_options::overwrite_existing);
    (void)ReadPatientList(file);
    const std::vector<std::string> before = Names(file);

    OurFIO added;
    added.strName = "Added Patient";
    added.dtBirth = 20000.0;
    ASSERT_TRUE(WriteToIni(added, file));
    ASSERT_NE(FindPatientInIni(file, added.strName, added.dtBirth), 0u);
    ASSERT_TRUE(DeletePatientFromIni(file, added.strName, added.dtBirth));
    EXPECT_EQ(FindPatientInIni(file, added.strName, added.dtBirth), 0u);
    EXPECT_EQ(Names(file), before);
  }
  fs::remove_all(dir);
}

TEST(PatientListFuzzRegression, HugePatientCountWalksOnlyTheSectionsThere) {
  const fs::path file = fs::path(VELMORA_TEST_DATA_DIR) / "fuzz" / "huge-patient-count.ini";
  EXPECT_EQ(ListedSections(platform::IniFile::Load(file)), std::vector<unsigned>{1});
  EXPECT_EQ(ReadPatientList(file).size(), 1u);
  EXPECT_EQ(FindPatientInIni(file, "B", 0.0), 0u);  // returns at once
}

TEST(IniSectionEdit, SectionsEndWhereTheReaderEndsThem) {
  // "[broken" has no "]": the reader keeps it, and the key after it, in
  // section 2. "  [3]" is a header to the reader despite its blanks.
  std::string bytes = "[1]\r\na=1\r\n[2]\r\nb=2\r\n[broken\r\nc=3\r\n  [3]\r\nd=4\r\n";
  ASSERT_TRUE(DeleteIniSectionBytes(bytes, "2"));
  EXPECT_EQ(bytes, "[1]\r\na=1\r\n  [3]\r\nd=4\r\n");
}

}  // namespace
