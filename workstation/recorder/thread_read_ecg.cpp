/*
 * Fetches the ECG memory one chunk at a time and posts each accepted chunk to the owner between a
 * start and an end message. Run() waits for a reply frame, counts in the raw bytes behind it,
 * checks them and asks again on failure. WaitChunkFrame() and Request() work on the same port and
 * parser as Run(), so all three belong to the worker thread. PostReadMessage() serves the live ECG
 * thread too.
 */
#include "workstation/recorder/thread_read_ecg.h"

#include <algorithm>
#include <vector>

#include "platform/archive.h"
#include "workstation/core/record_header.h"
#include "workstation/recorder/bt_antenna.h"
#include "workstation/recorder/recorder_commands.h"
#include "workstation/recorder/recorder_messages.h"

namespace {
constexpr int kFrameReadMs = 100;
constexpr int kWriteMs = 500;
constexpr int kIdleAfterGood = 1;
constexpr int kIdleAfterRequest = 8;
constexpr int kMaxRequests = 75;  // give up when more were sent for one chunk
constexpr std::int64_t kChunkDeadlineMs = 2000;
constexpr int kExitCode = 222;
}  // namespace

// A count of 0 is taken as 1, so at least one chunk is expected; a count above kMaxUsedBlocks is
// capped.
std::int64_t UsedBlocksOfChunk0(const std::uint8_t* chunk) {
  const std::uint32_t n = platform::LoadU24(chunk + HeaderOffset::UsedBlocks);
  return n == 0 ? 1 : std::min(n, kMaxUsedBlocks);
}

CThread_ReadECG::CThread_ReadECG(CBtAntenna& link, platform::MessageSink* owner, std::uint64_t generation,
                                 std::array<char, 8> serial, std::optional<int> announced)
    : m_link(link), m_pOwner(owner), m_nGeneration(generation), m_serial(serial), m_announced(announced) {}

// The join has to end before the members that Run() uses are destroyed.
CThread_ReadECG::~CThread_ReadECG() {
  RequestStop();
  Join();
}

void PostReadMessage(platform::MessageSink* owner, std::uint32_t code, std::int64_t wParam, std::int64_t lParam,
                     std::any payload, std::uint64_t generation) {
  if (!owner) return;
  platform::WindowMessage m;
  m.code = code;
  m.wParam = wParam;
  m.lParam = lParam;
  m.payload = std::move(payload);
  m.generation = generation;
  owner->Post(std::move(m));
}

void CThread_ReadECG::Post(std::int64_t code, std::int64_t lParam, std::any payload) {
  PostReadMessage(m_pOwner, UWM_ECG_READ, code, lParam, std::move(payload), m_nGeneration);
}

// Empty reads add up over the whole wait: a byte that arrives in between does not restart the
// count.
bool CThread_ReadECG::WaitChunkFrame(int emptyReads, int& announced) {
  LinkRx& rx = m_link.Rx();
  int idle = 0;
  std::uint8_t byte;
  while (idle < emptyReads && !StopRequested()) {
    if (m_link.Port().Read(&byte, 1) != 1) {
      ++idle;
      continue;
    }
    // The chunk number comes low byte first: payload 0x2C 0x01 announces chunk 300.
    if (ParsePacket(byte, rx) && rx.Command() == RecCmd::ReadEcgChunk && rx.nPayload >= 2) {
      announced = rx.payload[0] | (rx.payload[1] << 8);
      return true;
    }
  }
  return false;
}

bool CThread_ReadECG::Request(int chunk, int& requests) {
  if (requests > kMaxRequests) return false;
  // Leftover bytes of a failed chunk could be parsed as a frame. They are dropped before sending,
  // so that the reply itself is not purged.
  m_link.Port().Purge();
  m_link.ResetParser();
  const std::uint8_t payload[2] = {static_cast<std::uint8_t>(chunk), static_cast<std::uint8_t>(chunk >> 8)};
  m_link.SendRequest(RecCmd::ReadEcgChunk, payload);
  ++requests;
  return true;
}

void CThread_ReadECG::Run() {
  LinkPort& port = m_link.Port();
  m_link.ResetParser();
  Post(ReadCode::Start);
  int expected = 0;
  int requests = 0;
  std::int64_t totalChunks = -1;
  int announced = m_announced.value_or(-1);  // -1: no frame taken yet
  bool afterGood = false;
  std::vector<std::uint8_t> chunk(kEcgChunkBytes);
  port.SetTimeouts(kFrameReadMs, kWriteMs);
  if (announced < 0) Request(expected, requests);

  while (!StopRequested()) {
    if (announced < 0) {
      int r = 0;
      port.SetTimeouts(kFrameReadMs, kWriteMs);
      if (WaitChunkFrame(afterGood ? kIdleAfterGood : kIdleAfterRequest, r)) {
        announced = r;
      } else {
        afterGood = false;
        if (StopRequested() || !Request(expected, requests)) break;
        continue;
      }
    }
    // Exactly the chunk's bytes, within a deadline.
    const int r = announced;
    // A frame is good for one attempt; whatever comes of it, the next pass waits for a new one.
    announced = -1;
    std::size_t got = 0;
    const std::int64_t deadline = port.NowMs() + kChunkDeadlineMs;
    while (got < chunk.size() && port.NowMs() < deadline && !StopRequested())
      got += port.Read(chunk.data() + got, chunk.size() - got);
    // The length is tested first because the buffer is reused: after a short read its tail still
    // holds bytes of an earlier chunk.
    const bool crcOk = got == chunk.size() &&
                       Crc16(std::span(chunk.data(), kEcgChunkData)) ==
                           (chunk[kEcgChunkData] | (chunk[kEcgChunkData + 1] << 8));
    if (!crcOk || r != expected) {
      afterGood = false;
      if (StopRequested() || !Request(expected, requests)) break;
      continue;
    }
    if (expected == 0) {
      // Done only after the CRC check, since it changes bytes the CRC covers.
      std::copy(m_serial.begin(), m_serial.end(), chunk.begin() + HeaderOffset::RecorderBytes);
      // Rounded up, so a partly used last chunk is still fetched.
      totalChunks = (UsedBlocksOfChunk0(chunk.data()) + kBlocksPerChunk - 1) / kBlocksPerChunk;
    }
    Post(ReadCode::Data, expected, std::vector<std::uint8_t>(chunk.begin(), chunk.begin() + kEcgChunkData));
    m_nChunks.fetch_add(1, std::memory_order_relaxed);
    ++expected;
    // The request limit applies to each chunk, not to the whole read.
    requests = 0;
    afterGood = true;
    m_link.ResetParser();
    if (totalChunks >= 0 && expected >= totalChunks) break;
  }
  // A finished read, a stop and a give-up all arrive here, so the end message alone does not say
  // that every chunk came.
  Post(ReadCode::End);
  m_nExitCode.store(kExitCode, std::memory_order_release);
}
