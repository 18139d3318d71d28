/*
 * Claims one of a few numbered slots by locking its file, and keeps the descriptor open for as
 * long as the slot is held.
 */
#include "workstation/mainwnd/instance_slot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

int InstanceSlot::Acquire(const fs::path& folder) {
  Release();
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (int slot = 1; slot <= kSlots; ++slot) {
    const fs::path file = folder / ("Velmora.slot" + std::to_string(slot) + ".lock");
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) continue;
    // Zeroed because open-file-description locks require l_pid to be 0; l_len 0 makes the lock
    // cover the whole file.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) {
      m_fd = fd;
      m_slot = slot;
      return slot;
    }
    // Another instance holds this slot, so the next file is tried.
    close(fd);
  }
  return 0;
}

void InstanceSlot::Release() {
  if (m_fd >= 0) close(m_fd);  // closing the description drops its lock
  m_fd = -1;
  m_slot = 0;
}

fs::path InstanceSlot::DefaultFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return fs::path(runtime) / "Pellaris";
  return fs::temp_directory_path() / ("Pellaris-" + std::to_string(getuid()));
}
