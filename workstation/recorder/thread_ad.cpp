/*
 * Fetches a memory one block at a time on a worker thread and posts each block to the owner. One
 * loop in Run() both sends and receives: an empty read sends the request for the expected block,
 * and a read with bytes feeds the parser. BpTotalScan sees the accepted blocks in order and moves
 * the total at which the loop ends.
 */
#include "workstation/recorder/thread_ad.h"

#include <array>
#include <vector>

#include "platform/archive.h"
#include "workstation/recorder/bt_antenna.h"
#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/recorder_messages.h"

namespace {
constexpr int kReadMs = 200;
constexpr int kWriteMs = 500;
constexpr int kMaxIdle = 48;
constexpr int kExitCode = 123;
constexpr std::int64_t kTableEndDefault = 4608;
constexpr std::int64_t kTableLimit = 4194304;
constexpr std::int64_t kBadTableTotal = 8191;
}  // namespace

std::vector<std::int64_t> BpTotalScan::Block(int r, const std::uint8_t* data) {
  std::vector<std::int64_t> totals;
  if (r == 0 && data[4] == '8' && data[5] == 'B') {
    std::int64_t v = platform::LoadI16(data + 496);
    // No block has the number -1, so a positive total from the signature switches the table scan
    // off.
    m_tableBlock = -1;
    if (v <= 0) {
      m_tableBlock = 1;
      v = kBpDefaultTotal;
    }
    totals.push_back(v);
  }
  if (r != m_tableBlock) return totals;
  for (int e = 0; e < 32; ++e) {
    const std::int32_t value = platform::LoadI32(data + 4 + 16 * e);
    if (value == -1) {
      const std::int64_t a = m_last == -1 ? kTableEndDefault : m_last;
      // For a last value of 10240 the total is 10240 / 512 + 2 = 22, so block 21 is the last one
      // read.
      totals.push_back((a > 0 && a < kTableLimit) ? a / 512 + 2 : kBadTableTotal);
      return totals;
    }
    m_last = value;
  }
  // No end mark in this block: the scan goes on in the next one, and m_last carries the last value
  // across.
  ++m_tableBlock;
  return totals;
}

CThread_AD::CThread_AD(CBtAntenna& link, platform::MessageSink* owner, std::uint64_t generation)
    : m_link(link), m_pOwner(owner), m_nGeneration(generation) {}

CThread_AD::~CThread_AD() {
  // Run() uses this class's members, so the thread has to finish before they are destroyed.
  RequestStop();
  Join();
}

void CThread_AD::Post(std::int64_t code, std::int64_t lParam, std::any payload) {
  PostReadMessage(m_pOwner, UWM_BP_READ, code, lParam, std::move(payload), m_nGeneration);
}

void CThread_AD::Request(int block) {
  // Bytes of an earlier reply and a half-parsed packet are dropped, so that the parser starts
  // clean on the new reply.
  m_link.Port().Purge();
  m_link.ResetParser();
  const std::uint8_t payload[2] = {static_cast<std::uint8_t>(block >> 8), static_cast<std::uint8_t>(block)};
  m_link.SendRequest(RecCmd::ReadBpBlock, payload);
}

void CThread_AD::Run() {
  LinkPort& port = m_link.Port();
  LinkRx& rx = m_link.Rx();
  Post(ReadCode::Start);
  m_link.ResetParser();
  port.SetTimeouts(kReadMs, kWriteMs);
  int expected = 0;
  BpTotalScan scan;
  std::int64_t total = kBpDefaultTotal;
  int idle = 0;
  std::array<std::uint8_t, 128> buf;
  bool done = false;

  while (idle <= kMaxIdle && !StopRequested() && !done) {
    const std::size_t n = port.Read(buf.data(), buf.size());
    if (n == 0) {
      ++idle;
      Request(expected);
      port.SleepMs(1);
      continue;
    }
    for (std::size_t i = 0; i < n && !done; ++i) {
      if (!ParsePacket(buf[i], rx)) continue;
      if (rx.Command() != RecCmd::ReadBpBlock || rx.nPayload < kBpBlockPayload) continue;
      const std::uint8_t* p = rx.payload.data();
      const int r = (p[0] << 8) | p[1];
      // A whole block resets the count even if its number or CRC is then refused: the recorder is
      // still answering.
      idle = 0;
      if (r != expected) continue;
      const std::uint8_t* data = p + 2;
      const std::uint16_t crc = static_cast<std::uint16_t>((p[514] << 8) | p[515]);
      if (Crc16(std::span(data, kBpBlockData)) != crc) continue;

      // The block is examined only now that its CRC matched.
      const std::vector<std::int64_t> totals = scan.Block(r, data);
      Post(ReadCode::Data, r, std::vector<std::uint8_t>(data, data + kBpBlockData));
      ++expected;
      for (std::int64_t t : totals) {
        // When a block announces two totals, the later one holds.
        total = t;
        Post(ReadCode::Total, t);
      }
      if (expected >= total) done = true;
    }
  }
  // Waits for late bytes and reads them away, so that they do not stay in the port for the link's
  // next use.
  port.SleepMs(160);
  while (port.Read(buf.data(), buf.size()) != 0) {
  }
  Post(ReadCode::End);
  m_nExitCode.store(kExitCode, std::memory_order_release);
}
