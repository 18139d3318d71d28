#pragma once
// The inputs that once made a fuzz target fail, kept as regression cases in
// tests/data/fuzz/ of a module (the test target defines
// VELMORA_TEST_DATA_DIR as that module's tests/data). Sorted, so a failure
// names the same file every run.

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

namespace testing_support {

// Every regular file of tests/data/fuzz/ with `extension` (all files when
// it is empty).
inline std::vector<std::filesystem::path> KeptFuzzInputs(std::string_view extension = {}) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VELMORA_TEST_DATA_DIR) / "fuzz"))
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace testing_support
