// Profile files that once made the profile target fail, kept in
// tests/data/fuzz/: a write of one value keeps every other value, whatever
// bytes of Windows-1251 they hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/profile.h"
#include "platform/testing/kept_inputs.h"

namespace {

namespace fs = std::filesystem;

TEST(ProfileFuzzRegression, AWriteKeepsTheOtherValues) {
  // The pid keeps parallel runs apart, and the folder is emptied in case an earlier process had
  // the same one.
  const fs::path dir = fs::temp_directory_path() / ("profile_fuzz_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<fs::path> inputs = testing_support::KeptFuzzInputs();
  // With no inputs the loop would pass without checking a thing.
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const fs::path file = dir / "profile.ini";
    // The write below changes the file, so each round works on a fresh copy.
    fs::copy_file(input, file, fs::copy_options::overwrite_existing);
    // Used just to list the names; the values come from profile both before and after the write,
    // so the two readings compare like with like.
    const platform::IniFile ini = platform::IniFile::Load(file);
    platform::Profile profile(file);
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> before;
    for (const std::string& section : ini.SectionNames())
      for (const std::string& key : ini.KeyNames(section))
        before.push_back({{section, key}, profile.GetString(section, key)});
    // An input must not hold this key with another value, or the comparison below would fail on
    // it.
    ASSERT_TRUE(profile.WriteInt("Added", "Value", 17));
    EXPECT_EQ(profile.GetInt("Added", "Value", 0), 17);
    for (const auto& [where, value] : before)
      EXPECT_EQ(profile.GetString(where.first, where.second), value) << where.first << "/" << where.second;
  }
  fs::remove_all(dir);
}

}  // namespace
