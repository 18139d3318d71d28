/*
 * Checks how the program finds its own folder and its files. The folder comes from VELMORA_HOME or
 * else from the executable's location, and names are matched without case, in Latin and Cyrillic,
 * on a file system that does tell cases apart. Each test works in its own temporary folder, and
 * the environment variables involved are saved before it and restored after it.
 */
#include "platform/paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("paths_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    for (const char* name : {"VELMORA_HOME", "XDG_DATA_HOME", "HOME"}) {
      const char* v = std::getenv(name);
      // The value is copied before a test can change the variable. nullopt records that it was
      // unset, so that TearDown removes it rather than setting it to empty.
      m_saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
    fs::remove_all(m_dir);
  }
  // The stream is a temporary object and closes at the end of the statement, so the file is
  // complete before it is looked for.
  void Touch(const std::string& name) { std::ofstream(m_dir / name) << "x"; }
  fs::path m_dir;
  std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

TEST_F(PathsTest, ExecutablePathIsThisTest) {
  const fs::path exe = platform::ExecutablePath();
  EXPECT_TRUE(exe.is_absolute());
  // This ties the test to the name of its executable; renaming the build target means changing it
  // here.
  EXPECT_EQ(exe.filename(), "platform_paths_test");
}

TEST_F(PathsTest, ProgramFolderPrefersVelmoraHomeAndCreatesIt) {
  // Neither level exists yet, so missing parent folders have to be created as well.
  const fs::path home = m_dir / "home" / "velmora";
  ::setenv("VELMORA_HOME", home.c_str(), 1);
  EXPECT_EQ(platform::ProgramFolder(), home);
  EXPECT_TRUE(fs::is_directory(home));

  // Unset (or empty): the test's own folder, a writable build tree.
  ::setenv("VELMORA_HOME", "", 1);
  EXPECT_EQ(platform::ProgramFolder(), platform::ExecutablePath().parent_path());
}

TEST_F(PathsTest, FindFileNoCaseMatchesLatinAndCyrillic) {
  Touch("Patients.ini");
  Touch("Пациенты.txt");
  Touch("ukraine_lang.LNG");
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {
      {"Patients.ini", "Patients.ini"},
      {"patients.INI", "Patients.ini"},
      {"ПАЦИЕНТЫ.TXT", "Пациенты.txt"},
      {"пациенты.txt", "Пациенты.txt"},
      {"Ukraine_Lang.lng", "ukraine_lang.LNG"},
  };
  for (const auto& c : cases) {
    auto found = platform::FindFileNoCase(m_dir, c.asked);
    ASSERT_TRUE(found.has_value()) << c.asked;
    EXPECT_EQ(found->filename(), c.found);
  }
  // The whole name must match, so a mere prefix is not enough. An empty name or a missing folder
  // gives no result instead of an exception.
  EXPECT_FALSE(platform::FindFileNoCase(m_dir, "Patients.in"));
  EXPECT_FALSE(platform::FindFileNoCase(m_dir, ""));
  EXPECT_FALSE(platform::FindFileNoCase(m_dir / "missing", "Patients.ini"));

  EXPECT_EQ(platform::ResolveNoCase(m_dir, "PATIENTS.ini"), m_dir / "Patients.ini");
  // With no match the path comes back as asked, so the caller still gets a name to use.
  EXPECT_EQ(platform::ResolveNoCase(m_dir, "DevNames.vqc"), m_dir / "DevNames.vqc");
}

TEST_F(PathsTest, ExactNameWinsOverOtherCases) {
  Touch("a.ini");
  Touch("A.INI");
  EXPECT_EQ(platform::FindFileNoCase(m_dir, "A.INI")->filename(), "A.INI");
  EXPECT_EQ(platform::FindFileNoCase(m_dir, "a.ini")->filename(), "a.ini");
  // Neither file matches exactly, so the first in byte order wins: 'A' (0x41) comes before 'a'
  // (0x61).
  EXPECT_EQ(platform::FindFileNoCase(m_dir, "A.ini")->filename(), "A.INI") << "first by name";
}

TEST_F(PathsTest, FindFilesByExtensionIsSortedAndSkipsFolders) {
  Touch("russian.lng");
  Touch("Ukraine.LNG");
  Touch("english.lngx");
  Touch("notes.txt");
  fs::create_directories(m_dir / "folder.lng");
  // The extension is compared whole and without case, so .LNG is taken and .lngx is not.
  auto files = platform::FindFilesByExtension(m_dir, ".lng");
  ASSERT_EQ(files.size(), 2u);
  // Sorting is by byte value: 'U' (0x55) comes before 'r' (0x72), though the alphabet has them the
  // other way round.
  EXPECT_EQ(files[0].filename(), "Ukraine.LNG");
  EXPECT_EQ(files[1].filename(), "russian.lng");
  EXPECT_TRUE(platform::FindFilesByExtension(m_dir / "missing", ".lng").empty());
}

}  // namespace
