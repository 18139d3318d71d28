#pragma once
// CThread_AD: reads the blood-pressure memory block by block (command 44:
// request payload the block number high byte first; reply payload the
// block number high byte first, 512 data bytes, their CRC high byte first)
// on the antenna link its owner opened and handed over.
//
// Only a frame of command 44 with a whole block, carrying the expected
// number, is looked at, and only after its CRC matched is it delivered and
// examined for the block total: block 0 with '8','B' at data bytes 4..5
// gives the int16 at data offset 496 (8192, and a table scan from block 1,
// when not positive); otherwise the table in the blocks from block 1 is
// scanned: u32 values at data offsets 4 + 16 i, ended by -1; the total is
// a / 512 + 2 for the last value a before the end (4608 when the first
// value ends the table), or 8191 when a is not in 1..4194303. A wrong CRC
// is asked for again at the next empty read. The thread ends after the
// last block of the total, after 49 empty reads in a row (about 10 s), or
// when stopped.

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/messages.h"
#include "platform/sync.h"

class CBtAntenna;

// The block-total rules above, fed every block (number and 512 data bytes)
// whose CRC matched, in order; returns the totals the block announces
// (none, one, or two: the signature's and the table end's).
class BpTotalScan {
 public:
  std::vector<std::int64_t> Block(int number, const std::uint8_t* data);

 private:
  int m_tableBlock = 1;
  std::int64_t m_last = -1;
};

class CThread_AD : public platform::WorkerThread {
 public:
  CThread_AD(CBtAntenna& link, platform::MessageSink* owner, std::uint64_t generation);
  ~CThread_AD() override;

  // 123 once Run() has returned.
  int ExitCode() const { return m_nExitCode.load(std::memory_order_acquire); }

 protected:
  void Run() override;

 private:
  void Post(std::int64_t code, std::int64_t lParam = 0, std::any payload = {});
  void Request(int block);

  CBtAntenna& m_link;
  platform::MessageSink* m_pOwner;
  std::uint64_t m_nGeneration;
  std::atomic<int> m_nExitCode{0};
};
