#include "platform/mapped_file.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>
#include <mutex>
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

// The mappings that the SIGBUS handler may mend, read without locks from
// the handler: a slot is in use while its size is not 0.
struct GuardSlot {
  std::atomic<std::uintptr_t> base{0};
  std::atomic<std::size_t> size{0};
  std::atomic<int> protection{0};
  std::atomic<bool> faulted{false};
  std::atomic<std::size_t> faultedFrom{0};  // offset of the lowest page lost
  std::atomic<bool> taken{false};
};
std::array<GuardSlot, 64> g_guards;
struct sigaction g_previousBus {};

void OnBus(int sig, siginfo_t* info, void* context) {
  const auto addr = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardSlot& slot : g_guards) {
    const std::uintptr_t base = slot.base.load();
    const std::size_t size = slot.size.load();
    if (size == 0 || addr < base || addr >= base + size) continue;
    // Zero pages from the faulting page to the end of the mapping: a file
    // that shrank has lost all of that.
    const std::uintptr_t page = addr & ~(std::uintptr_t(::sysconf(_SC_PAGESIZE)) - 1);
    if (::mmap(reinterpret_cast<void*>(page), base + size - page, slot.protection.load(),
               MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
      break;
    const std::size_t offset = page - base;
    if (!slot.faulted.load() || offset < slot.faultedFrom.load()) slot.faultedFrom.store(offset);
    slot.faulted.store(true);
    return;
  }
  // Not ours: what was there before decides (by default the process ends
  // when the read is retried).
  if (g_previousBus.sa_flags & SA_SIGINFO) {
    if (g_previousBus.sa_sigaction) g_previousBus.sa_sigaction(sig, info, context);
    return;
  }
  if (g_previousBus.sa_handler != SIG_DFL && g_previousBus.sa_handler != SIG_IGN && g_previousBus.sa_handler) {
    g_previousBus.sa_handler(sig);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);
}

void InstallBusHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action {};
    action.sa_sigaction = OnBus;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_previousBus);
  });
}

int TakeGuard(std::uint8_t* data, std::size_t size, MappedFile::Mode mode) {
  if (!data || size == 0) return -1;
  InstallBusHandler();
  for (std::size_t i = 0; i < g_guards.size(); ++i) {
    bool expected = false;
    if (!g_guards[i].taken.compare_exchange_strong(expected, true)) continue;
    GuardSlot& slot = g_guards[i];
    slot.faulted.store(false);
    slot.protection.store(Protection(mode));
    slot.base.store(reinterpret_cast<std::uintptr_t>(data));
    slot.size.store(size);
    return int(i);
  }
  return -1;
}

void ReleaseGuard(int index) {
  if (index < 0) return;
  GuardSlot& slot = g_guards[std::size_t(index)];
  slot.size.store(0);
  slot.base.store(0);
  slot.taken.store(false);
}

void BackToShared(int fd) { SetLock(fd, F_RDLCK); }

}  // namespace

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_guard(std::exchange(other.m_guard, -1)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_mode(other.m_mode),
      m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    Close();
    m_path = std::move(other.m_path);
    m_guard = std::exchange(other.m_guard, -1);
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
  Guard();
  if (ec) ec->clear();
  return true;
}

void MappedFile::Guard() { m_guard = TakeGuard(m_data, m_size, m_mode); }

void MappedFile::Unmap() {
  ReleaseGuard(m_guard);
  m_guard = -1;
  if (m_data) ::munmap(m_data, m_size);
}

bool MappedFile::Faulted() const {
  return m_guard >= 0 && g_guards[std::size_t(m_guard)].faulted.load(std::memory_order_relaxed);
}

std::size_t MappedFile::FaultedFrom() const {
  return Faulted() ? g_guards[std::size_t(m_guard)].faultedFrom.load() : m_size;
}

void MappedFile::Close() {
  Unmap();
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
  Unmap();
  m_data = data;
  m_size = newSize;
  Guard();
  if (ec) ec->clear();
  return true;
}

}  // namespace platform
