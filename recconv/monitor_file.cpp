/*
 * Reads little-endian fields at fixed offsets of the device header and turns raw ECG and BP bytes
 * into samples and measurements. EcgLayoutFor picks a layout from block type, sample width and
 * channel count; DecodeEcgSamples and EcgBlockActivity then follow it, so a block must be decoded
 * with the layout chosen for its own type. The functions take bare pointers, so callers must pass
 * whole blocks and entries.
 */
#include "recconv/monitor_file.h"

#include <algorithm>

#include "platform/archive.h"

std::uint16_t MonitorHeader::MonitoringId() const { return platform::LoadU16(&bytes[8]); }

std::string MonitorHeader::DeviceTextBytes() const {
  const auto* begin = &bytes[10];
  const auto* end = std::find(begin, begin + 11, std::uint8_t{0});
  return std::string(reinterpret_cast<const char*>(begin), std::size_t(end - begin));
}

std::uint32_t MonitorHeader::DeviceNumber() const { return platform::LoadU32(&bytes[18]); }
std::uint16_t MonitorHeader::Gain() const { return platform::LoadU16(&bytes[39]); }

std::optional<EcgBlockLayout> EcgLayoutFor(std::uint8_t type, bool samples16, int cardChannels) {
  using A = EcgBlockLayout::Activity;
  EcgBlockLayout l;
  if (!samples16) {
    if (type != kEcgBlockType45 && type != kEcgBlockType58) return std::nullopt;
    // 453 frames of 4.5 bytes from offset 8 end within byte 2046, which leaves byte 2047 free for
    // the activity of type 0x58.
    l.n = 453;
    l.packed12 = true;
    l.activity = type == kEcgBlockType58 ? A::U8At2047 : A::None;
    return l;
  }
  // Each n keeps the samples clear of the activity field: 1017 * 2 + 8 and 339 * 6 + 8 both end at
  // 2042. Type 0x45 has no activity, so its 340 * 6 + 8 = 2048 bytes fill the block.
  switch (type) {
    case kEcgBlockType1:
      l.activity = A::U16At2042;
      if (cardChannels == 1) {
        l.n = 1017, l.storedChannels = 1;
      } else if (cardChannels == 2) {
        l.n = 508, l.storedChannels = 2, l.synthesizeThird = true;
      } else {
        l.n = 339;
      }
      return l;
    case kEcgBlockType32:
      l.n = 509, l.storedChannels = 2, l.synthesizeThird = true, l.activity = A::U8At2047;
      return l;
    case kEcgBlockType58:
      l.n = 339, l.activity = A::U8At2047;
      return l;
    case kEcgBlockType45:
      l.n = 340;
      return l;
    default:
      return std::nullopt;
  }
}

void UnpackSamples12(const std::uint8_t* area, int i, std::int16_t out[3]) {
  // Three 12-bit values take 4.5 bytes, so neighbouring frames share a byte: frame 0 ends in the
  // low nibble of byte 4, and frame 1 starts at 9 / 2 = 4 with the high nibble.
  const std::uint8_t* b = area + (9 * i) / 2;
  unsigned c1, c2, c3;
  if (i % 2 == 0) {
    c1 = b[0] + (b[1] & 0x0Fu) * 256;
    c2 = (b[1] >> 4) + b[2] * 16u;
    c3 = b[3] + (b[4] & 0x0Fu) * 256;
  } else {
    c1 = (b[0] >> 4) + b[1] * 16u;
    c2 = b[2] + (b[3] & 0x0Fu) * 256;
    c3 = (b[3] >> 4) + b[4] * 16u;
  }
  // The shift moves the 12-bit sign into bit 15: 0x800 becomes -32768 and 0xFFF becomes -16.
  out[0] = std::int16_t(std::uint16_t(c1 << 4));
  out[1] = std::int16_t(std::uint16_t(c2 << 4));
  out[2] = std::int16_t(std::uint16_t(c3 << 4));
}

void DecodeEcgSamples(const std::uint8_t* block, const EcgBlockLayout& layout, std::int16_t* out) {
  const std::uint8_t* area = block + kEcgSampleAreaOffset;
  if (layout.packed12) {
    for (int i = 0; i < layout.n; ++i) UnpackSamples12(area, i, out + 3 * i);
    return;
  }
  const int k = layout.storedChannels;
  for (int i = 0; i < layout.n; ++i) {
    for (int c = 0; c < 3; ++c)
      out[3 * i + c] = c < k ? platform::LoadI16(area + 2 * (k * i + c)) : std::int16_t{0};
  }
}

std::optional<std::uint8_t> EcgBlockActivity(const std::uint8_t* block, const EcgBlockLayout& layout) {
  switch (layout.activity) {
    case EcgBlockLayout::Activity::U16At2042:
      return std::uint8_t(std::min<unsigned>(platform::LoadU16(block + 2042), 255));
    case EcgBlockLayout::Activity::U8At2047:
      return block[2047];
    case EcgBlockLayout::Activity::None:
      break;
  }
  return std::nullopt;
}

S_AD BpEntryToMeasurement(const std::uint8_t* e, std::uint32_t startCounter) {
  S_AD m;  // zeroed, empty comment
  const std::uint32_t counter = platform::LoadU32(e);
  const std::int32_t pulse = platform::LoadU16(e + 4);
  const std::int32_t sys = platform::LoadU16(e + 6);
  const std::int32_t dia = platform::LoadU16(e + 8);
  const std::int32_t error = platform::LoadU16(e + 10);
  const std::uint16_t status = platform::LoadU16(e + 12);
  // The unsigned difference wraps, so an entry before the start comes out negative: 900 - 1000
  // gives -100.
  m.nTime = std::int32_t(counter - startCounter);
  m.nSys = sys;
  m.nDia = dia;
  m.nPulsePressure = sys - dia;
  // Integer division truncates: 120 over 80 gives 80 + 40 / 3 = 93.
  m.nMean = dia + (sys - dia) / 3;
  m.nPulse = pulse;
  // Both are u16 from the file: their product can pass the int range.
  m.nProduct = std::int32_t(std::int64_t(sys) * pulse / 100);
  m.nError = error;
  m.nFlags = error != 0 ? S_AD::kFlagExcluded : 0;
  if ((status & 3) == 0) m.nFlags |= S_AD::kFlagUnscheduled;
  if (status & 4) m.nFlags |= S_AD::kFlagMotion;
  return m;
}
