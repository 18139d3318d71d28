/*
 * Checks a memory-mapped file through its life: open, read or write through the mapping, resize,
 * flush, move and close. The tests compare the mapped bytes with what the file system shows. Two
 * hazards of shared mappings get special care: a file cut short by someone else, where access past
 * its end would raise SIGBUS, and a resize while another instance has the same file open, which
 * must be refused. Resizing replaces the mapping, so the tests fetch data() again after it.
 */
#include "platform/mapped_file.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/fileio.h"

namespace fs = std::filesystem;
using platform::MappedFile;

namespace {

class MappedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the path is made here. A test that needs the file calls Write first, and OpenErrors
    // relies on the file being absent.
    m_file = fs::temp_directory_path() /
             ("mapped_file_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override { fs::remove(m_file); }
  void Write(const std::string& bytes) { ASSERT_TRUE(platform::WriteFileAtomic(m_file, bytes)); }
  std::string Read() {
    auto b = platform::ReadFileBytes(m_file);
    return b ? std::string(b->begin(), b->end()) : "<missing>";
  }
  fs::path m_file;
};

TEST_F(MappedFileTest, ReadOnlyMapsTheWholeFile) {
  Write("0123456789");
  MappedFile f;
  ASSERT_TRUE(f.Open(m_file, MappedFile::Mode::ReadOnly));
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data()), 10), "0123456789");
  // A read-only instance cannot take the exclusive lock or resize, and the refused resize leaves
  // the mapping as it was.
  EXPECT_FALSE(f.ExclusiveLock());
  std::error_code ec;
  EXPECT_FALSE(f.Resize(5, &ec));
  EXPECT_EQ(ec, std::errc::operation_not_permitted);
  EXPECT_EQ(f.size(), 10u);
}

TEST_F(MappedFileTest, FileThatShrinksUnderTheMappingReadsZerosInsteadOfFaulting) {
  const long page = ::sysconf(_SC_PAGESIZE);
  Write(std::string(std::size_t(page) * 4, 'x'));
  for (MappedFile::Mode mode : {MappedFile::Mode::ReadOnly, MappedFile::Mode::ReadWrite}) {
    MappedFile f;
    ASSERT_TRUE(f.Open(m_file, mode));
    EXPECT_FALSE(f.Faulted());
    ASSERT_EQ(::truncate(m_file.c_str(), page), 0);
    // volatile makes the compiler perform every read, in this order, instead of reusing or
    // dropping one.
    const volatile std::uint8_t* bytes = f.data();
    EXPECT_EQ(bytes[0], 'x');
    EXPECT_EQ(bytes[page * 3 + 7], 0);  // SIGBUS without the guard
    EXPECT_EQ(bytes[page * 2], 0);
    EXPECT_TRUE(f.Faulted());
    // FaultedFrom gives the lowest page hit so far, not the first. With 4096-byte pages the reads
    // at 12295 and then 8192 give 8192.
    EXPECT_EQ(f.FaultedFrom(), std::size_t(page) * 2);
    f.Close();
    // The next pass needs four full pages again; the old mapping is closed before the file is
    // replaced.
    Write(std::string(std::size_t(page) * 4, 'x'));
  }
}

TEST_F(MappedFileTest, EmptyFileOpensWithoutData) {
  Write("");
  MappedFile f;
  ASSERT_TRUE(f.Open(m_file, MappedFile::Mode::ReadWrite));
  EXPECT_TRUE(f.IsOpen());
  // mmap refuses a length of zero, so an empty file counts as open but has no address. Flush then
  // has nothing to do and succeeds.
  EXPECT_EQ(f.data(), nullptr);
  EXPECT_EQ(f.size(), 0u);
  EXPECT_TRUE(f.Flush());
  ASSERT_TRUE(f.Resize(4));
  std::memcpy(f.data(), "abcd", 4);
  ASSERT_TRUE(f.Flush());
  EXPECT_EQ(Read(), "abcd");
}

TEST_F(MappedFileTest, OpenErrors) {
  MappedFile f;
  std::error_code ec;
  EXPECT_FALSE(f.Open(m_file, MappedFile::Mode::ReadOnly, &ec));
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);
  // A folder exists but cannot be mapped. The exact error is left open; only the failure matters.
  EXPECT_FALSE(f.Open(fs::temp_directory_path(), MappedFile::Mode::ReadOnly, &ec));
  EXPECT_FALSE(f.IsOpen());
}

TEST_F(MappedFileTest, WritesReachTheFileAndResizeKeepsThePrefix) {
  Write(std::string(100000, 'a'));
  MappedFile f;
  ASSERT_TRUE(f.Open(m_file, MappedFile::Mode::ReadWrite));
  EXPECT_TRUE(f.ExclusiveLock());
  f.data()[0] = 'Z';
  f.data()[99999] = 'Y';

  ASSERT_TRUE(f.Resize(50));  // a cut flushes first
  EXPECT_EQ(f.size(), 50u);
  EXPECT_EQ(f.data()[0], 'Z');
  EXPECT_EQ(fs::file_size(m_file), 50u);

  ASSERT_TRUE(f.Resize(200000));
  // Offset 49 is the last byte kept by the cut to 50. The old 'a' bytes beyond it must not come
  // back when the file grows.
  EXPECT_EQ(f.data()[49], 'a');
  EXPECT_EQ(f.data()[50], 0) << "grown bytes read as zero";
  f.data()[199999] = 'E';
  ASSERT_TRUE(f.Flush());
  EXPECT_EQ(fs::file_size(m_file), 200000u);

  // Shrinking to nothing gives up the mapping but is still a success.
  ASSERT_TRUE(f.Resize(0));
  EXPECT_EQ(f.data(), nullptr);
  EXPECT_EQ(Read(), "");
}

TEST_F(MappedFileTest, ResizeIsRefusedWhileAnotherInstanceHasTheFile) {
  Write(std::string(8192, 'r'));
  MappedFile writer;
  ASSERT_TRUE(writer.Open(m_file, MappedFile::Mode::ReadWrite));
  {
    MappedFile reader;
    ASSERT_TRUE(reader.Open(m_file, MappedFile::Mode::ReadOnly));
    // Both instances live in one process, so the lock has to conflict between two openings of a
    // file and not just between processes.
    EXPECT_FALSE(writer.ExclusiveLock());
    std::error_code ec;
    EXPECT_FALSE(writer.Resize(100, &ec));
    EXPECT_EQ(ec, std::errc::device_or_resource_busy);
    EXPECT_EQ(writer.size(), 8192u);
    EXPECT_EQ(writer.data()[8191], 'r') << "the old mapping is still valid";
    EXPECT_EQ(reader.data()[8191], 'r');
    EXPECT_EQ(fs::file_size(m_file), 8192u);
  }
  // The reader's destructor has released its hold, so the same resize now goes through.
  EXPECT_TRUE(writer.ExclusiveLock());
  EXPECT_TRUE(writer.Resize(100));
}

TEST_F(MappedFileTest, MoveTransfersTheMapping) {
  Write("xyz");
  MappedFile a;
  ASSERT_TRUE(a.Open(m_file, MappedFile::Mode::ReadWrite));
  const std::uint8_t* data = a.data();
  MappedFile b(std::move(a));
  EXPECT_FALSE(a.IsOpen());
  // A move hands over the mapping itself, so addresses taken earlier stay valid and the source
  // ends up closed.
  EXPECT_EQ(b.data(), data);
  MappedFile c;
  c = std::move(b);
  EXPECT_EQ(c.size(), 3u);
  EXPECT_EQ(c.data()[2], 'z');
  c.Close();
  EXPECT_FALSE(c.IsOpen());
  EXPECT_EQ(c.data(), nullptr);
}

}  // namespace
