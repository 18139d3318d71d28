#pragma once
// CRateStat: the heart-rate figures of the rate summary. The summary
// (CQuorvelDoc::CalcRateSummary) resets it, sets the night period, the
// first hour boundary and the window length, feeds it every beat of the
// list in order and finally closes the last hour (FinishHour); it then
// turns the extreme window sums into rates.
//
// What it collects:
//   - per hour of the record (at most 48; hours count from m_nHourEnd, one
//     hour = 1440000 frames): beats, R-R sum, mean rate and the fastest and
//     slowest window of m_nWindow beats as rates;
//   - the record's, the day's and the night's R-R sums and beat counts;
//   - the smallest and largest N-N (R-R of a beat that follows a beat of
//     steady rhythm, its ratio R-R / next R-R strictly between 0.9 and 1.1)
//     and R-R of all usable beats, with their positions;
//   - the sum and sum of squares of the instantaneous rate 60000 / R-R;
//   - the smallest and largest sums of m_nWindow consecutive usable R-R,
//     with the position of the window's middle beat, overall, per hour and
//     by day and night.
// A beat is excluded (usable = false) when its flags hold 0x10 or 0x20; an
// excluded beat ends the run of consecutive beats. Values not found keep
// their empty values: minima INT_MAX, maxima 0, rates 0.
//
// Not thread safe: the summary feeds it under the results lock.

#include <array>
#include <climits>
#include <cstdint>

#include "workstation/core/records.h"

class CRateStat {
 public:
  static constexpr int kMaxHours = 48;
  static constexpr int kRing = 128;
  static constexpr SampleIndex kHourFrames = 1440000;

  // Position and value of an extreme.
  struct Extreme {
    std::int64_t nValue = 0;
    SampleIndex nPos = 0;
  };
  // Smallest and largest window sum of a group (ms), with the middle beats.
  struct WindowExtremes {
    Extreme min{INT_MAX, 0};
    Extreme max{0, 0};
    void Add(std::int64_t sum, SampleIndex pos) {
      if (sum < min.nValue) min = {sum, pos};
      if (sum > max.nValue) max = {sum, pos};
    }
    bool Found() const { return max.nValue > 0; }
  };

  CRateStat() = default;

  // Clears everything; minima INT_MAX, maxima 0, ratio 1.0, window 12,
  // first hour boundary one hour after the record start, no night.
  void Reset();
  void AddBeat(const QrsBeatRecord& beat);
  // Stores the figures of the hour still open (mean rate and window rates,
  // each only when its divisor is not 0). Call once after the last beat.
  void FinishHour();

  // Night when m_nNightBeg < m_nNightEnd, for beats strictly inside.
  bool AtNight(SampleIndex pos) const { return m_nNightBeg < m_nNightEnd && m_nNightBeg < pos && pos < m_nNightEnd; }

  // ===== Inputs (set after Reset) =====
  SampleIndex m_nNightBeg = 0, m_nNightEnd = 0;
  SampleIndex m_nHourEnd = kHourFrames;  // end of the current hour
  int m_nWindow = 12;                    // beats of a window, 2..128

  // ===== Per hour =====
  int m_nHour = 0;  // current hour; kMaxHours once past the last one kept
  std::array<std::int32_t, kMaxHours> m_nHourBeats{};
  std::array<std::int64_t, kMaxHours> m_nHourSumRR{};
  std::array<std::int32_t, kMaxHours> m_nHourRate{};     // mean rate, per minute (0 = none)
  std::array<std::int32_t, kMaxHours> m_nHourMaxRate{};  // fastest window, per minute
  std::array<std::int32_t, kMaxHours> m_nHourMinRate{};  // slowest window, per minute
  std::array<WindowExtremes, kMaxHours> m_hourWindows{};

  // ===== Record, day, night =====
  std::int64_t m_nBeats = 0, m_nSumRR = 0;  // every beat from the second on
  std::int64_t m_nDayBeats = 0, m_nDaySumRR = 0;
  std::int64_t m_nNightBeats = 0, m_nNightSumRR = 0;

  // ===== Extremes =====
  Extreme m_minNN{INT_MAX, 0}, m_maxNN{0, 0};
  Extreme m_minRR{INT_MAX, 0}, m_maxRR{0, 0};
  // Instantaneous rate of usable beats (rate = 60000 / R-R).
  std::int64_t m_nRateCount = 0;
  double m_fRateSum = 0, m_fRateSumSq = 0;
  // Window sums (ms): smallest = fastest, largest = slowest.
  WindowExtremes m_windows, m_dayWindows, m_nightWindows;

  // ===== Running state =====
  double m_fRatio = 1.0;      // R-R / next R-R of the last beat
  int m_nSeen = 0;            // beats added
  int m_nRun = 0;             // consecutive usable beats
  std::array<std::int32_t, kRing> m_ringRR{};
  std::array<std::int32_t, kRing> m_ringPos{};
  int m_nRingIdx = 0;         // next write index
  std::int64_t m_nWindowSum = 0;  // sum of the last m_nWindow usable R-R
};
