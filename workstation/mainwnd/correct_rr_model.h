#pragma once
// The R-R correction walk without a window: the R-R histogram of the beats
// that are not artefacts, and the walk from the longest (or shortest) R-R
// down through the beats not visited yet. Visited beats carry their visit
// ordinal in nVisit and the "passed as good" bit in bit 0 of nPassed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "workstation/core/records.h"

class CorrectRRModel {
 public:
  static constexpr int kBins = 300;
  enum Mode { kMax = 0, kMin = 1 };

  // Counts R-R / 10 ms (clamped to 0..299) of every beat but artefacts and
  // clears the visit marks; visits and good passes start at 0.
  void Rebuild(std::vector<QrsBeatRecord>& beats);
  // The next extreme not visited (classes 0 and artefacts are left out);
  // false when none is left. The beat is stamped with the visit ordinal.
  bool Next(std::vector<QrsBeatRecord>& beats);
  // Back to the beat of the previous visit ordinal; false at the first.
  bool Previous(const std::vector<QrsBeatRecord>& beats);
  // Marks the current beat good and goes to the next.
  bool PassAsGood(std::vector<QrsBeatRecord>& beats);
  // The visited beats not passed as good, by index in the list.
  std::vector<std::size_t> VisitedNotGood(const std::vector<QrsBeatRecord>& beats) const;

  int mode = kMax;
  std::array<int, kBins> hist{};
  int highest = 1;  // scale of the histogram, at least 1
  int visits = 0, good = 0;
  int currentValue = 0;
  std::optional<std::size_t> current;
  int currentOrdinal = 0;

  static int BinOf(int rrMs);
};
