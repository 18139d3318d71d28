// Inputs that once made a fuzz target of the converter fail, kept in
// tests/data/fuzz/: monitor files ("*.ecg") are converted whole and must
// end with a summary or a clean refusal, with a blood-pressure file the
// workstation reads; patient cards ("*.card", 512 bytes or fewer) must give
// a patient block with terminated texts and measures in range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/testing/kept_inputs.h"
#include "recconv/monitor_file.h"
#include "recconv/recconv_run.h"
#include "recconv/record_patient.h"
#include "recconv/tests/test_console.h"
#include "workstation/core/bp_list_file.h"

namespace {

namespace fs = std::filesystem;

TEST(RecconvFuzzRegression, EveryKeptInputConvertsOrIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("recconv_fuzz_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<fs::path> inputs = testing_support::KeptFuzzInputs(".ecg");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const fs::path out = dir / (input.stem().string() + ".kx7");
    ScriptedConsole console;
    RecconvEnvironment env;
    env.patientList = dir / "Patients.ini";
    const int code = RunRecconv({input.string(), out.string()}, console, env);
    EXPECT_TRUE(code == 0 || code == 1) << console.output;
    if (const auto ad = platform::ReadFileBytes(out.parent_path() / (input.stem().string() + ".ad"))) {
      EXPECT_FALSE(ParseBPList(*ad).damaged);
    }
  }
  fs::remove_all(dir);
}

TEST(RecconvFuzzRegression, EveryKeptCardGivesASoundPatientBlock) {
  const std::vector<fs::path> inputs = testing_support::KeptFuzzInputs(".card");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const auto bytes = platform::ReadFileBytes(input);
    ASSERT_TRUE(bytes);
    PatientCard card;
    std::copy_n(bytes->begin(), std::min(bytes->size(), PatientCard::kSize), card.bytes.begin());
    const PatientRecord patient = RecordPatientFromCard(card, 1700000000);
    EXPECT_NE(std::memchr(patient.szName, 0, sizeof patient.szName), nullptr);
    EXPECT_NE(std::memchr(patient.szAnamnesis, 0, sizeof patient.szAnamnesis), nullptr);
    EXPECT_GE(patient.nHeight, 50);
    EXPECT_LE(patient.nWeight, 240);
    // The unassigned byte 0x98 reads as U+FFFD; the name is still text.
    EXPECT_FALSE(card.Name().empty());
  }
}

TEST(RecconvFuzzRegression, BpEntryWithLargestPressureAndPulse) {
  // Pressure and pulse are u16 in the file; their product passes the int
  // range and must not wrap.
  std::uint8_t entry[16] = {};
  entry[4] = entry[5] = 0xFF;  // pulse 65535
  entry[6] = entry[7] = 0xFF;  // systolic 65535
  const S_AD m = BpEntryToMeasurement(entry, 0);
  EXPECT_EQ(m.nProduct, 42948362);  // 65535 * 65535 / 100
}

}  // namespace
