#pragma once
// Whole-file reads and safe whole-file writes. A write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the
// target, so the user's file is either the old one or the complete new one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::error_code* ec = nullptr);

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::error_code* ec = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code* ec = nullptr);

// A temporary file beside `target` that becomes `target` on Commit() and is
// removed otherwise (for writers that produce a file piece by piece).
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();  // removes the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(std::error_code* ec = nullptr);
  int Fd() const { return m_fd; }
  const std::filesystem::path& TempPath() const { return m_temp; }
  bool Write(std::span<const std::uint8_t> bytes, std::error_code* ec = nullptr);
  bool Write(std::string_view bytes, std::error_code* ec = nullptr);
  // fsync, close and rename over the target.
  bool Commit(std::error_code* ec = nullptr);

 private:
  std::filesystem::path m_target;
  std::filesystem::path m_temp;
  int m_fd = -1;
  bool m_committed = false;
};

}  // namespace platform
