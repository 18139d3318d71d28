// The decompressor thread on an image that grows in pieces of any size
// while it runs, an image that ends inside the header, and a stop.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "platform/fileio.h"
#include "recorder_fixtures.h"
#include "tools/simrecorder/sim_memory.h"
#include "workstation/recorder/ecg_stream.h"
#include "workstation/recorder/thread_uncompres.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Image() {
  simrecorder::EcgMemorySpec spec;
  spec.samples = recfix::TestSignal(400 * 40, 3);
  spec.droppedGroups = {2};
  return simrecorder::BuildEcgMemory(spec).image;
}

// Appends `image` to `path` in pieces of `piece` bytes (the last block's
// bytes may arrive in two writes), waking the thread after each.
void Append(const fs::path& path, const std::vector<std::uint8_t>& image, std::size_t piece,
            platform::CriticalSection& lock, platform::ManualResetEvent& event) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  for (std::size_t at = 0; at < image.size(); at += piece) {
    const std::size_t n = std::min(piece, image.size() - at);
    {
      platform::CriticalSectionLock l(lock);
      ASSERT_EQ(::write(fd, image.data() + at, n), static_cast<ssize_t>(n));
    }
    event.Set();
    std::this_thread::yield();
  }
  ::close(fd);
}

TEST(UncompresThread, GrowingImageGivesTheSameRecordAsTheWholeOne) {
  const std::vector<std::uint8_t> image = Image();
  const DecodedImage whole = DecodeEcgImage(image, true);
  for (std::size_t piece : {std::size_t(700), std::size_t(512 * 32), std::size_t(100000)}) {
    recfix::TempFolder dir;
    const fs::path regzip = dir.Path() / "RegZip.tmp";
    const fs::path record = dir.Path() / "r.kx7";
    ASSERT_TRUE(platform::WriteFileAtomic(regzip, std::vector<std::uint8_t>{}));
    platform::CriticalSection lock;
    platform::ManualResetEvent event;
    CTreadUnCompres thread(regzip, record, true, lock, event);
    thread.Resume();
    Append(regzip, image, piece, lock, event);
    thread.SetEnd();
    event.Set();
    thread.Join();
    ASSERT_TRUE(thread.GetResult().ok) << thread.GetResult().error;
    const auto bytes = platform::ReadFileBytes(record);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 15872 + whole.samples.size() * 2) << piece;
    EXPECT_TRUE(std::equal(whole.header.begin(), whole.header.end(), bytes->begin()));
    for (std::size_t i = 0; i < whole.samples.size(); ++i) {
      const std::int16_t s = static_cast<std::int16_t>((*bytes)[15872 + 2 * i] | ((*bytes)[15873 + 2 * i] << 8));
      ASSERT_EQ(s, whole.samples[i]) << "piece " << piece << " sample " << i;
    }
  }
}

TEST(UncompresThread, NoRecordFromAShortImageOrAStop) {
  const std::vector<std::uint8_t> image = Image();
  recfix::TempFolder dir;
  const fs::path regzip = dir.Path() / "RegZip.tmp";
  platform::CriticalSection lock;
  platform::ManualResetEvent event;
  // Ends inside the header.
  ASSERT_TRUE(platform::WriteFileAtomic(regzip, std::span(image).first(30 * 512)));
  {
    CTreadUnCompres thread(regzip, dir.Path() / "a.kx7", true, lock, event);
    thread.SetEnd();
    thread.Resume();
    thread.Join();
    EXPECT_FALSE(thread.GetResult().ok);
    EXPECT_FALSE(fs::exists(dir.Path() / "a.kx7"));
  }
  // Exactly the header: a record of the header alone.
  ASSERT_TRUE(platform::WriteFileAtomic(regzip, std::span(image).first(31 * 512)));
  {
    CTreadUnCompres thread(regzip, dir.Path() / "b.kx7", true, lock, event);
    thread.SetEnd();
    thread.Resume();
    thread.Join();
    EXPECT_TRUE(thread.GetResult().ok);
    EXPECT_EQ(fs::file_size(dir.Path() / "b.kx7"), 15872u);
  }
  // Stopped while waiting for data that never comes.
  {
    CTreadUnCompres thread(regzip, dir.Path() / "c.kx7", true, lock, event);
    thread.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_FALSE(fs::exists(dir.Path() / "c.kx7"));
  // No image at all.
  CTreadUnCompres missing(dir.Path() / "none.tmp", dir.Path() / "d.kx7", true, lock, event);
  missing.SetEnd();
  missing.Resume();
  missing.Join();
  EXPECT_FALSE(missing.GetResult().ok);
  EXPECT_FALSE(missing.GetResult().error.empty());
}

}  // namespace
