#pragma once
// Reading a text held in memory as a stream, the way RTF templates are fed
// into the report.

#include <cstddef>
#include <string_view>

// The state of one stream of text held in memory: the text's start, the
// read position and the end (the text length). The caller owns the text and
// keeps it alive while the stream is read.
struct MemoryStream {
  const char* cookie = nullptr;
  std::size_t position = 0;
  std::size_t end = 0;
};

// A stream at position 0 over the whole of `text`.
MemoryStream MemoryStreamOver(std::string_view text);

// Copies min(count, end - position) bytes from cookie + position into
// `buffer`, stores that number in `written`, advances the position by it and
// returns 0 (no error). A call at the end copies nothing, which ends the
// stream.
int StreamInFromMemory(MemoryStream& stream, char* buffer, std::size_t count,
                       std::size_t& written);
