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

// Errors of ReadFileBytes besides the system's (errno) ones.
enum class FileError { NotRegular = 1 };
const std::error_category& FileErrorCategory();
std::error_code make_error_code(FileError e);

// The largest file a whole-file read takes unless the caller names a limit.
inline constexpr std::uint64_t kDefaultMaxReadBytes = std::uint64_t(1) << 30;

// Reads a whole regular file. Anything else (a FIFO, a device, a folder) is
// refused with FileError::NotRegular without waiting on it; a file larger
// than `maxBytes` is refused with EFBIG before anything is allocated.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::error_code* ec = nullptr,
                                                       std::uint64_t maxBytes = kDefaultMaxReadBytes);

[[nodiscard]] bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::error_code* ec = nullptr);
[[nodiscard]] bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code* ec = nullptr);

// Writes all of `bytes` to the open file `fd`: at byte `offset` when one is
// given (the file position stays), else at the file position. Retries
// after a signal and after a short write; a write that takes nothing fails
// with EIO.
[[nodiscard]] bool WriteAll(int fd, std::span<const std::uint8_t> bytes,
                            std::optional<std::int64_t> offset = std::nullopt, std::error_code* ec = nullptr);

// A temporary file beside `target` that becomes `target` on Commit() and is
// removed otherwise (for writers that produce a file piece by piece). While
// it is open it holds a write lock on the temporary file, so that a later
// run can tell a temporary file of a process that died from one being
// written (RemoveStaleTemporaries), and it is listed for removal on a
// terminating signal (RemoveTemporariesOnSignals).
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target);
  ~AtomicFileWriter();  // removes the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(std::error_code* ec = nullptr);
  int Fd() const { return m_fd; }
  const std::filesystem::path& TempPath() const { return m_temp; }
  [[nodiscard]] bool Write(std::span<const std::uint8_t> bytes, std::error_code* ec = nullptr);
  [[nodiscard]] bool Write(std::string_view bytes, std::error_code* ec = nullptr);
  // fsync, close and rename over the target.
  bool Commit(std::error_code* ec = nullptr);

 private:
  std::filesystem::path m_target;
  std::filesystem::path m_temp;
  int m_fd = -1;
  int m_slot = -1;  // listing for removal on a signal
  bool m_committed = false;
};

// Removes the temporary files that writers for `target` left behind when
// their process died (no process holds their lock any more). Returns how
// many were removed.
std::size_t RemoveStaleTemporaries(const std::filesystem::path& target);

// Installs handlers for SIGINT, SIGTERM and SIGHUP that remove the
// temporary files of every open AtomicFileWriter and then end the process
// as the signal would have. For programs that write large files and may be
// interrupted (the converter).
void RemoveTemporariesOnSignals();

}  // namespace platform

template <>
struct std::is_error_code_enum<platform::FileError> : std::true_type {};
