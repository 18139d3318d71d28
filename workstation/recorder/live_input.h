#pragma once
// The live ECG check without its window: the stream decoder, the record
// file "KontrolECG.tmp", the live heart-rate meter and the sweep model the
// live view draws.
//
// Stream (after command 16): 0xAA is an escape byte and adds one pending
// escape; a byte other than 0xAA while an escape is pending uses one up:
// 0x10 is a frame start (byte phase and channel back to 0, synchronised),
// 0x55 the data byte 0xAA, anything else that data byte. Data bytes come
// in threes b0 b1 b2 holding two 12-bit two's-complement samples,
// A = b0 + 256 (b2 >> 4) and B = b1 + 256 (b2 & 0x0F), given to channel
// 1, 2, 3 in turn; three channels make one instant (400 a second). Until
// the first frame start, instants are passed on as zeros.
//
// KontrolECG.tmp is a record: 31 header blocks of 0xFF except 0x200 = 2,
// 0x201..0x23F = 0 holding the start clock at 0x210 and the title
// "Контроль ЭКГ" at 0x220; then three int16 per instant as decoded.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "workstation/analysis/display_filters.h"

inline constexpr char kLiveRecordFile[] = "KontrolECG.tmp";
inline constexpr char kLiveRecordTitle[] = "Контроль ЭКГ";
inline constexpr std::size_t kLiveBufferInstants = 1024;

using LiveInstant = std::array<std::int16_t, 3>;

class LiveStreamDecoder {
 public:
  void Reset() { *this = LiveStreamDecoder(); }
  // One byte of the stream; true when it completed an instant (`instant`).
  bool Push(std::uint8_t byte, LiveInstant& instant);
  bool Synchronised() const { return m_bSync; }

 private:
  bool Sample(int value, LiveInstant& instant);

  std::uint8_t m_nEscapes = 0;
  std::uint8_t m_nPhase = 0;
  int m_nChannel = 0;
  bool m_bSync = false;
  std::array<std::uint8_t, 3> m_bytes{};
  LiveInstant m_triple{};
};

// The record file of the check. A file that cannot be created (or a write
// that fails) leaves the writer inert: the display goes on without it.
class KontrolEcgWriter {
 public:
  KontrolEcgWriter() = default;
  ~KontrolEcgWriter();
  KontrolEcgWriter(const KontrolEcgWriter&) = delete;
  KontrolEcgWriter& operator=(const KontrolEcgWriter&) = delete;

  // The 15872-byte header of a check started at `timeT` (local time).
  static std::vector<std::uint8_t> Header(std::int64_t timeT);
  // Creates (or truncates) `path` and writes the header; false when not.
  bool Create(const std::filesystem::path& path, std::int64_t timeT);
  // Buffers one instant; every 1024 instants go to the file.
  void Add(const LiveInstant& instant);
  // Writes the buffered instants and closes the file.
  void Close();
  bool Open() const { return m_fd >= 0; }
  bool Failed() const { return m_bFailed; }
  std::size_t Buffered() const { return m_nFill; }

 private:
  void Flush();
  int m_fd = -1;
  bool m_bFailed = false;
  std::array<std::int16_t, kLiveBufferInstants * 3> m_buffer{};
  std::size_t m_nFill = 0;
};

// The live heart rate: beats are found on the summed slope of the three
// leads against half its decaying peak, 250 ms apart at least; the rate is
// the median of the last five R-R intervals, 0 until two beats came and
// again after 3 s without a beat.
class CQrsMeter {
 public:
  void Process(const LiveInstant& instant);
  int Rate() const { return m_nRate; }
  void Reset() { *this = CQrsMeter(); }

 private:
  std::array<LiveInstant, 4> m_hist{};
  std::int64_t m_n = 0;
  std::int64_t m_nLastBeat = -1;
  int m_nPeak = 0;
  std::vector<int> m_rr;
  int m_nRate = 0;
};

// The sweep of the live view: the ring the stream thread fills, the
// decoding of it in ticks, the record file, the meter and per pixel column
// the minimum and maximum of each channel's displayed value.
class LiveSweep {
 public:
  static constexpr std::size_t kRing = 32768;
  static constexpr int kColumnStep = 2500;

  struct Column {
    std::array<std::int16_t, 3> lo{}, hi{};
    bool set = false;
  };

  // A new check: the record file (when `record` is not empty), the sweep
  // of `width` columns, one column per `columnPeriod` / 2500 instants, and
  // the display filters set from the three switches.
  void Start(const std::filesystem::path& record, std::int64_t timeT, int width, int columnPeriod,
             std::array<int, 3> filterSwitches);
  // A piece of the stream that ends at `writeOffset` of the ring.
  void PutPiece(std::size_t writeOffset, std::span<const std::uint8_t> piece);
  // One poll tick: decodes about a quarter of the backlog (at most up to
  // the last write offset). Returns whether the sweep moved.
  bool Poll();
  // Decodes bytes directly (tests, and the rest of the ring at the end).
  void Feed(std::span<const std::uint8_t> bytes);
  // Writes the buffered instants and closes the record file.
  void Stop();
  // The document's display-filter switches changed: each channel's filter
  // starts again with them.
  void SetFilters(std::array<int, 3> filterSwitches);
  // A width change: a wider sweep keeps its place, a narrower one restarts.
  void SetWidth(int width);

  const std::vector<Column>& Columns() const { return m_columns; }
  int Current() const { return m_nColumn; }
  int LastDrawn() const { return m_nLastDrawn; }
  void MarkDrawn() { m_nLastDrawn = m_nColumn; }
  bool Wrapped() const { return m_bWrapped; }
  int Rate() const { return m_meter.Rate(); }
  std::int64_t Instants() const { return m_nInstants; }
  std::size_t ReadPosition() const { return m_nRead; }
  const KontrolEcgWriter& Writer() const { return m_writer; }

 private:
  void SampleStep(const LiveInstant& instant);

  std::vector<std::uint8_t> m_ring = std::vector<std::uint8_t>(kRing);
  std::size_t m_nRead = 0, m_nWrite = 0;
  LiveStreamDecoder m_decoder;
  KontrolEcgWriter m_writer;
  CQrsMeter m_meter;
  std::array<CFilterIsoMio, 3> m_filters;
  std::array<CFilterNone, 3> m_pass;
  int m_bShowRaw = 0;
  std::vector<Column> m_columns;
  std::array<int, 3> m_lo{8000, 8000, 8000}, m_hi{-8000, -8000, -8000};
  int m_nAcc = 0, m_nPeriod = 2500;
  int m_nColumn = 0, m_nLastDrawn = 0;
  bool m_bWrapped = false;
  std::int64_t m_nInstants = 0;
};
