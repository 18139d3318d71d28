/*
 * Turns the recorder's live byte stream into a heart rate, a record file and per-column minima and
 * maxima for drawing. PutPiece stores bytes in a ring and moves only the write offset; Poll
 * decodes from the read offset. Each decoded instant passes through SampleStep, which feeds the
 * meter, the filters, the record buffer and the open column. The record gets the values as
 * decoded; filters affect only what is shown. Start must run before decoding, because it sizes the
 * columns, and Stop empties the ring before closing the file.
 */
#include "workstation/recorder/live_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/fileio.h"
#include "platform/text.h"
#include "workstation/core/record_header.h"

// ---- stream decoder ----------------------------------------------------------------

bool LiveStreamDecoder::Push(std::uint8_t byte, LiveInstant& instant) {
  if (byte == 0xAA) {
    // The count stops at 255, so a long run of 0xAA cannot wrap it to zero and lose the pending
    // escapes.
    if (m_nEscapes < 0xFF) ++m_nEscapes;
    return false;
  }
  // One escape is used per byte: AA AA 10 55 gives a frame start, then the data byte 0xAA.
  if (m_nEscapes > 0) {
    --m_nEscapes;
    if (byte == 0x10) {
      // A half-collected group is dropped here, so the next data byte is taken as b0.
      m_nPhase = 0;
      m_nChannel = 0;
      m_bSync = true;
      return false;
    }
    if (byte == 0x55) byte = 0xAA;
  }
  m_bytes[m_nPhase++] = byte;
  if (m_nPhase < 3) return false;
  m_nPhase = 0;
  // Bytes 34 CD F1 (hex) give a = 0xF34, which Sample turns into -204, and b = 0x1CD = 461.
  const int a = m_bytes[0] + 256 * (m_bytes[2] >> 4);
  const int b = m_bytes[1] + 256 * (m_bytes[2] & 0x0F);
  // Two samples can complete at most one instant.
  const bool first = Sample(a, instant);
  // Both calls stay outside the ||, whose short circuit would skip the second sample and shift the
  // channels.
  const bool second = Sample(b, instant);
  return first || second;
}

bool LiveStreamDecoder::Sample(int value, LiveInstant& instant) {
  const int v = (value & 0x800) ? value - 0x1000 : value;
  m_triple[static_cast<std::size_t>(m_nChannel)] = static_cast<std::int16_t>(v);
  if (++m_nChannel < 3) return false;
  m_nChannel = 0;
  instant = m_bSync ? m_triple : LiveInstant{};
  return true;
}

// ---- record file -------------------------------------------------------------------

KontrolEcgWriter::~KontrolEcgWriter() { Close(); }

std::vector<std::uint8_t> KontrolEcgWriter::Header(std::int64_t timeT) {
  std::vector<std::uint8_t> h(kRecordHeaderSize, 0xFF);
  h[0x200] = 2;
  // The zeros go in before the title; at most 31 title bytes are copied, so the byte at 0x23F
  // stays zero as terminator.
  std::fill(h.begin() + 0x201, h.begin() + 0x240, 0);
  RecorderClock::FromTime(timeT).Encode(h.data() + 0x210);
  const std::string title = platform::Utf8ToCp1251(kLiveRecordTitle);
  std::memcpy(h.data() + 0x220, title.data(), std::min<std::size_t>(title.size(), 0x1F));
  return h;
}

bool KontrolEcgWriter::Create(const std::filesystem::path& path, std::int64_t timeT) {
  // Closing first sends the old record's buffered instants to the old file, before m_nFill is
  // cleared.
  Close();
  m_bFailed = false;
  m_nFill = 0;
  m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (m_fd < 0) {
    m_bFailed = true;
    return false;
  }
  if (!platform::WriteAll(m_fd, Header(timeT))) {
    m_bFailed = true;
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  return true;
}

void KontrolEcgWriter::Add(const LiveInstant& instant) {
  std::copy(instant.begin(), instant.end(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_nFill * 3));
  // Flushing at 1024 keeps m_nFill below the limit on entry, so the copy above stays inside
  // m_buffer.
  if (++m_nFill == kLiveBufferInstants) Flush();
}

void KontrolEcgWriter::Flush() {
  if (m_fd >= 0 && m_nFill > 0) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(m_buffer.data()),
                                              m_nFill * 3 * sizeof(std::int16_t));
    if (!platform::WriteAll(m_fd, bytes)) {
      // A full disk ends the recording; the display goes on.
      m_bFailed = true;
      ::close(m_fd);
      m_fd = -1;
    }
  }
  // The count is cleared even without an open file; otherwise later instants would be copied past
  // the end of m_buffer.
  m_nFill = 0;
}

void KontrolEcgWriter::Close() {
  Flush();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

// ---- heart-rate meter --------------------------------------------------------------

void CQrsMeter::Process(const LiveInstant& instant) {
  constexpr int kRefractory = 100;   // 250 ms
  constexpr int kLost = 3 * 400;     // 3 s without a beat
  constexpr int kMinSlope = 40;      // 0.2 mV in 10 ms, summed
  // This slot still holds the instant from four steps ago, 10 ms back at 400 a second, until it is
  // overwritten below.
  const LiveInstant& old = m_hist[static_cast<std::size_t>(m_n & 3)];
  int slope = 0;
  for (std::size_t c = 0; c < 3; ++c) slope += std::abs(instant[c] - old[c]);
  // The first four instants have only zeros to compare with, so the signal's level would pass for
  // a slope.
  if (m_n < 4) slope = 0;
  m_hist[static_cast<std::size_t>(m_n & 3)] = instant;
  m_nPeak -= m_nPeak >> 9;
  const bool free = m_nLastBeat < 0 || m_n - m_nLastBeat > kRefractory;
  if (free && slope > kMinSlope && slope * 2 > m_nPeak) {
    if (m_nLastBeat >= 0) {
      m_rr.push_back(static_cast<int>(m_n - m_nLastBeat));
      if (m_rr.size() > 5) m_rr.erase(m_rr.begin());
      std::vector<int> sorted = m_rr;
      std::sort(sorted.begin(), sorted.end());
      // Intervals of 300, 320 and 340 instants give 60 * 400 / 320 = 75. With an even count the
      // upper middle one is taken. The refractory test keeps intervals above 100, so the divisor
      // is never zero.
      m_nRate = 60 * 400 / sorted[sorted.size() / 2];
    }
    m_nLastBeat = m_n;
  }
  m_nPeak = std::max(m_nPeak, slope);
  if (m_nLastBeat >= 0 && m_n - m_nLastBeat > kLost) {
    m_nRate = 0;
    m_rr.clear();
    // Without a last beat the next one only starts a new interval, so the pause never enters the
    // median.
    m_nLastBeat = -1;
  }
  ++m_n;
}

// ---- sweep -------------------------------------------------------------------------

void LiveSweep::Start(const std::filesystem::path& record, std::int64_t timeT, int width, int columnPeriod,
                      std::array<int, 3> filterSwitches) {
  if (!record.empty()) static_cast<void>(m_writer.Create(record, timeT));
  m_decoder.Reset();
  m_meter.Reset();
  m_nRead = m_nWrite = 0;
  m_columns.assign(static_cast<std::size_t>(std::max(width, 1)), Column{});
  // The limits start inverted so that the first sample replaces both.
  m_lo = {8000, 8000, 8000};
  m_hi = {-8000, -8000, -8000};
  m_nAcc = 0;
  m_nPeriod = std::max(columnPeriod, 1);
  m_nColumn = m_nLastDrawn = 0;
  m_bWrapped = false;
  m_nInstants = 0;
  SetFilters(filterSwitches);
}

void LiveSweep::SetFilters(std::array<int, 3> filterSwitches) {
  for (CFilterIsoMio& f : m_filters) {
    f.Reset();
    f.Setup(filterSwitches[0], filterSwitches[1], filterSwitches[2]);
  }
  // A non-zero third switch shows the unfiltered value; SampleStep still runs the filters.
  m_bShowRaw = filterSwitches[2];
}

void LiveSweep::PutPiece(std::size_t writeOffset, std::span<const std::uint8_t> piece) {
  writeOffset %= kRing;
  // The start is counted back from the end: 150 bytes ending at offset 100 start at 32718, fill
  // the last 50 places and go on from 0.
  std::size_t at = (writeOffset + kRing - piece.size() % kRing) % kRing;
  for (std::uint8_t b : piece) {
    m_ring[at] = b;
    at = (at + 1) % kRing;
  }
  m_nWrite = writeOffset;
}

bool LiveSweep::Poll() {
  const int before = m_nColumn;
  const bool wrappedBefore = m_bWrapped;
  // A quarter of the backlog and one byte more; a wrapped ring counts 128.
  const std::ptrdiff_t diff = static_cast<std::ptrdiff_t>(m_nWrite) - static_cast<std::ptrdiff_t>(m_nRead);
  // A backlog of 400 takes 101 bytes. The extra byte lets a backlog below four drain, and Stop's
  // loop relies on it to end.
  const std::size_t quarter = diff < 0 ? 128 : static_cast<std::size_t>(diff / 4);
  const std::size_t backlog = (m_nWrite + kRing - m_nRead) % kRing;
  std::size_t take = std::min(quarter + 1, backlog);
  LiveInstant instant;
  while (take-- > 0) {
    if (m_decoder.Push(m_ring[m_nRead], instant)) SampleStep(instant);
    m_nRead = (m_nRead + 1) % kRing;
  }
  return m_nColumn != before || m_bWrapped != wrappedBefore;
}

void LiveSweep::Feed(std::span<const std::uint8_t> bytes) {
  LiveInstant instant;
  for (std::uint8_t b : bytes)
    if (m_decoder.Push(b, instant)) SampleStep(instant);
}

void LiveSweep::SampleStep(const LiveInstant& instant) {
  m_meter.Process(instant);
  LiveInstant shown;
  for (std::size_t c = 0; c < 3; ++c) {
    const std::int16_t v = static_cast<std::int16_t>(m_pass[c].Process(instant[c]));
    const int filtered = m_filters[c].Process(v);
    shown[c] = static_cast<std::int16_t>(m_bShowRaw ? v : std::clamp(filtered, -32768, 32767));
  }
  m_writer.Add(instant);
  ++m_nInstants;
  for (std::size_t c = 0; c < 3; ++c) {
    m_lo[c] = std::min<int>(m_lo[c], shown[c]);
    m_hi[c] = std::max<int>(m_hi[c], shown[c]);
  }
  m_nAcc += kColumnStep;
  // With a period of 10000 the first column closes on the fifth instant (12500), keeps 2500 over,
  // and later columns close every four.
  if (m_nAcc <= m_nPeriod) return;
  m_nAcc -= m_nPeriod;
  Column& col = m_columns[static_cast<std::size_t>(m_nColumn)];
  for (std::size_t c = 0; c < 3; ++c) {
    col.lo[c] = static_cast<std::int16_t>(m_lo[c]);
    col.hi[c] = static_cast<std::int16_t>(m_hi[c]);
  }
  col.set = true;
  m_lo = {8000, 8000, 8000};
  m_hi = {-8000, -8000, -8000};
  if (++m_nColumn >= static_cast<int>(m_columns.size())) {
    m_nColumn = 0;
    m_bWrapped = true;
  }
}

void LiveSweep::Stop() {
  // The announced bytes not yet decoded belong to the recording too.
  while ((m_nWrite + kRing - m_nRead) % kRing > 0) Poll();
  m_writer.Close();
}

void LiveSweep::SetWidth(int width) {
  width = std::max(width, 1);
  if (width == static_cast<int>(m_columns.size())) return;
  if (width > static_cast<int>(m_columns.size())) {
    m_columns.resize(static_cast<std::size_t>(width));
    return;
  }
  // The current column may lie outside a narrower sweep, so it starts again at 0.
  m_columns.assign(static_cast<std::size_t>(width), Column{});
  m_nColumn = m_nLastDrawn = 0;
  m_bWrapped = false;
}
