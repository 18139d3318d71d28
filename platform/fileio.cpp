#include "platform/fileio.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool Fail(std::error_code* ec, int err) {
  if (ec) *ec = std::error_code(err, std::generic_category());
  return false;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size, std::error_code* ec) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(ec, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Flushes the folder entry so that a rename survives a power cut. Some file
// systems refuse fsync on a folder; that is not a failure of the write.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

std::string RandomSuffix() {
  static thread_local std::mt19937_64 rng{std::random_device{}() ^
                                          static_cast<std::uint64_t>(::getpid())};
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
  return buf;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::error_code* ec) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail(ec, errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
    bytes.reserve(static_cast<std::size_t>(st.st_size));
  // Read to end of file rather than trusting the size: the file may grow or
  // shrink while it is read.
  std::uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      Fail(ec, err);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  ::close(fd);
  if (ec) ec->clear();
  return bytes;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     std::error_code* ec) {
  AtomicFileWriter writer(path);
  return writer.Open(ec) && writer.Write(bytes, ec) && writer.Commit(ec);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                     std::error_code* ec) {
  return WriteFileAtomic(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          bytes.size()),
      ec);
}

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : m_target(std::move(target)) {}

AtomicFileWriter::~AtomicFileWriter() {
  if (m_fd >= 0) ::close(m_fd);
  if (!m_committed && !m_temp.empty()) ::unlink(m_temp.c_str());
}

bool AtomicFileWriter::Open(std::error_code* ec) {
  if (m_fd >= 0 || m_committed) return Fail(ec, EBUSY);
  const std::filesystem::path folder = FolderOf(m_target);
  const std::string base = "." + m_target.filename().string() + ".tmp-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temp = folder / (base + RandomSuffix());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return Fail(ec, errno);
    }
    // A replaced file keeps its permission bits; a new one gets 0666 less
    // the umask, as any newly created file does.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      ::fchmod(fd, st.st_mode & 07777);
    m_fd = fd;
    m_temp = std::move(temp);
    if (ec) ec->clear();
    return true;
  }
  return Fail(ec, EEXIST);
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes, std::error_code* ec) {
  if (m_fd < 0) return Fail(ec, EBADF);
  return WriteAll(m_fd, bytes.data(), bytes.size(), ec);
}

bool AtomicFileWriter::Write(std::string_view bytes, std::error_code* ec) {
  return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size()),
               ec);
}

bool AtomicFileWriter::Commit(std::error_code* ec) {
  if (m_fd < 0) return Fail(ec, EBADF);
  int fd = m_fd;
  m_fd = -1;
  if (::fsync(fd) != 0) {
    int err = errno;
    ::close(fd);
    return Fail(ec, err);
  }
  if (::close(fd) != 0) return Fail(ec, errno);
  if (::rename(m_temp.c_str(), m_target.c_str()) != 0) return Fail(ec, errno);
  m_committed = true;
  SyncFolder(FolderOf(m_target));
  if (ec) ec->clear();
  return true;
}

}  // namespace platform
