#pragma once
// The instance slot of a running workstation: slots 1..4 ("First", "Two",
// "Free", "Four"), each with its own stored window rectangle. A starting
// instance takes the first free slot by locking that slot's lock file with
// an open-file-description lock; the lock goes with the process, so a
// crashed instance frees its slot by itself. Slot 0 when all four are
// taken.

#include <filesystem>

class InstanceSlot {
 public:
  static constexpr int kSlots = 4;

  InstanceSlot() = default;
  ~InstanceSlot() { Release(); }
  InstanceSlot(const InstanceSlot&) = delete;
  InstanceSlot& operator=(const InstanceSlot&) = delete;

  // Takes the first free slot among the lock files in `folder` (created when
  // missing); returns the slot, 0 when none is free or the folder cannot be
  // used.
  int Acquire(const std::filesystem::path& folder);
  void Release();
  int Slot() const { return m_slot; }

  // $XDG_RUNTIME_DIR/Pellaris, else the system's temporary folder / "Pellaris-<uid>".
  static std::filesystem::path DefaultFolder();

 private:
  int m_slot = 0;
  int m_fd = -1;
};
