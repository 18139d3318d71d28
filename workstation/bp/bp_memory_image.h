#pragma once
// The blood-pressure memory image (".adf"): the blood-pressure module's
// memory as the read wizard copied it, 512-byte blocks in the order read.
//
//   4            format byte: '5' the old layout, any other value the table
//                layout; 0xFF (erased memory) is rewritten to '8' with 'B'
//                at byte 5 on the first analysis
//   512 + 16 i   measurement entry i (at most 256 entries, before 4608):
//                +0 u32 start, seconds from the record start (FF FF FF FF
//                ends the table); +4 u32 file offset where the entry's
//                samples end (FF FF FF FF: the end of the file); +8 unused;
//                +14 s8 device error code; +15 bit 0 outside the schedule
//   4608         int16 cuff-pressure samples (1/8 mmHg) of entry 0, then of
//                the following entries; entry i's run from entry i-1's end
//   Old layout '5': u16 starts in 5-second units from 512 (FF FF ends),
//                u32 end offsets from 1024, samples from 4096.
//
// The image works over bytes the caller keeps (the document's read/write
// mapping, or a buffer in tests). Every offset read from the image is
// checked against its size, so a truncated or corrupt file gives fewer
// entries or shorter traces, never a read outside it.

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class BPMemoryImage {
 public:
  static constexpr std::size_t kTableOffset = 512;
  static constexpr std::size_t kEntrySize = 16;
  static constexpr std::size_t kSamplesOffset = 4608;
  static constexpr std::size_t kMaxEntries = (kSamplesOffset - kTableOffset) / kEntrySize;  // 256
  static constexpr std::size_t kOldSamplesOffset = 4096;
  static constexpr std::size_t kOldEndsOffset = 1024;
  static constexpr std::size_t kMaxTraceSamples = 16384;
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct Entry {
    std::uint32_t nStartSeconds = 0;
    std::int8_t nDeviceError = 0;
    bool bUnscheduled = false;
  };

  BPMemoryImage() = default;
  explicit BPMemoryImage(std::span<std::uint8_t> bytes) : m_bytes(bytes) {}

  std::size_t Size() const { return m_bytes.size(); }
  bool Empty() const { return m_bytes.empty(); }

  // Byte 4 as it stands in the image (0 when the image is shorter).
  std::uint8_t FileFormat() const { return m_bytes.size() > 4 ? m_bytes[4] : 0; }
  bool IsOldLayout() const { return FileFormat() == '5'; }
  // Rewrites an erased format byte (0xFF) to '8' and byte 5 to 'B'; returns
  // whether it wrote.
  bool FixErasedFormat();

  // Entry i of the table; nullopt at the end marker, past the last entry
  // that lies inside the image, or past the 256 entries.
  std::optional<Entry> TableEntry(std::size_t i) const;

  // Byte range [start, end) of entry i's samples, both limited to the image
  // size; empty when the end lies before the start. Old layout for '5'.
  // The samples are read from start rounded down to even.
  struct Range {
    std::size_t start = 0, end = 0;
  };
  Range TraceRange(std::size_t i) const;
  // The samples of entry i (at most 16384), decoded little-endian.
  std::vector<std::int16_t> Trace(std::size_t i) const;

  // The first table entry whose start in frames (seconds x 400) equals
  // `time`: how a measurement finds its own trace, whether the list came
  // from the table or from the stored list.
  std::optional<std::size_t> FindEntryByTime(std::int64_t time) const;

  // Entries whose samples the file does not hold as the table says (an end
  // offset past the end of the file or before the entry's start): a
  // truncated or damaged image.
  std::size_t DamagedEntries() const;

 private:
  std::uint32_t U32(std::size_t at) const;  // kNone when outside the image
  // Entry i's sample start and end offsets as the table gives them.
  std::pair<std::uint64_t, std::uint64_t> RawBounds(std::size_t i) const;
  std::uint16_t U16(std::size_t at) const;  // 0xFFFF when outside the image

  std::span<std::uint8_t> m_bytes;
};
