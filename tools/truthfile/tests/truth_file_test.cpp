/*
 * Exercises the truth parser on one small text that mixes beats, episodes, an unknown line kind
 * and an empty line. The text is parsed directly, then read back from a plain and a gzip file, so
 * the expected values all follow from it. The temporary files are removed at the end of the test
 * that writes them.
 */
#include "tools/truthfile/truth_file.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>

namespace {

constexpr const char* kText =
    "400 1\n"
    "720 3\r\n"
    "\n"
    "interval 1 2 3 4 5\n"  // a line kind this reader does not know
    "1050 4\n"
    "episode AF 700 2400\n"
    "episode NOISE 5000 300\n";

// The process id keeps test processes running side by side off each other's files; it also becomes
// part of the expected record name.
std::filesystem::path TempPath(const char* name) {
  return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

// ASSERT macros need a void function and leave only this helper, so after a failure the calling
// test still goes on.
void WriteGzip(const std::filesystem::path& path, std::string_view text) {
  gzFile f = gzopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(gzwrite(f, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
  gzclose(f);
}

TEST(TruthFile, ParsesBeatsAndEpisodesAndSkipsOtherLines) {
  std::string error;
  const auto t = truthfile::ParseTruth(kText, &error);
  ASSERT_TRUE(t) << error;
  ASSERT_EQ(t->beats.size(), 3u);
  EXPECT_EQ(t->beats[1].pos, 720);
  EXPECT_EQ(t->beats[1].cls, 3);
  ASSERT_EQ(t->episodes.size(), 2u);
  EXPECT_EQ(t->episodes[0].kind, "AF");
  // 700 + 2400 = 3100.
  EXPECT_EQ(t->episodes[0].End(), 3100);
  EXPECT_EQ(t->End(), 5300);  // the last episode ends after the last beat
}

TEST(TruthFile, MalformedLinesAreRefusedWithTheirNumber) {
  // In turn: a beat without a class, an episode without a length, a class that is no number, and a
  // negative length.
  for (const char* bad : {"400 1\n500\n", "400 1\nepisode AF 10\n", "400 x\n", "episode AF 10 -5\n"}) {
    std::string error;
    EXPECT_FALSE(truthfile::ParseTruth(bad, &error)) << bad;
    // rfind with start 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
  }
}

TEST(TruthFile, ReadsPlainAndCompressedFilesAlike) {
  const auto plain = TempPath("rec.truth");
  const auto packed = TempPath("rec.truth.gz");
  std::ofstream(plain) << kText;
  WriteGzip(packed, kText);
  std::string error;
  const auto a = truthfile::ReadTruth(plain, &error);
  const auto b = truthfile::ReadTruth(packed, &error);
  ASSERT_TRUE(a && b) << error;
  EXPECT_EQ(a->beats.size(), b->beats.size());
  EXPECT_EQ(b->episodes.back().start, 5000);
  EXPECT_EQ(truthfile::RecordName(packed), std::to_string(getpid()) + "-rec");

  // A compressed file cut short is an error, not a shorter truth.
  std::string bytes;
  {
    std::ifstream in(packed, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first half still holds the gzip header, so zlib begins to inflate and then runs out of
  // input instead of passing the bytes through as plain text.
  std::ofstream(packed, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
  EXPECT_FALSE(truthfile::ReadTruth(packed, &error));
  EXPECT_FALSE(truthfile::ReadTruth(TempPath("missing.truth"), &error));
  std::filesystem::remove(plain);
  std::filesystem::remove(packed);
}

}  // namespace
