/*
 * Builds the record file: header bytes are prepared in memory while samples are scaled and
 * buffered to a temporary file. The order of calls is Create, Configure, then Samples and Gap in
 * time order, then Commit. The header may be changed through Header() until Commit, which writes
 * it over the 0xFF placeholder.
 */
#include "recconv/record_file_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/archive.h"

namespace {

constexpr std::size_t kDeviceTextOffset = 64;
constexpr std::size_t kDeviceNumberOffset = 96;
constexpr std::size_t kDeviceNumberOffset2 = 576;
constexpr std::size_t kDeviceTextOffset2 = 592;
constexpr std::size_t kTextFieldSize = 12;
constexpr std::size_t kEventAreaEnd = 0x3C00;
constexpr std::size_t kBufferBytes = 1 << 16;

// Copies at most 11 bytes into the zeroed field, so the last byte stays NUL.
void PutText(std::uint8_t* field, const std::string& bytes) {
  std::memset(field, 0, kTextFieldSize);
  std::memcpy(field, bytes.data(), std::min(bytes.size(), kTextFieldSize - 1));
}

}  // namespace

void FillRecordHeader(std::span<std::uint8_t> h, const MonitorHeader& monitor,
                      const PatientRecord& patient) {
  char number[kTextFieldSize];
  // The largest u32 has 10 digits, so it fits with its NUL.
  std::snprintf(number, sizeof number, "%u", unsigned(monitor.DeviceNumber()));
  const std::string text = monitor.DeviceTextBytes();
  h[0] = 0xFF;
  PutText(&h[kDeviceTextOffset], text);
  PutText(&h[kDeviceNumberOffset], number);
  h[HeaderOffset::Mark1] = kLayoutMarkRecorder;
  h[HeaderOffset::Mark2] = kLayoutMarkP;
  PutText(&h[kDeviceNumberOffset2], number);
  PutText(&h[kDeviceTextOffset2], text);
  patient.Encode(&h[HeaderOffset::PatientP]);
}

void FillRecordEvents(std::span<std::uint8_t> h, const std::vector<std::uint32_t>& events) {
  std::fill(&h[HeaderOffset::EventsPresent], &h[kEventAreaEnd], std::uint8_t{0xFF});
  h[HeaderOffset::EventsPresent] = kEntryMark;
  h[HeaderOffset::EventsPresent + 1] = 0;
  // Events beyond the table's capacity are dropped, and the stored length counts only those kept:
  // three events give 3 * 5 = 15.
  const std::size_t count = std::min(events.size(), kMaxEventEntries);
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t* e = &h[HeaderOffset::Events5 + i * kEventEntrySize];
    e[0] = kEntryMark;
    e[1] = kEventKindPatient;
    platform::StoreU24(e + 2, events[i]);
  }
  platform::StoreU16(&h[HeaderOffset::Events5Length], std::uint16_t(count * kEventEntrySize));
}

std::int16_t RecordSample(std::int16_t v, std::uint16_t gain) {
  // The product fits int32 even at -32768 * 65535. Division truncates toward zero but the shift
  // rounds down: at gain 20480, 100 gives 6 and -100 gives -7.
  const std::int32_t s = std::int32_t(v) * std::int32_t(gain) / 20480;
  return std::int16_t(s >> 4);
}

// m_file takes m_target, not target, which has already been moved from; this relies on m_target
// being declared first.
RecordFileWriter::RecordFileWriter(std::filesystem::path target)
    : m_target(std::move(target)), m_file(m_target), m_header(kRecordHeaderSize, 0xFF) {
  m_buffer.reserve(kBufferBytes + kMaxSamplesPerBlock * kFrameBytes);
}

bool RecordFileWriter::Create(std::error_code* ec) {
  return m_file.Open(ec) && m_file.Write(std::span<const std::uint8_t>(m_header), ec);
}

void RecordFileWriter::Configure(std::uint16_t gain, std::array<bool, 3> channelOn) {
  m_gain = gain;
  m_on = channelOn;
}

bool RecordFileWriter::Samples(const std::int16_t* frames, int n) {
  const std::size_t at = m_buffer.size();
  m_buffer.resize(at + std::size_t(n) * kFrameBytes);
  // Taken after the resize, which may move the buffer. A channel switched off still fills its slot
  // with 0, keeping frames aligned.
  std::uint8_t* out = m_buffer.data() + at;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c, out += 2)
      platform::StoreI16(out, m_on[std::size_t(c)] ? RecordSample(frames[3 * i + c], m_gain) : 0);
  return m_buffer.size() < kBufferBytes || Flush();
}

bool RecordFileWriter::Gap(std::uint32_t n) {
  // 64 bits, since n * 6 can pass the u32 range. Zeros go out in buffer-sized pieces: 20000 frames
  // on an empty buffer flush 65536 bytes and leave 54464 pending.
  std::uint64_t left = std::uint64_t(n) * kFrameBytes;
  while (left > 0) {
    const std::size_t room = kBufferBytes - std::min(kBufferBytes, m_buffer.size());
    const std::size_t now = std::size_t(std::min<std::uint64_t>(left, room));
    m_buffer.resize(m_buffer.size() + now, 0);
    left -= now;
    if (m_buffer.size() >= kBufferBytes && !Flush()) return false;
  }
  return true;
}

bool RecordFileWriter::Flush() {
  // A write error is permanent: its samples are lost, so no later Commit may succeed.
  if (m_failed) return false;
  if (!m_buffer.empty() && !m_file.Write(std::span<const std::uint8_t>(m_buffer))) m_failed = true;
  m_buffer.clear();
  return !m_failed;
}

bool RecordFileWriter::Commit(std::error_code* ec) {
  if (!Flush()) return false;
  return platform::WriteAll(m_file.Fd(), m_header, 0, ec) && m_file.Commit(ec);
}
