/*
 * Checks Profile, a store of named values in sections of an INI file, along with the
 * RecentFileList kept in it. Most tests write through one Profile and read back through the same
 * or a second object on the same file, so they cover the file as well as the calls. Each fixture
 * test works in a temporary folder of its own. The test of the default path changes the process
 * environment instead, and puts it back through ScopedEnv.
 */
#include "platform/profile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/text.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// Gives each test an empty folder and a profile path inside it. The file itself does not exist at
// the start, so a test that needs one must create it.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid and the test name together keep tests apart, also when several processes run them at
    // once.
    m_dir = fs::temp_directory_path() /
            ("profile_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    // The two folders above the file are left uncreated, as some tests check that the first write
    // makes them.
    m_file = m_dir / "config" / "Pellaris" / "profile.ini";
  }
  void TearDown() override { fs::remove_all(m_dir); }
  fs::path m_dir;
  fs::path m_file;
};

// Sets or unsets environment variables for one test and restores them.
class ScopedEnv {
 public:
  void Set(const char* name, std::optional<std::string> value) {
    // Just the first Set of a name saves the old value; a second one would otherwise save the
    // test's own value and restore that.
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      // An unset variable is saved as nullopt, which differs from one set to an empty text. The
      // value is copied, since a later setenv may invalidate the pointer from getenv.
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : m_saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

TEST_F(ProfileTest, ValuesRoundTripAndTheFolderIsCreated) {
  Profile profile(m_file);
  // A missing file reads as the default and is no error.
  EXPECT_EQ(profile.GetInt("Options", "Language", 5), 5);
  EXPECT_EQ(profile.GetString("Settings", "Clinika", "none"), "none");
  // Reading alone must not create the folder; the first write below does.
  EXPECT_FALSE(fs::exists(m_file.parent_path()));

  ASSERT_TRUE(profile.WriteInt("Options", "Language", 1));
  ASSERT_TRUE(profile.WriteInt("Sizes", "Maximized", -3));
  ASSERT_TRUE(profile.WriteString("Settings", "Clinika", "Клініка №1"));
  ASSERT_TRUE(profile.WriteString("Settings", "FolderWrite", "/home/zoë/Записи/日本"));
  const std::array<std::int32_t, 4> rect = {10, -20, 800, 600};
  ASSERT_TRUE(profile.WriteBinary("Sizes", "FrameRect1", rect.data(), sizeof rect));

  // Section and key names match without regard to case.
  EXPECT_EQ(profile.GetInt("options", "language", 0), 1);
  EXPECT_EQ(profile.GetInt("Sizes", "Maximized", 0), -3);
  EXPECT_EQ(profile.GetString("Settings", "Clinika"), "Клініка №1");
  // Names outside Windows-1251 survive: the profile is kept as UTF-8.
  EXPECT_EQ(profile.GetString("Settings", "FolderWrite"), "/home/zoë/Записи/日本");
  std::array<std::int32_t, 4> back{};
  ASSERT_TRUE(profile.GetBinaryExact("Sizes", "FrameRect1", back.data(), sizeof back));
  EXPECT_EQ(back, rect);

  ASSERT_TRUE(profile.RemoveKey("Settings", "Clinika"));
  EXPECT_EQ(profile.GetString("Settings", "Clinika", "gone"), "gone");
  EXPECT_EQ(profile.GetInt("Options", "Language", 0), 1);
}

TEST_F(ProfileTest, BinaryIsReadOnlyAtItsExactLength) {
  Profile profile(m_file);
  const std::uint8_t block[12] = {17, 0, 0, 0, 17, 0, 0, 0, 8, 0, 0, 0};
  ASSERT_TRUE(profile.WriteBinary("Settings", "theExOpt", block, sizeof block));

  // One byte less and one byte more than the 12 stored. The fill of 0xEE shows whether a refused
  // read touched the buffer.
  std::uint8_t shorter[11];
  std::uint8_t longer[13];
  std::fill(std::begin(shorter), std::end(shorter), 0xEE);
  std::fill(std::begin(longer), std::end(longer), 0xEE);
  EXPECT_FALSE(profile.GetBinaryExact("Settings", "theExOpt", shorter, sizeof shorter));
  EXPECT_FALSE(profile.GetBinaryExact("Settings", "theExOpt", longer, sizeof longer));
  EXPECT_EQ(shorter[0], 0xEE);  // nothing copied
  EXPECT_EQ(longer[12], 0xEE);
  EXPECT_FALSE(profile.GetBinaryExact("Settings", "missing", longer, sizeof longer));

  const auto any = profile.GetBinary("Settings", "theExOpt");
  ASSERT_TRUE(any);
  EXPECT_EQ(*any, std::vector<std::uint8_t>(block, block + sizeof block));

  // A damaged block reads as missing.
  ASSERT_TRUE(profile.WriteString("Settings", "theExOpt", "110000001100000008000000FF"));
  EXPECT_EQ(profile.GetBinary("Settings", "theExOpt"), std::nullopt);
}

TEST_F(ProfileTest, TwoObjectsOnOneFileSeeEachOthersWrites) {
  Profile a(m_file);
  Profile b(m_file);
  ASSERT_TRUE(a.WriteString("Settings", "Doctor", "Петров"));
  // b was built before a wrote, so values loaded once at construction would miss this one.
  EXPECT_EQ(b.GetString("Settings", "Doctor"), "Петров");
  ASSERT_TRUE(b.WriteInt("Options", "ChildMode", 2));
  EXPECT_EQ(a.GetInt("Options", "ChildMode", 0), 2);
  // The write through b must also keep what a had stored.
  EXPECT_EQ(a.GetString("Settings", "Doctor"), "Петров");
}

TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  // Four threads write 20 keys each to one file. If two could load the same state and then save in
  // turn, the second save would drop the first one's key, so the 80 keys survive only when load
  // and save form one locked step.
  constexpr int kWriters = 4;
  constexpr int kKeys = 20;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWriters; ++w) {
    threads.emplace_back([this, w] {
      Profile profile(m_file);  // each its own lock descriptor, as another program would have
      for (int k = 0; k < kKeys; ++k)
        EXPECT_TRUE(profile.WriteInt("W" + std::to_string(w), "K" + std::to_string(k), k));
    });
  }
  for (auto& t : threads) t.join();
  // The default of -1 in the check below is no written value, so a lost key cannot pass for a
  // stored one.
  Profile profile(m_file);
  for (int w = 0; w < kWriters; ++w)
    for (int k = 0; k < kKeys; ++k)
      EXPECT_EQ(profile.GetInt("W" + std::to_string(w), "K" + std::to_string(k), -1), k);
}

TEST_F(ProfileTest, ReadsWindows1251FileAndRewritesItAsUtf8) {
  fs::create_directories(m_file.parent_path());
  ASSERT_TRUE(WriteFileAtomic(m_file, Utf8ToCp1251("[Settings]\r\nMesto=Київ\r\n")));
  Profile profile(m_file);
  EXPECT_EQ(profile.GetString("Settings", "Mesto"), "Київ");
  ASSERT_TRUE(profile.WriteString("Settings", "Ch0", "Відведення"));
  const auto bytes = ReadFileBytes(m_file);
  ASSERT_TRUE(bytes);
  // A single write converts the whole file: it gains the UTF-8 byte order mark, the old value is
  // re-encoded, the CRLF line ends stay, and the new key goes to the end of its section.
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()),
            "\xEF\xBB\xBF[Settings]\r\nMesto=Київ\r\nCh0=Відведення\r\n");
}

TEST_F(ProfileTest, UnreadableProfileIsLeftAlone) {
  fs::create_directories(m_file);  // a folder where the file should be
  Profile profile(m_file);
  EXPECT_FALSE(profile.WriteInt("Options", "Language", 1));
  EXPECT_TRUE(fs::is_directory(m_file));
  // A parent that cannot be created.
  const fs::path blocker = m_dir / "blocker";
  // A plain file stands where a folder is needed, so the path below it cannot be made.
  ASSERT_TRUE(WriteFileAtomic(blocker, "x"));
  Profile nested(blocker / "sub" / "profile.ini");
  EXPECT_FALSE(nested.WriteInt("Options", "Language", 1));
}

TEST(ProfilePath, HonoursTheEnvironment) {
  ScopedEnv env;
  env.Set("VELMORA_PROFILE", "/tmp/x/my.ini");
  env.Set("XDG_CONFIG_HOME", "/cfg");
  env.Set("HOME", "/home/u");
  EXPECT_EQ(Profile::DefaultPath(), fs::path("/tmp/x/my.ini"));
  env.Set("VELMORA_PROFILE", std::nullopt);
  EXPECT_EQ(Profile::DefaultPath(), fs::path("/cfg/Pellaris/profile.ini"));
  env.Set("XDG_CONFIG_HOME", "relative/cfg");  // ignored: not absolute
  EXPECT_EQ(Profile::DefaultPath(), fs::path("/home/u/.config/Pellaris/profile.ini"));
  // An empty value counts the same as an unset one.
  env.Set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(Profile::DefaultPath(), fs::path("/home/u/.config/Pellaris/profile.ini"));
}

TEST_F(ProfileTest, RecentListKeepsNewestFirstWithoutDuplicates) {
  Profile profile(m_file);
  RecentFileList list(profile);
  // Fourteen additions to a list of at most twelve push out the two oldest, rec1 and rec2, so
  // rec14 is first and rec3 last.
  for (int i = 1; i <= 14; ++i) list.Add("/data/rec" + std::to_string(i) + ".kx7");
  ASSERT_EQ(list.Entries().size(), RecentFileList::kMaxEntries);
  EXPECT_EQ(list.Entries().front(), fs::path("/data/rec14.kx7"));
  EXPECT_EQ(list.Entries().back(), fs::path("/data/rec3.kx7"));

  // The path is normalized as text, dropping "." and "old/..", which gives /data/rec5.kx7. The
  // match with the existing entry moves it, so the size stays at twelve.
  list.Add("/data/./old/../rec5.kx7");  // the same file, moved to the front
  ASSERT_EQ(list.Entries().size(), 12u);
  EXPECT_EQ(list.Entries()[0], fs::path("/data/rec5.kx7"));
  EXPECT_EQ(list.Entries()[1], fs::path("/data/rec14.kx7"));
  EXPECT_EQ(std::count(list.Entries().begin(), list.Entries().end(), fs::path("/data/rec5.kx7")),
            1);
  list.Save();

  EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/data/rec5.kx7");
  // Keys count from 1. After the move the order is 5, 14 down to 6, then 4 and 3, which puts rec3
  // twelfth.
  EXPECT_EQ(profile.GetString("Recent File List", "File12"), "/data/rec3.kx7");
  RecentFileList reloaded(profile);
  reloaded.Load();
  EXPECT_EQ(reloaded.Entries(), list.Entries());

  // A shorter list leaves no stale entries behind.
  reloaded.Remove(0);
  // An index past the end is ignored, so just the first removal counts and eleven entries remain.
  reloaded.Remove(100);
  ASSERT_EQ(reloaded.Entries().size(), 11u);
  reloaded.Save();
  // Save must delete the File12 key left by the longer list, or the next Load would bring rec3
  // back twice.
  EXPECT_EQ(profile.GetString("Recent File List", "File12", "none"), "none");
  // With a limit of three, Load keeps the newest three of the eleven stored entries.
  RecentFileList small(profile, 3);
  small.Load();
  EXPECT_EQ(small.Entries(), (std::vector<fs::path>{"/data/rec14.kx7", "/data/rec13.kx7",
                                                    "/data/rec12.kx7"}));
}

}  // namespace
