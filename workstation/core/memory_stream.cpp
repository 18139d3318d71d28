/*
 * Feeds a text to a reader in pieces, with the stream's position carrying the progress between
 * calls.
 */
#include "workstation/core/memory_stream.h"

#include <algorithm>
#include <cstring>

MemoryStream MemoryStreamOver(std::string_view text) {
  return MemoryStream{text.data(), 0, text.size()};
}

int StreamInFromMemory(MemoryStream& stream, char* buffer, std::size_t count,
                       std::size_t& written) {
  // Past the end nothing is left; the unsigned subtraction would wrap there.
  const std::size_t left = stream.position < stream.end ? stream.end - stream.position : 0;
  written = std::min(count, left);
  if (written > 0) {
    std::memcpy(buffer, stream.cookie + stream.position, written);
    stream.position += written;
  }
  return 0;
}
