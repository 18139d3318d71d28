/*
 * Appends time-stamped lines to a log file and formats bytes as hexadecimal for it.
 */
#include "workstation/recorder/link_log.h"

#include <cstdio>
#include <ctime>

#include "platform/oletime.h"

void LinkLog::LogLine(std::string_view text) const {
  if (m_file.empty()) return;
  // Opening and closing per line leaves no handle held between calls; a file that cannot be opened
  // drops the line silently.
  std::FILE* f = std::fopen(m_file.c_str(), "a");
  if (!f) return;
  const platform::DateTime t = platform::LocalTime(std::time(nullptr));
  std::fprintf(f, "%04d-%02d-%02d %02d:%02d -> %.*s\n", t.year, t.month, t.day, t.hour, t.minute,
               static_cast<int>(text.size()), text.data());
  std::fclose(f);
}

std::string HexBytes(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}
