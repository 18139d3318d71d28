#include "platform/fileio.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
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

// Temporary files of the open writers, kept where a signal handler can
// reach them without allocating: a slot is 0 free, 1 being filled, 2 ready.
struct TemporarySlot {
  std::atomic<int> state{0};
  char path[4096];
};
std::array<TemporarySlot, 32> g_temporaries;

int ListTemporary(const std::filesystem::path& temp) {
  const std::string& text = temp.native();
  if (text.size() >= sizeof(TemporarySlot::path)) return -1;
  for (std::size_t i = 0; i < g_temporaries.size(); ++i) {
    int expected = 0;
    if (!g_temporaries[i].state.compare_exchange_strong(expected, 1)) continue;
    std::memcpy(g_temporaries[i].path, text.c_str(), text.size() + 1);
    g_temporaries[i].state.store(2);
    return int(i);
  }
  return -1;
}

void UnlistTemporary(int slot) {
  if (slot >= 0) g_temporaries[std::size_t(slot)].state.store(0);
}

void RemoveTemporariesAndDie(int sig) {
  for (TemporarySlot& slot : g_temporaries)
    if (slot.state.load() == 2) ::unlink(slot.path);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

class FileErrorCategoryImpl : public std::error_category {
 public:
  const char* name() const noexcept override { return "platform.file"; }
  std::string message(int code) const override {
    return code == int(FileError::NotRegular) ? "not a regular file" : "file error";
  }
};

}  // namespace

bool WriteAll(int fd, std::span<const std::uint8_t> bytes, std::optional<std::int64_t> offset, std::error_code* ec) {
  const std::uint8_t* data = bytes.data();
  std::size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = offset ? ::pwrite(fd, data, size, static_cast<off_t>(*offset)) : ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(ec, errno);
    if (n == 0) return Fail(ec, EIO);
    data += n;
    size -= static_cast<std::size_t>(n);
    if (offset) *offset += n;
  }
  return true;
}

const std::error_category& FileErrorCategory() {
  static const FileErrorCategoryImpl category;
  return category;
}

std::error_code make_error_code(FileError e) { return {int(e), FileErrorCategory()}; }

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::error_code* ec, std::uint64_t maxBytes) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Fail(ec, errno);
    return std::nullopt;
  }
  auto refuse = [&](std::error_code why) -> std::optional<std::vector<std::uint8_t>> {
    ::close(fd);
    if (ec) *ec = why;
    return std::nullopt;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return refuse(std::error_code(errno, std::generic_category()));
  if (!S_ISREG(st.st_mode)) return refuse(make_error_code(FileError::NotRegular));
  if (std::uint64_t(st.st_size) > maxBytes) return refuse(std::error_code(EFBIG, std::generic_category()));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size));
  // Read to end of file rather than trusting the size: the file may grow or
  // shrink while it is read.
  std::uint8_t chunk[65536];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return refuse(std::error_code(errno, std::generic_category()));
    }
    if (n == 0) break;
    if (bytes.size() + std::uint64_t(n) > maxBytes)
      return refuse(std::error_code(EFBIG, std::generic_category()));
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
  if (!m_committed && !m_temp.empty()) ::unlink(m_temp.c_str());
  if (m_fd >= 0) ::close(m_fd);
  UnlistTemporary(m_slot);
}

bool AtomicFileWriter::Open(std::error_code* ec) {
  if (m_fd >= 0 || m_committed) return Fail(ec, EBUSY);
  const std::filesystem::path folder = FolderOf(m_target);
  const std::string base = TemporaryPrefix(m_target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path temp = folder / (base + RandomSuffix());
    // The interrupting signals wait until the new file is listed, so that
    // their handler can remove it however soon they come.
    sigset_t interrupting, previous;
    sigemptyset(&interrupting);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupting, sig);
    ::pthread_sigmask(SIG_BLOCK, &interrupting, &previous);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) m_slot = ListTemporary(temp);
    const int openError = errno;
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0) {
      if (openError == EEXIST) continue;
      return Fail(ec, openError);
    }
    LockWhole(fd);  // at once: an unlocked temporary file counts as stale
    // A replaced file keeps its permission bits (its owner can always read
    // and write what was just written); a new one gets 0666 less the umask,
    // as any newly created file does.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
      ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);
    m_fd = fd;
    m_temp = std::move(temp);
    if (ec) ec->clear();
    return true;
  }
  return Fail(ec, EEXIST);
}

bool AtomicFileWriter::Write(std::span<const std::uint8_t> bytes, std::error_code* ec) {
  if (m_fd < 0) return Fail(ec, EBADF);
  return WriteAll(m_fd, bytes, std::nullopt, ec);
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
  if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
    int err = errno;
    ::close(fd);
    return Fail(ec, err);
  }
  // Closed only after the rename, so that the lock covers the temporary
  // file for as long as it exists under its own name; fsync has already
  // reported any write error.
  ::close(fd);
  m_committed = true;
  UnlistTemporary(m_slot);
  m_slot = -1;
  SyncFolder(FolderOf(m_target));
  if (ec) ec->clear();
  return true;
}

}  // namespace platform

namespace platform {

std::size_t RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  std::size_t removed = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const int fd = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st {};
    // A writer that is alive holds the lock; only an orphan can be locked.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && LockWhole(fd) &&
        ::unlink(entry.path().c_str()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

void RemoveTemporariesOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTemporariesAndDie;
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

}  // namespace platform
