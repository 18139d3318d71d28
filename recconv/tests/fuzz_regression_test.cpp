// Monitor files that once made the converter fail under the sanitizers,
// kept in tests/data/fuzz/: each is converted whole and must end with a
// summary or a clean refusal, and what the converter wrote must be a
// record the workstation reads.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/fileio.h"
#include "recconv/monitor_file.h"
#include "recconv/recconv_run.h"
#include "recconv/tests/test_console.h"
#include "workstation/core/bp_list_file.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FuzzInputs() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(VELMORA_TEST_DATA_DIR) / "fuzz"))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RecconvFuzzRegression, EveryKeptInputConvertsOrIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("recconv_fuzz_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<fs::path> inputs = FuzzInputs();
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
