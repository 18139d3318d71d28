#pragma once
// A memory-mapped file (the record's samples are read straight from the
// mapping, never copied). Opening a 24-hour record maps it without reading
// it. Resize() changes the file's length and remaps it (record truncation).
//
// A file that shrinks under its mapping, or whose disk fails, makes reads of
// the lost pages raise SIGBUS. A process-wide handler puts zero pages in
// place of the lost part of the mapping, so that readers go on (reading
// zeros) and the program stays up; Faulted() tells that this happened, and
// whoever reads the mapping checks it where its result matters. The normal
// path costs nothing.
//
// Every open holds a shared advisory lock on the file. Truncating a file
// that another process maps would make that process fault, so Resize() takes
// the lock exclusively for the change and is refused while any other
// instance has the file open.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace platform {

class MappedFile {
 public:
  enum class Mode { ReadOnly, ReadWrite };

  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the whole file. A file of length 0 opens with data() == nullptr.
  bool Open(const std::filesystem::path& path, Mode mode, std::error_code* ec = nullptr);
  void Close();

  bool IsOpen() const { return m_fd >= 0; }
  Mode mode() const { return m_mode; }
  std::uint8_t* data() { return m_data; }
  const std::uint8_t* data() const { return m_data; }
  std::size_t size() const { return m_size; }
  const std::filesystem::path& path() const { return m_path; }
  // true when the file is open read-write and no other instance has it
  // open, so that Resize() may change its length (tries the exclusive lock
  // and returns to shared).
  bool ExclusiveLock() const;
  // true once a read found part of the file gone (it changed on disk or
  // could not be read); that part of the mapping reads as zeros.
  bool Faulted() const;
  // The offset from which the mapping was found gone (a page boundary), or
  // size() when nothing was.
  std::size_t FaultedFrom() const;

  // Writes changed pages of the mapping back to the file.
  [[nodiscard]] bool Flush(std::error_code* ec = nullptr);
  // Sets the file length (ftruncate) and maps it again; data() may move.
  // On failure the old mapping stays valid. Fails with EBUSY while another
  // instance has the file open, and with EPERM on a read-only mapping.
  [[nodiscard]] bool Resize(std::size_t newSize, std::error_code* ec = nullptr);

 private:
  bool ResizeLocked(std::size_t newSize, std::error_code* ec);
  void Unmap();
  void Guard();
  std::filesystem::path m_path;
  int m_guard = -1;  // slot of the SIGBUS guard
  int m_fd = -1;
  Mode m_mode = Mode::ReadOnly;
  std::uint8_t* m_data = nullptr;
  std::size_t m_size = 0;
};

}  // namespace platform
