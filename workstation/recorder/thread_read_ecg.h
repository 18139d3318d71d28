#pragma once
// CThread_ReadECG: reads the recorder's ECG memory, chunk by chunk
// (command 20), on the antenna link its owner opened and handed over.
//
// A reply is a frame whose payload names the chunk r (u16), followed by the
// chunk's 16384 data bytes and their CRC (low byte first), unframed. The
// thread counts bytes instead of relying on pauses: after a frame of
// command 20 it reads exactly 16386 bytes within a deadline, whether they
// follow at once or after a gap, and accepts the chunk only when r is the
// chunk it expects and the CRC matches. Otherwise, or when no frame comes
// (one empty 100 ms read after a good chunk, in case the recorder sends the
// next one unasked; eight after a request), it purges the input and asks
// for the expected chunk again; 77 requests without a good chunk end the
// read. Chunk 0 gets the recorder's serial text at 0x240 (the header's
// serial field). The thread ends by itself after the last chunk that the
// used-block count of chunk 0 names, or when stopped.

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/messages.h"
#include "platform/sync.h"

class CBtAntenna;

class CThread_ReadECG : public platform::WorkerThread {
 public:
  // `announced`: the chunk number of a reply frame the owner has already
  // taken off the link (its data follow), or nullopt to start by asking
  // for chunk 0.
  CThread_ReadECG(CBtAntenna& link, platform::MessageSink* owner, std::uint64_t generation,
                  std::array<char, 8> serial, std::optional<int> announced);
  ~CThread_ReadECG() override;

  // 222 once Run() has returned.
  int ExitCode() const { return m_nExitCode.load(std::memory_order_acquire); }
  // Chunks delivered.
  std::int64_t Chunks() const { return m_nChunks.load(std::memory_order_relaxed); }

 protected:
  void Run() override;

 private:
  void Post(std::int64_t code, std::int64_t lParam = 0, std::any payload = {});
  bool WaitChunkFrame(int emptyReads, int& announced);
  bool Request(int chunk, int& requests);

  CBtAntenna& m_link;
  platform::MessageSink* m_pOwner;
  std::uint64_t m_nGeneration;
  std::array<char, 8> m_serial;
  std::optional<int> m_announced;
  std::atomic<int> m_nExitCode{0};
  std::atomic<std::int64_t> m_nChunks{0};
};
