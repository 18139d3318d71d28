/*
 * Checks atomic file replacement and bounded reading against a real folder under the system's
 * temporary directory. A write goes to a temporary file beside the target and is renamed over it
 * at the end, so the tests look at two things after success or failure: what the target holds, and
 * how many entries the folder has. An extra entry means that a temporary was left behind. The
 * later tests fork children that die in mid-write, to check clean-up by signal handlers and by a
 * later sweep for stale files.
 */
#include "platform/fileio.h"

#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id plus test name keeps test processes that run at the same time out of each other's
    // folders.
    m_dir = fs::temp_directory_path() /
            ("fileio_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id would upset the entry counts, so
    // the test starts from an empty one.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  // A failed read becomes "<missing>", so a comparison fails with a readable message instead of
  // dereferencing an empty optional.
  std::string ReadText(const fs::path& p) {
    auto bytes = platform::ReadFileBytes(p);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
  }
  std::size_t EntryCount() {
    // The value-initialised second iterator is the end iterator. The count is not recursive: a
    // subfolder counts as one entry, whatever it holds.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), {}));
  }
  fs::path m_dir;
};

TEST_F(FileIoTest, WriteThenReadRoundTripsBinaryAndEmpty) {
  const fs::path file = m_dir / "a.bin";
  // The explicit length of 10 is needed because the data starts with a zero byte; without it the
  // string would be empty.
  std::string bytes("\0\x01\xFF text\r\n", 10);
  ASSERT_TRUE(platform::WriteFileAtomic(file, bytes));
  EXPECT_EQ(ReadText(file), bytes);

  // Replacing a file by nothing must leave an existing empty file, which the reader reports as a
  // present but empty result, not as a failure.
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
  // chmod ignores the umask, so the old file has exactly 0640 whatever mode it was created with.
  ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(file, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask 07777 also covers the set-user-id, set-group-id and sticky bits, so none of them may
  // appear on the new file.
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
  // The default action of SIGXFSZ ends the process. Ignored, it lets the write return EFBIG.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Just the soft limit is lowered; with the hard limit untouched, an unprivileged process may
  // raise it again afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::error_code ec;
  // 100000 bytes cannot fit under the 4096-byte limit. The result is kept in a variable so that
  // limit and handler are restored before any expectation can fail and print.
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
  // The one entry is "folder" itself; a leftover temporary beside it would make two.
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(FileIoTest, WriterIsInvisibleUntilCommitAndRemovedWhenAbandoned) {
  const fs::path file = m_dir / "piece.dat";
  ASSERT_TRUE(platform::WriteFileAtomic(file, "old"));
  {
    // The inner scope ends without Commit, so the destructor has to discard the temporary.
    platform::AtomicFileWriter writer(file);
    ASSERT_TRUE(writer.Open());
    // The temporary must share the target's folder, since rename cannot move a file between file
    // systems.
    EXPECT_EQ(writer.TempPath().parent_path(), m_dir);
    ASSERT_TRUE(writer.Write("par"));
    ASSERT_TRUE(writer.Write("tial"));
    EXPECT_EQ(ReadText(file), "old");
    // Two entries: the untouched target and the open temporary.
    EXPECT_EQ(EntryCount(), 2u);
  }
  EXPECT_EQ(ReadText(file), "old");
  EXPECT_EQ(EntryCount(), 1u);

  platform::AtomicFileWriter writer(file);
  ASSERT_TRUE(writer.Open());
  ASSERT_TRUE(writer.Write("whole"));
  ASSERT_TRUE(writer.Commit());
  EXPECT_EQ(ReadText(file), "whole");
  // A committed writer is finished: further writes and a second commit are refused.
  EXPECT_FALSE(writer.Write("more"));
  EXPECT_FALSE(writer.Commit());
}

TEST_F(FileIoTest, OnlyRegularFilesUpToTheLimitAreRead) {
  // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero never ends,
  // so the reader has to look at the file type before it reads. The symlink is judged by what it
  // points to.
  const fs::path fifo = m_dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(m_dir / "folder");
  fs::create_symlink("/dev/zero", m_dir / "zero");
  for (const char* name : {"pipe", "folder", "zero"}) {
    std::error_code ec;
    EXPECT_FALSE(platform::ReadFileBytes(m_dir / name, &ec)) << name;  // returns, never waits
    EXPECT_EQ(ec, platform::make_error_code(platform::FileError::NotRegular)) << name;
  }
  ASSERT_TRUE(platform::WriteFileAtomic(m_dir / "ten", "0123456789"));
  std::error_code ec;
  // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
  EXPECT_TRUE(platform::ReadFileBytes(m_dir / "ten", &ec, 10));
  EXPECT_FALSE(platform::ReadFileBytes(m_dir / "ten", &ec, 9));
  EXPECT_EQ(ec, std::errc::file_too_large);
}

TEST_F(FileIoTest, ReplacedFileStaysReadableByItsOwner) {
  const fs::path file = m_dir / "locked.dat";
  ASSERT_TRUE(platform::WriteFileAtomic(file, "old"));
  ::chmod(file.c_str(), 0);
  ASSERT_TRUE(platform::WriteFileAtomic(file, "new"));
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The old mode 0 is not copied as it is: owner read and write are added, giving 0600.
  EXPECT_EQ(st.st_mode & 0777, unsigned(S_IRUSR | S_IWUSR));
}

// A child process writes a temporary file and then dies: by a signal with
// the cleanup handlers installed, or abruptly (as when it is killed).
pid_t ChildWritingThen(const fs::path& target, bool handlers, int signal) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (handlers) platform::RemoveTemporariesOnSignals();
    platform::AtomicFileWriter writer(target);
    // Exit code 3 tells the parent that the set-up failed. _exit runs no destructors, so the
    // temporary stays on disk as after a kill.
    if (!writer.Open() || !writer.Write("half")) ::_exit(3);
    if (signal) ::raise(signal);
    ::_exit(0);
  }
  return pid;
}

std::size_t Temporaries(const fs::path& dir) {
  std::size_t n = 0;
  // Each comparison adds 1 for a name with the ".tmp-" marker and 0 for another.
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

TEST_F(FileIoTest, TemporaryFilesAreRemovedOnSignalsAndLaterAsStale) {
  const fs::path target = m_dir / "big.kx7";
  for (int sig : {SIGINT, SIGTERM}) {
    int status = 0;
    const pid_t pid = ChildWritingThen(target, true, sig);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The handler must pass the signal on after cleaning up, so that the parent still sees a death
    // by that signal and not a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    EXPECT_EQ(Temporaries(m_dir), 0u) << sig;
  }

  // Two orphans of a killed process, and the temporary of a live writer.
  for (int i = 0; i < 2; ++i) {
    int status = 0;
    ::waitpid(ChildWritingThen(target, false, 0), &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
  }
  ASSERT_EQ(Temporaries(m_dir), 2u);
  platform::AtomicFileWriter live(target);
  ASSERT_TRUE(live.Open());
  // It carries the temporary marker but belongs to another target, so the sweep for big.kx7 must
  // leave it.
  ASSERT_TRUE(platform::WriteFileAtomic(m_dir / ".other.kx7.tmp-0000", "x"));
  // Only the two orphans count; the third temporary has a writer that is still open.
  EXPECT_EQ(platform::RemoveStaleTemporaries(target), 2u);
  EXPECT_TRUE(fs::exists(live.TempPath()));
  EXPECT_TRUE(fs::exists(m_dir / ".other.kx7.tmp-0000"));
}

TEST_F(FileIoTest, RelativeTargetInCurrentFolder) {
  const fs::path cwd = fs::current_path();
  fs::current_path(m_dir);
  // EXPECT rather than ASSERT, because the current folder belongs to the whole process and must be
  // restored even when the write fails.
  EXPECT_TRUE(platform::WriteFileAtomic("rel.txt", "x"));
  fs::current_path(cwd);
  EXPECT_EQ(ReadText(m_dir / "rel.txt"), "x");
}

}  // namespace
