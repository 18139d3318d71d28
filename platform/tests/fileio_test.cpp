#include "platform/fileio.h"

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("fileio_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string ReadText(const fs::path& p) {
    auto bytes = platform::ReadFileBytes(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
  }
  std::size_t EntryCount() {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), {}));
  }
  fs::path m_dir;
};

TEST_F(FileIoTest, WriteThenReadRoundTripsBinaryAndEmpty) {
  const fs::path file = m_dir / "a.bin";
  std::string bytes("\0\x01\xFF text\r\n", 10);
  ASSERT_TRUE(platform::WriteFileAtomic(file, bytes));
  EXPECT_EQ(ReadText(file), bytes);

  ASSERT_TRUE(platform::WriteFileAtomic(file, std::string_view()));
  auto empty = platform::ReadFileBytes(file);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left behind";
}

TEST_F(FileIoTest, ReadOfMissingFileGivesErrno) {
  std::error_code ec;
  EXPECT_FALSE(platform::ReadFileBytes(m_dir / "none", &ec).has_value());
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
}

TEST_F(FileIoTest, ReplaceKeepsPermissionBits) {
  const fs::path file = m_dir / "p.ini";
  ASSERT_TRUE(platform::WriteFileAtomic(file, "old"));
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(file, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText(file), "new");
}

TEST_F(FileIoTest, FailedWriteKeepsOldFileAndLeavesNoTemporary) {
  const fs::path file = m_dir / "keep.txt";
  ASSERT_TRUE(platform::WriteFileAtomic(file, "old contents"));
  // A file-size limit makes the write fail half-way (EFBIG), as a full disk
  // would.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::error_code ec;
  const bool ok = platform::WriteFileAtomic(file, std::string(100000, 'x'), &ec);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(ec, std::errc::file_too_large);
  EXPECT_EQ(ReadText(file), "old contents");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileIoTest, FailedRenameKeepsOldAndRemovesTemporary) {
  // The target is a folder that is not empty: rename fails after the
  // temporary file was fully written.
  const fs::path target = m_dir / "folder";
  fs::create_directories(target / "inside");
  std::error_code ec;
  EXPECT_FALSE(platform::WriteFileAtomic(target, "data", &ec));
  EXPECT_TRUE(ec);
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileIoTest, WriterIsInvisibleUntilCommitAndRemovedWhenAbandoned) {
  const fs::path file = m_dir / "piece.dat";
  ASSERT_TRUE(platform::WriteFileAtomic(file, "old"));
  {
    platform::AtomicFileWriter writer(file);
    ASSERT_TRUE(writer.Open());
    EXPECT_EQ(writer.TempPath().parent_path(), m_dir);
    ASSERT_TRUE(writer.Write("par"));
    ASSERT_TRUE(writer.Write("tial"));
    EXPECT_EQ(ReadText(file), "old");
    EXPECT_EQ(EntryCount(), 2u);
  }
  EXPECT_EQ(ReadText(file), "old");
  EXPECT_EQ(EntryCount(), 1u);

  platform::AtomicFileWriter writer(file);
  ASSERT_TRUE(writer.Open());
  ASSERT_TRUE(writer.Write("whole"));
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(ReadText(file), "whole");
  EXPECT_FALSE(writer.Write("more"));
  EXPECT_FALSE(writer.Commit());
}

TEST_F(FileIoTest, RelativeTargetInCurrentFolder) {
  const fs::path cwd = fs::current_path();
  fs::current_path(m_dir);
  EXPECT_TRUE(platform::WriteFileAtomic("rel.txt", "x"));
  fs::current_path(cwd);
  EXPECT_EQ(ReadText(m_dir / "rel.txt"), "x");
}

}  // namespace
