/*
 * Fills a caller's buffer from a given offset, out of a regular file or a block of memory. No read
 * position is kept, so every call names its offset. A short count means the end of the data or,
 * for a file, a read error.
 */
#include "recconv/byte_source.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileByteSource::~FileByteSource() {
  if (m_fd >= 0) ::close(m_fd);
}

bool FileByteSource::Open(const std::filesystem::path& path) {
  m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (m_fd < 0) return false;
  struct stat st{};
  if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

std::size_t FileByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  // pread may return less than asked for, so it is repeated until the buffer is full; an
  // interrupted call is simply retried.
  while (done < out.size()) {
    const ssize_t got = ::pread(m_fd, out.data() + done, out.size() - done, off_t(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += std::size_t(got);
  }
  return done;
}

std::uint64_t FileByteSource::Size() {
  struct stat st{};
  return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

std::size_t MemoryByteSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
  if (offset >= m_bytes.size()) return 0;
  const std::size_t n = std::min<std::size_t>(out.size(), m_bytes.size() - std::size_t(offset));
  std::copy_n(m_bytes.begin() + std::ptrdiff_t(offset), n, out.begin());
  return n;
}
