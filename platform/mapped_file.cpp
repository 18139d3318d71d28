#include "platform/mapped_file.h"

#include <cerrno>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool Fail(std::error_code* ec, int err) {
  if (ec) *ec = std::error_code(err, std::generic_category());
  return false;
}

int Protection(MappedFile::Mode mode) {
  return mode == MappedFile::Mode::ReadWrite ? PROT_READ | PROT_WRITE : PROT_READ;
}

std::uint8_t* Map(int fd, std::size_t size, MappedFile::Mode mode) {
  void* p = ::mmap(nullptr, size, Protection(mode), MAP_SHARED, fd, 0);
  return p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
}

// Advisory lock on the whole file, held by the open file description (an
// OFD lock: unlike flock, converting shared to exclusive is atomic and a
// refused conversion keeps the shared lock). EAGAIN/EACCES mean another
// instance holds a conflicting lock; any other failure means the file
// system has no locks, which counts as success: there is nobody to ask.
bool SetLock(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
  return errno != EAGAIN && errno != EACCES;
}

// Shared lock for the whole time the file is open. It is refused only
// during another instance's resize, which is brief.
void LockShared(int fd) {
  for (int attempt = 0; attempt < 50 && !SetLock(fd, F_RDLCK); ++attempt) ::usleep(1000);
}

bool TryExclusive(int fd) { return SetLock(fd, F_WRLCK); }

void BackToShared(int fd) { SetLock(fd, F_RDLCK); }

}  // namespace

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_mode(other.m_mode),
      m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_path = std::move(other.m_path);
    m_fd = std::exchange(other.m_fd, -1);
    m_mode = other.m_mode;
    m_data = std::exchange(other.m_data, nullptr);
    m_size = std::exchange(other.m_size, 0);
  }
  return *this;
}

bool MappedFile::Open(const std::filesystem::path& path, Mode mode, std::error_code* ec) {
  Close();
  const int flags = (mode == Mode::ReadWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC;
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return Fail(ec, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return Fail(ec, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return Fail(ec, EINVAL);
  }
  if (std::uintmax_t(st.st_size) > std::numeric_limits<std::size_t>::max()) {
    ::close(fd);
    return Fail(ec, EFBIG);
  }
  LockShared(fd);
  std::uint8_t* data = nullptr;
  const auto size = std::size_t(st.st_size);
  if (size > 0) {
    data = Map(fd, size, mode);
    if (!data) {
      int err = errno;
      ::close(fd);  // releases the lock too
      return Fail(ec, err);
    }
  }
  m_path = path;
  m_fd = fd;
  m_mode = mode;
  m_data = data;
  m_size = size;
  if (ec) ec->clear();
  return true;
}

void MappedFile::Close() {
  if (m_data) ::munmap(m_data, m_size);
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_data = nullptr;
  m_size = 0;
}

bool MappedFile::ExclusiveLock() const {
  if (m_fd < 0 || m_mode != Mode::ReadWrite || !TryExclusive(m_fd)) return false;
  BackToShared(m_fd);
  return true;
}

bool MappedFile::Flush(std::error_code* ec) {
  if (m_fd < 0) return Fail(ec, EBADF);
  if (m_data && m_mode == Mode::ReadWrite && ::msync(m_data, m_size, MS_SYNC) != 0)
    return Fail(ec, errno);
  if (ec) ec->clear();
  return true;
}

// The old mapping stays in place until the new one exists, so that any
// failure (ftruncate or mmap) leaves the object as it was.
bool MappedFile::Resize(std::size_t newSize, std::error_code* ec) {
  if (m_fd < 0) return Fail(ec, EBADF);
  if (m_mode != Mode::ReadWrite) return Fail(ec, EPERM);
  if (newSize > std::size_t(std::numeric_limits<off_t>::max())) return Fail(ec, EFBIG);
  if (newSize == m_size) return Flush(ec);
  if (!TryExclusive(m_fd)) return Fail(ec, EBUSY);
  const bool ok = ResizeLocked(newSize, ec);
  BackToShared(m_fd);
  return ok;
}

bool MappedFile::ResizeLocked(std::size_t newSize, std::error_code* ec) {
  if (!Flush(ec)) return false;

  std::uint8_t* data = nullptr;
  if (newSize > m_size) {
    if (::ftruncate(m_fd, off_t(newSize)) != 0) return Fail(ec, errno);
    data = Map(m_fd, newSize, m_mode);
    if (!data) {
      int err = errno;
      // Should this fail too, the file keeps its new length; the old
      // mapping still covers the old bytes, which are unchanged.
      (void)!::ftruncate(m_fd, off_t(m_size));
      return Fail(ec, err);
    }
  } else {
    if (newSize > 0) {
      data = Map(m_fd, newSize, m_mode);
      if (!data) return Fail(ec, errno);
    }
    if (::ftruncate(m_fd, off_t(newSize)) != 0) {
      int err = errno;
      if (data) ::munmap(data, newSize);
      return Fail(ec, err);
    }
  }
  if (m_data) ::munmap(m_data, m_size);
  m_data = data;
  m_size = newSize;
  if (ec) ec->clear();
  return true;
}

}  // namespace platform
