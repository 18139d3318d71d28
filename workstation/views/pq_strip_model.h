#pragma once
// The beat-by-beat interval strip (R-R, P-Q and P, or Q-T and R-R) without
// the window: which beats are shown around the position, the bars' heights,
// the figures of the beats inside the main strip's window and the beat a
// click lands on. Plain C++.

#include <cstdint>
#include <span>
#include <string>

#include "workstation/core/records.h"

namespace PqStripMode {
inline constexpr int RR = 0, PQ = 1, QT = 2;
}

struct PqStripRange {
  std::size_t first = 0;   // index of the first beat shown
  std::size_t count = 0;   // beats shown (at most N)
  SampleIndex shownStart = 0, shownEnd = 0;
  SampleIndex winStart = 0, winEnd = 0;
  int rrScale = 1600;
};

// The strip's window around `curPos` and the N beats shown: kept while the
// window lies inside the shown range (or while `keep`), else centred on the
// beat at the position; moved back so the record's last beat ends the
// strip; all beats from the first when fewer than N.
PqStripRange CalcVisibleRange(std::span<const QrsBeatRecord> beats, SampleIndex curPos, SampleIndex window,
                              SampleIndex samples, int n, const PqStripRange& previous, bool keep);

// Bar heights of a beat on a strip of height D: first and second value
// (0 for no bar).
struct PqBar {
  int first = 0, second = 0;
  bool none = false;  // an artefact: no bar
};
PqBar PqBarOf(const QrsBeatRecord& beat, int mode, int D, int rrScale);

// Figures of the beats inside the window (values above 0 only), ms.
struct PqStripStats {
  int n1 = 0, n2 = 0, beats = 0;
  std::int64_t sum1 = 0, sum2 = 0, sumRR = 0;
  int min1 = 0, max1 = 0, min2 = 0, max2 = 0;
};
PqStripStats PqStatsOf(std::span<const QrsBeatRecord> beats, const PqStripRange& r, int mode);
// The right panel's lines: mean and range of each value and the rate;
// "--" where no beat has a value.
std::string PqMeanText(const char* name, std::int64_t sum, int n);
std::string PqRangeText(int lo, int hi, int n);
std::string PqRateText(const PqStripStats& s);

// The beat index a click at client x lands on: the k-th beat shown, k
// between 1 and n - 2 (n beats fit) and never past the beats shown.
std::size_t PqLocate(int x, int labelW, int barStep, int n, const PqStripRange& r);
