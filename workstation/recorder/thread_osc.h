#pragma once
// CThread_OSC: receives the live ECG stream (after command 16) in 128-byte
// pieces and hands each whole piece to the live view with the new write
// offset of the view's 32 KB ring; a shorter read is dropped. It reports
// nothing else; a silent recorder simply produces no messages. The owner
// stops and joins it before it sends command 17 and closes the link.

#include <atomic>
#include <cstdint>

#include "platform/messages.h"
#include "platform/sync.h"

class CBtAntenna;

inline constexpr std::size_t kLivePiece = 128;
inline constexpr std::size_t kLiveRing = 32768;

class CThread_OSC : public platform::WorkerThread {
 public:
  CThread_OSC(CBtAntenna& link, platform::MessageSink* owner, std::uint64_t generation);
  ~CThread_OSC() override;
  int ExitCode() const { return m_nExitCode.load(std::memory_order_acquire); }

 protected:
  void Run() override;

 private:
  CBtAntenna& m_link;
  platform::MessageSink* m_pOwner;
  std::uint64_t m_nGeneration;
  std::atomic<int> m_nExitCode{0};
};
