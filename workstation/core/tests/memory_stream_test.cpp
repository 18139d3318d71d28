/*
 * Reads a text out of a memory stream in buffer-sized pieces and checks the piece sizes, the
 * joined bytes and the final position. The return value stays 0 at the end of the text too, so a
 * reader learns of the end from a written count of 0.
 */
#include "workstation/core/memory_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StreamInFromMemory, CopiesInPiecesUntilTheEnd) {
  std::string text(10000, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 7 + 3);
  MemoryStream stream = MemoryStreamOver(text);

  std::vector<std::size_t> pieces;
  std::string copied;
  std::vector<char> buffer(4096);
  for (int call = 0; call < 4; ++call) {
    std::size_t written = 12345;
    EXPECT_EQ(StreamInFromMemory(stream, buffer.data(), buffer.size(), written), 0);
    pieces.push_back(written);
    copied.append(buffer.data(), written);
  }
  // 10000 - 2 * 4096 leaves 1808 for the third call.
  EXPECT_EQ(pieces, (std::vector<std::size_t>{4096, 4096, 1808, 0}));
  EXPECT_EQ(copied, text);
  EXPECT_EQ(stream.position, stream.end);
}

TEST(StreamInFromMemory, EmptyTextAndPositionPastTheEnd) {
  char buffer[16];
  std::size_t written = 99;
  MemoryStream empty = MemoryStreamOver("");
  EXPECT_EQ(StreamInFromMemory(empty, buffer, sizeof buffer, written), 0);
  EXPECT_EQ(written, 0u);

  const std::string text = "abc";
  // Position 5 lies beyond end 3, where an unsigned end minus position would wrap to a huge
  // length.
  MemoryStream past{text.data(), 5, 3};
  StreamInFromMemory(past, buffer, sizeof buffer, written);
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(past.position, 5u);
}

}  // namespace
