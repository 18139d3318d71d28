/*
 * Plays both ends of a radio link in memory: an antenna that parses what is written to it, and
 * recorders that turn commands into delayed replies. Write feeds the packet parser; a finished
 * frame goes to the antenna's own command switch or, once transparent, to the connected recorder,
 * and Emit queues the answers by due time. Read hands out what is due and moves the virtual clock
 * forward when it must wait. Recorder commands need Open, connect and transparent first, in that
 * order. The antenna's mutex guards its clock, queue and connection.
 */
#include "tools/simrecorder/sim_recorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <cstring>

#include "platform/archive.h"

namespace simrecorder {

namespace {
constexpr std::uint8_t kReplyType = 'B';
constexpr std::size_t kBlock = 512;
constexpr std::size_t kChunkData = 16384;
constexpr int kLiveRate = 400;
}  // namespace

// The length goes low byte first, and the check byte is the low byte of the sum of type, command
// and length; the payload is not covered. Type 0x42, command 0x14 and two payload bytes give 0x42
// + 0x14 + 2 = 0x58.
std::vector<std::uint8_t> ReplyFrame(std::uint8_t type, std::uint8_t command, std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> f(kFrameHeaderSize + payload.size() + 1);
  f[0] = kFrameStart;
  f[1] = type;
  f[2] = command;
  f[3] = static_cast<std::uint8_t>(payload.size());
  f[4] = static_cast<std::uint8_t>(payload.size() >> 8);
  f[5] = static_cast<std::uint8_t>(f[1] + f[2] + f[3] + f[4]);
  std::copy(payload.begin(), payload.end(), f.begin() + kFrameHeaderSize);
  f.back() = kFrameEnd;
  return f;
}

SimRecorder::SimRecorder() {
  state.patientArea.fill(0xFF);
  state.modulePatient.fill(0xFF);
}

// Builds the announcing frame and the raw chunk with its CRC. A chunk that reaches or lies beyond
// the end of the image is filled up with 0xFF and still sent at full length.
std::vector<SimRecorder::Emission> SimRecorder::Chunk(int chunk, std::int64_t delayMs) {
  std::vector<std::uint8_t> data(kChunkData + 2, 0xFF);
  const std::size_t from = static_cast<std::size_t>(chunk) * kChunkData;
  if (from < state.ecgImage.size()) {
    const std::size_t n = std::min(kChunkData, state.ecgImage.size() - from);
    std::copy_n(state.ecgImage.begin() + static_cast<std::ptrdiff_t>(from), n, data.begin());
  }
  // Taken over all 16384 bytes, filling included, and sent low byte first, whereas ReadBpBlock
  // sends its CRC high byte first.
  const std::uint16_t crc = Crc16(std::span(data.data(), kChunkData));
  data[kChunkData] = static_cast<std::uint8_t>(crc);
  data[kChunkData + 1] = static_cast<std::uint8_t>(crc >> 8);
  // erase returns 1 only if the number was listed, so each fault strikes once and a repeated
  // request gets a good chunk. Only a CRC byte is damaged here; the data stays intact.
  if (faults.badCrcChunks.erase(chunk)) data[kChunkData] ^= 0x5A;
  if (faults.shortChunks.erase(chunk)) data.resize(data.size() - 100);
  int announced = chunk;
  if (faults.wrongAnnounceChunks.erase(chunk)) announced = chunk + 1;
  const std::uint8_t num[2] = {static_cast<std::uint8_t>(announced), static_cast<std::uint8_t>(announced >> 8)};
  std::vector<Emission> out;
  std::vector<std::uint8_t> frame = ReplyFrame(kReplyType, RecCmd::ReadEcgChunk, num);
  if (faults.timing == Faults::Timing::Direct) {
    frame.insert(frame.end(), data.begin(), data.end());
    out.push_back({delayMs, std::move(frame)});
  } else {
    out.push_back({delayMs, std::move(frame)});
    out.push_back({delayMs + faults.gapMs, std::move(data)});
  }
  return out;
}

// Applies a command to the state at once and returns the answer with its delay counted from now;
// an empty list means silence. The command is logged first, even if it then stays unanswered.
std::vector<SimRecorder::Emission> SimRecorder::Handle(std::uint8_t cmd, std::span<const std::uint8_t> p) {
  RecorderState& s = state;
  s.received.push_back(cmd);
  // A silenced try returns before the switch, so the command changes nothing else in the state and
  // has to be sent again to take effect.
  if (auto it = faults.silentTries.find(cmd); it != faults.silentTries.end() && it->second > 0) {
    --it->second;
    return {};
  }
  std::int64_t delay = 5;
  if (faults.lateReplyMs.count(cmd)) delay += faults.lateReplyMs.at(cmd);
  std::vector<std::uint8_t> reply;
  bool answer = true;
  const bool module = s.bpModule;
  // A payload shorter than the field leaves the old value in place, and the command is
  // acknowledged all the same; surplus bytes are ignored.
  const auto store = [&](auto& field) {
    if (p.size() >= field.size()) std::copy_n(p.begin(), field.size(), field.begin());
  };
  switch (cmd) {
    case RecCmd::SetClock: store(s.clock); break;
    case RecCmd::SetPatient: store(s.patientArea); break;
    case RecCmd::SetMonParams: store(s.params.b); break;
    case RecCmd::GetStatus: {
      reply.assign(15, 0);
      std::copy(s.startClock.begin(), s.startClock.end(), reply.begin());
      reply[7] = s.bits;
      platform::StoreU16(&reply[8], s.battery);
      reply[12] = s.stopReason;
      platform::StoreU16(&reply[13], s.duration5s);
      break;
    }
    case RecCmd::GetPatient: reply.assign(s.patientArea.begin(), s.patientArea.end()); break;
    case RecCmd::GetIdentity: {
      reply.assign(23, 0);
      platform::StoreU16(&reply[0], s.serial);
      std::memcpy(&reply[4], s.version.data(), std::min<std::size_t>(s.version.size(), 6));
      platform::StoreU16(&reply[10], s.firmwareUnits);
      reply[19] = static_cast<std::uint8_t>(s.firmwareDate[0]);
      reply[20] = static_cast<std::uint8_t>(s.firmwareDate[1]);
      platform::StoreU16(&reply[21], static_cast<std::uint16_t>(s.firmwareDate[2]));
      break;
    }
    // The memory is empty from here on, while the acknowledgement takes clearEcgMs more, 15005 ms
    // in all by default; a caller needs a timeout longer than that.
    case RecCmd::ClearEcg:
      s.bits = 1;
      s.ecgImage.clear();
      s.duration5s = 0;
      delay += faults.clearEcgMs;
      break;
    case RecCmd::Start: s.bits = 4; break;
    case RecCmd::Stop:
      s.bits &= static_cast<std::uint8_t>(~4u);
      s.stopReason = 4;
      break;
    case RecCmd::LiveOn:
    case RecCmd::LiveOnAlt: s.live = true; break;
    case RecCmd::LiveOff: s.live = false; break;
    case RecCmd::EndReading: break;
    case RecCmd::ReadEcgChunk: {
      if (p.size() < 2) return {};
      const int chunk = p[0] | (p[1] << 8);
      if (faults.silentFromChunk >= 0 && chunk >= faults.silentFromChunk) return {};
      // Chunk requests use their own delay and return early, so lateReplyMs, shortReply and
      // badFrameOnce have no effect on them; silentTries does.
      std::int64_t d = faults.timing == Faults::Timing::Gap ? faults.requestDelayMs + 400 : faults.requestDelayMs;
      std::vector<Emission> out = Chunk(chunk, d);
      // One request brings the asked chunk and each later one up to the end of the image, every
      // further chunk starting 20 ms after the last piece of the one before.
      if (faults.streamChunks) {
        const int chunks = static_cast<int>((s.ecgImage.size() + kChunkData - 1) / kChunkData);
        for (int c = chunk + 1; c < chunks; ++c) {
          d = out.back().delayMs + 20;
          for (Emission& e : Chunk(c, d)) out.push_back(std::move(e));
        }
      }
      return out;
    }
    case RecCmd::GetMonParams: reply.assign(s.params.b.begin(), s.params.b.end()); break;
    case RecCmd::BpSetMaxCuff:
      answer = module;
      if (module && p.size() >= 2) s.maxCuff = platform::LoadU16(p.data());
      break;
    case RecCmd::BpSetClock:
      answer = module;
      if (module) store(s.moduleClock);
      break;
    case RecCmd::BpSetPatient:
      answer = module;
      if (module) store(s.modulePatient);
      break;
    case RecCmd::BpProbe: answer = module; break;
    case RecCmd::BpClear:
      answer = module;
      delay += faults.clearBpMs;
      break;
    case RecCmd::BpStop: answer = module; break;
    case RecCmd::ReadBpBlock: {
      if (!module || p.size() < 2) return {};
      // High byte first, unlike the chunk number above: bytes 01 02 mean block 258.
      const int block = (p[0] << 8) | p[1];
      reply.assign(2 + kBlock + 2, 0xFF);
      reply[0] = p[0];
      reply[1] = p[1];
      const std::size_t from = static_cast<std::size_t>(block) * kBlock;
      if (from < s.bpImage.size())
        std::copy_n(s.bpImage.begin() + static_cast<std::ptrdiff_t>(from), std::min(kBlock, s.bpImage.size() - from),
                    reply.begin() + 2);
      std::uint16_t crc = Crc16(std::span(reply.data() + 2, kBlock));
      if (faults.badCrcBlocks.erase(block)) crc ^= 0x1234;
      reply[514] = static_cast<std::uint8_t>(crc >> 8);
      reply[515] = static_cast<std::uint8_t>(crc);
      break;
    }
    default:
      answer = false;
      break;
  }
  if (!answer) return {};
  // Cut before framing, so the frame itself is well formed and merely carries too few bytes.
  if (faults.shortReply.count(cmd))
    reply.resize(std::min(reply.size(), static_cast<std::size_t>(faults.shortReply.at(cmd))));
  std::vector<std::uint8_t> frame = ReplyFrame(kReplyType, cmd, reply);
  if (faults.badFrameOnce.erase(cmd)) frame[5] ^= 0xFF;
  return {{delay, std::move(frame)}};
}

std::int16_t SimRecorder::LiveSample(std::int64_t instant, int channel) const {
  const std::vector<std::int16_t>& sig = state.liveSignal;
  if (!sig.empty()) {
    const std::int64_t n = static_cast<std::int64_t>(sig.size() / 3);
    return sig[static_cast<std::size_t>((instant % n) * 3 + channel)];
  }
  // 75 beats a minute: a narrow QRS and a broad T wave on each lead.
  static constexpr double kQrs[3] = {260, 420, 160}, kT[3] = {50, 80, 30};
  // 320 instants at 400 a second are 0.8 s, one beat. The two bell curves peak at instants 100 and
  // 190, with widths of 5 and 22 instants.
  const double t = static_cast<double>(instant % 320);
  const double q = (t - 100) / 5, w = (t - 190) / 22;
  return static_cast<std::int16_t>(std::lround(kQrs[channel] * std::exp(-q * q / 2) + kT[channel] * std::exp(-w * w / 2)));
}

// Packs whole pairs of instants. An odd start is rounded down and an unpaired last instant is left
// out, so callers should pass even bounds, as GenerateLive does.
std::vector<std::uint8_t> SimRecorder::LiveBytes(std::int64_t from, std::int64_t to) {
  std::vector<std::uint8_t> out;
  // 0xAA introduces a marker, so a data byte of that value is followed by 0x55; the pair AA 10 can
  // then only be the mark put before each whole second.
  const auto data = [&](std::uint8_t b) {
    if (b == 0xAA) {
      out.push_back(0xAA);
      out.push_back(0x55);
    } else {
      out.push_back(b);
    }
  };
  // Two instants (six samples, three triples) at a time.
  for (std::int64_t i = from & ~std::int64_t(1); i + 1 < to; i += 2) {
    if (i % kLiveRate == 0) {
      out.push_back(0xAA);
      out.push_back(0x10);
    }
    std::int32_t v[6];
    for (int j = 0; j < 6; ++j) v[j] = LiveSample(i + j / 3, j % 3);
    for (int j = 0; j < 6; j += 2) {
      // Two 12-bit samples share three bytes: 0x123 and 0x456 become 23 56 14, the last byte
      // holding both top nibbles.
      const std::uint32_t a = static_cast<std::uint32_t>(v[j]) & 0xFFF, b = static_cast<std::uint32_t>(v[j + 1]) & 0xFFF;
      data(static_cast<std::uint8_t>(a));
      data(static_cast<std::uint8_t>(b));
      data(static_cast<std::uint8_t>(((a >> 8) << 4) | (b >> 8)));
    }
  }
  return out;
}

// ---- antenna ----------------------------------------------------------------------

SimAntenna::SimAntenna(std::string serial) : m_serial(std::move(serial)) {}
SimAntenna::~SimAntenna() = default;

void SimAntenna::AddRecorder(SimRecorder* recorder) {
  std::lock_guard lock(m_mutex);
  m_recorders.push_back(recorder);
}

bool SimAntenna::Transparent() const {
  std::lock_guard lock(m_mutex);
  return !m_commandMode && m_connected;
}

int SimAntenna::OpenCount() const {
  std::lock_guard lock(m_mutex);
  return m_openCount;
}

std::vector<std::string> SimAntenna::ListSerials() {
  std::lock_guard lock(m_mutex);
  if (!m_present) return {};
  std::vector<std::string> s = m_other;
  s.push_back(m_serial);
  return s;
}

bool SimAntenna::Open(const std::string& serial) {
  std::lock_guard lock(m_mutex);
  if (!m_present || serial != m_serial) return false;
  m_open = true;
  m_commandMode = true;
  m_connected = nullptr;
  m_out.clear();
  ResetParser(m_rx);
  ++m_openCount;
  return true;
}

void SimAntenna::Close() {
  std::lock_guard lock(m_mutex);
  m_open = false;
  m_connected = nullptr;
  m_commandMode = true;
  m_out.clear();
}

bool SimAntenna::IsOpen() const {
  std::lock_guard lock(m_mutex);
  return m_open;
}

bool SimAntenna::SetBaudRate(int baud) {
  std::lock_guard lock(m_mutex);
  m_baud = baud;
  return m_open;
}

// IsOpen takes the mutex itself; locking it here as well would deadlock, since std::mutex is not
// recursive.
bool SimAntenna::SetLine8N1(bool) { return IsOpen(); }

void SimAntenna::SetTimeouts(int readMs, int) {
  std::lock_guard lock(m_mutex);
  m_readMs = readMs;
}

int SimAntenna::ReadTimeout() const {
  std::lock_guard lock(m_mutex);
  return m_readMs;
}

// Runs with the mutex held by the caller, as do Find, HandleFrame and GenerateLive. upper_bound
// places a segment behind those due at the same time, which keeps replies in the order they were
// made.
void SimAntenna::Emit(std::int64_t delayMs, std::vector<std::uint8_t> bytes) {
  Segment s;
  s.at = m_now + delayMs;
  s.bytes = std::move(bytes);
  const auto pos = std::upper_bound(m_out.begin(), m_out.end(), s.at,
                                    [](std::int64_t at, const Segment& x) { return at < x.at; });
  m_out.insert(pos, std::move(s));
}

SimRecorder* SimAntenna::Find(std::span<const std::uint8_t> address) {
  for (SimRecorder* r : m_recorders)
    if (r->state.inReach && std::equal(address.begin(), address.end(), r->state.address.begin())) return r;
  return nullptr;
}

void SimAntenna::HandleFrame() {
  const std::uint8_t cmd = m_rx.Command();
  const std::span<const std::uint8_t> p = m_rx.Payload();
  if (!m_commandMode) {
    if (!m_connected) return;
    // Compared before and after, so only the change from off to on starts the live clock; a
    // repeated LiveOn does not set the stream back.
    const bool wasLive = m_connected->state.live;
    for (SimRecorder::Emission& e : m_connected->Handle(cmd, p)) Emit(e.delayMs, std::move(e.bytes));
    if (!wasLive && m_connected->state.live) {
      m_liveStartMs = m_now + 10;
      m_liveInstants = 0;
    }
    return;
  }
  const std::uint8_t ok[1] = {0};
  switch (cmd) {
    // Recorders in reach answer 1500 ms apart and the closing frame follows 1500 ms later: two
    // recorders give 1500, 3000 and 4500.
    case 0x00: {  // inquiry
      std::int64_t t = 0;
      for (SimRecorder* r : m_recorders) {
        if (!r->state.inReach) continue;
        t += 1500;
        Emit(t, ReplyFrame('i', 0x00, r->state.address));
      }
      Emit(t + 1500, ReplyFrame('C', 0x00, ok));
      break;
    }
    case 0x02: {  // name request
      if (p.size() < 6) break;
      SimRecorder* r = Find(p.first(6));
      if (!r) break;
      std::vector<std::uint8_t> a = {0};
      a.insert(a.end(), r->state.address.begin(), r->state.address.end());
      a.push_back(static_cast<std::uint8_t>(r->state.name.size()));
      a.insert(a.end(), r->state.name.begin(), r->state.name.end());
      Emit(300, ReplyFrame('C', 0x02, a));
      break;
    }
    // The first payload byte is skipped and the address follows. The second of the three replies
    // carries the outcome, 0 for found and 3 for not found; a failed attempt also drops the former
    // connection, as r is then null.
    case 0x0A: {  // connect
      SimRecorder* r = p.size() >= 7 ? Find(p.subspan(1, 6)) : nullptr;
      const std::uint8_t status[1] = {static_cast<std::uint8_t>(r ? 0 : 3)};
      Emit(50, ReplyFrame('C', 0x0A, ok));
      Emit(400, ReplyFrame('C', 0x0A, status));
      Emit(450, ReplyFrame('C', 0x0A, ok));
      m_connected = r;
      break;
    }
    case 0x11: {  // transparent
      const std::uint8_t code[1] = {static_cast<std::uint8_t>(m_connected ? 0 : 1)};
      Emit(20, ReplyFrame('C', 0x11, code));
      if (m_connected) m_commandMode = false;
      break;
    }
    case 0x0D:  // disconnect
      Emit(20, ReplyFrame('C', 0x0D, ok));
      Emit(60, ReplyFrame('C', 0x0D, ok));
      if (m_connected) m_connected->state.live = false;
      m_connected = nullptr;
      break;
    default:
      break;
  }
}

std::size_t SimAntenna::Write(const std::uint8_t* bytes, std::size_t n) {
  std::lock_guard lock(m_mutex);
  if (!m_open) return 0;
  for (std::size_t i = 0; i < n; ++i) {
    // While the rate is 300, nothing reaches the parser. The break changes only the mode and the
    // connection stays, so a new transparent command can resume it.
    if (m_baud == 300) {
      // At 300 baud a zero byte is the break: back to command mode.
      if (bytes[i] == 0x00) m_commandMode = true;
      continue;
    }
    if (ParsePacket(bytes[i], m_rx)) HandleFrame();
  }
  return n;
}

void SimAntenna::GenerateLive() {
  if (!m_connected || !m_connected->state.live || m_now < m_liveStartMs) return;
  // Counted from the start of the stream rather than from the last call, so rounding does not add
  // up: 12 ms give 4.8, of which four instants are sent, and at 15 ms two more follow.
  const std::int64_t upTo = (m_now - m_liveStartMs) * kLiveRate / 1000;
  if (upTo - m_liveInstants < 2) return;
  const std::int64_t to = m_liveInstants + ((upTo - m_liveInstants) & ~std::int64_t(1));
  Segment s;
  s.at = m_now;
  s.bytes = m_connected->LiveBytes(m_liveInstants, to);
  m_liveInstants = to;
  m_out.push_back(std::move(s));
}

void SimAntenna::SetRealTimeLive(bool on) {
  std::lock_guard lock(m_mutex);
  m_realTimeLive = on;
}

// Returns when n bytes are there or the virtual clock reaches the deadline, whichever comes first,
// so the result may be short or 0. Each round delivers what is due, then moves the clock to the
// next event.
std::size_t SimAntenna::Read(std::uint8_t* buffer, std::size_t n) {
  std::unique_lock lock(m_mutex);
  if (!m_open) return 0;
  const std::int64_t deadline = m_now + m_readMs;
  std::size_t got = 0;
  for (;;) {
    GenerateLive();
    while (got < n && !m_out.empty() && m_out.front().at <= m_now) {
      Segment& s = m_out.front();
      const std::size_t take = std::min(n - got, s.bytes.size() - s.pos);
      std::memcpy(buffer + got, s.bytes.data() + s.pos, take);
      got += take;
      s.pos += take;
      if (s.pos == s.bytes.size()) m_out.pop_front();
    }
    if (got == n) return got;
    // An empty queue puts next past the deadline, which leads to the timeout below. While live, a
    // step is at most 5 ms, time for two new instants.
    std::int64_t next = m_out.empty() ? deadline + 1 : m_out.front().at;
    if (m_connected && m_connected->state.live) next = std::min(next, m_now + 5);
    const std::int64_t to = std::min(std::max(next, m_now), deadline);
    if (m_realTimeLive && m_connected && m_connected->state.live && to > m_now) {
      // The mutex is released for the sleep so that other threads can write or query meanwhile;
      // the next round looks at the state afresh.
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(to - m_now));
      lock.lock();
    }
    if (next > deadline) {
      m_now = deadline;
      return got;
    }
    m_now = std::max(next, m_now);
  }
}

void SimAntenna::Purge() {
  std::lock_guard lock(m_mutex);
  // What has arrived is dropped; what the other side has not sent yet
  // still comes.
  while (!m_out.empty() && m_out.front().at <= m_now) m_out.pop_front();
}

std::int64_t SimAntenna::NowMs() {
  std::lock_guard lock(m_mutex);
  return m_now;
}

// Takes no real time, even when the live stream runs in real time. Replies that fall due meanwhile
// wait for the next Read, where GenerateLive also makes up the live samples of the pause in one
// piece.
void SimAntenna::SleepMs(int ms) {
  std::lock_guard lock(m_mutex);
  m_now += ms;
}

}  // namespace simrecorder
