/*
 * Decodes the table and samples of the memory image on demand, choosing the layout from the format
 * byte at each call. RawBounds gives the offsets as stored; TraceRange clamps them to the image
 * for Trace, while DamagedEntries judges the unclamped ones.
 */
#include "workstation/bp/bp_memory_image.h"

#include <algorithm>

#include "platform/archive.h"
#include "workstation/core/units.h"

std::uint32_t BPMemoryImage::U32(std::size_t at) const {
  // The first test keeps the subtraction from wrapping, and subtracting instead of adding to `at`
  // keeps a huge offset from passing.
  if (at > m_bytes.size() || m_bytes.size() - at < 4) return kNone;
  return platform::LoadU32(m_bytes.data() + at);
}

std::uint16_t BPMemoryImage::U16(std::size_t at) const {
  if (at > m_bytes.size() || m_bytes.size() - at < 2) return 0xFFFF;
  return platform::LoadU16(m_bytes.data() + at);
}

bool BPMemoryImage::FixErasedFormat() {
  if (m_bytes.size() < 6 || m_bytes[4] != 0xFF) return false;
  m_bytes[4] = '8';
  m_bytes[5] = 'B';
  return true;
}

std::optional<BPMemoryImage::Entry> BPMemoryImage::TableEntry(std::size_t i) const {
  if (IsOldLayout()) {
    // One 16-bit start in 5-second units per entry, between 512 and 1024.
    const std::size_t at = kTableOffset + 2 * i;
    // The last start is i = 255 at 512 + 510 = 1022; the next position already holds an end
    // offset.
    if (at + 2 > kOldEndsOffset || at + 2 > m_bytes.size()) return std::nullopt;
    const std::uint16_t w = U16(at);
    if (w == 0xFFFF) return std::nullopt;
    return Entry{std::uint32_t(w) * 5, 0, false};
  }
  if (i >= kMaxEntries) return std::nullopt;
  const std::size_t at = kTableOffset + kEntrySize * i;
  if (at + kEntrySize > m_bytes.size()) return std::nullopt;
  const std::uint32_t start = U32(at);
  if (start == kNone) return std::nullopt;
  return Entry{start, std::int8_t(m_bytes[at + 14]), (m_bytes[at + 15] & 0x01) != 0};
}

std::pair<std::uint64_t, std::uint64_t> BPMemoryImage::RawBounds(std::size_t i) const {
  if (IsOldLayout())
    return {i == 0 ? kOldSamplesOffset : U32(kOldEndsOffset + 4 * (i - 1)), U32(kOldEndsOffset + 4 * i)};
  return {i == 0 ? kSamplesOffset : U32(kTableOffset + kEntrySize * (i - 1) + 4), U32(kTableOffset + kEntrySize * i + 4)};
}

BPMemoryImage::Range BPMemoryImage::TraceRange(std::size_t i) const {
  const std::size_t size = m_bytes.size();
  auto [start, end] = RawBounds(i);
  // Only an open end means the end of the file. A start of kNone is cut to the size below, so the
  // entry after an open-ended one has an empty range.
  if (end == kNone) end = size;
  start = std::min<std::uint64_t>(start, size);
  end = std::min<std::uint64_t>(end, size);
  if (end < start) end = start;
  return Range{std::size_t(start), std::size_t(end)};
}

std::vector<std::int16_t> BPMemoryImage::Trace(std::size_t i) const {
  const Range r = TraceRange(i);
  // Counted from the unrounded range, so rounding the start down cannot move a read past the end:
  // 4609 to 4614 gives 2 samples, read from 4608 up to 4612.
  const std::size_t count = std::min((r.end - r.start) / 2, kMaxTraceSamples);
  const std::size_t at = r.start & ~std::size_t(1);  // samples start on an even offset
  std::vector<std::int16_t> samples(count);
  for (std::size_t k = 0; k < count; ++k) samples[k] = platform::LoadI16(m_bytes.data() + at + 2 * k);
  return samples;
}

std::size_t BPMemoryImage::DamagedEntries() const {
  std::size_t damaged = 0;
  for (std::size_t i = 0; TableEntry(i); ++i) {
    auto [start, end] = RawBounds(i);
    // After an open-ended entry the next one starts at the file's end, so a smaller end offset
    // counts as damage.
    if (start == kNone) start = m_bytes.size();
    if (end == kNone) continue;
    if (end > m_bytes.size() || end < start) ++damaged;
  }
  return damaged;
}

std::optional<std::size_t> BPMemoryImage::FindEntryByTime(std::int64_t time) const {
  for (std::size_t i = 0;; ++i) {
    const auto entry = TableEntry(i);
    if (!entry) return std::nullopt;
    if (std::int64_t(entry->nStartSeconds) * kSampleRate == time) return i;
  }
}
