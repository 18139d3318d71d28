#pragma once
// The link log "screenscapture.log" in the program folder: dated lines
// "YYYY-MM-DD HH:MM -> text", appended. Bytes from the wire are written as
// hexadecimal, never as text, and nothing of a patient goes into it: the
// antenna logs the bytes it drains only while no recorder is connected
// (the antenna's own replies) and just their number otherwise.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

inline constexpr char kLinkLogFile[] = "screenscapture.log";

class LinkLog {
 public:
  // An empty path logs nothing.
  explicit LinkLog(std::filesystem::path file = {}) : m_file(std::move(file)) {}
  void LogLine(std::string_view text) const;
  const std::filesystem::path& File() const { return m_file; }

 private:
  std::filesystem::path m_file;
};

// "02 52 00 03" for the bytes 0x02 0x52 0x00 0x03.
std::string HexBytes(std::span<const std::uint8_t> bytes);
