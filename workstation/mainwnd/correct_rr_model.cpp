/*
 * Walks the beats by R-R extremes and keeps its progress in the beats themselves. Rebuild must run
 * first, and again after the list or the mode changes, since current is an index into that list
 * and the visit marks belong to one walk. Each step scans the list, so no sorted copy has to be
 * kept in line with it.
 */
#include "workstation/mainwnd/correct_rr_model.h"

#include <algorithm>

// 1234 ms falls in bin 123; 5000 ms and a negative value go to the end bins 299 and 0.
int CorrectRRModel::BinOf(int rrMs) { return std::clamp(rrMs / 10, 0, kBins - 1); }

void CorrectRRModel::Rebuild(std::vector<QrsBeatRecord>& beats) {
  hist.fill(0);
  for (QrsBeatRecord& b : beats) {
    b.nVisit = 0;
    b.nPassed &= ~1;
    if (b.nClass != BeatClass::Artefact) ++hist[static_cast<std::size_t>(BinOf(b.nRR))];
  }
  highest = std::max(1, *std::max_element(hist.begin(), hist.end()));
  visits = good = 0;
  current.reset();
  currentOrdinal = 0;
  currentValue = 0;
}

bool CorrectRRModel::Next(std::vector<QrsBeatRecord>& beats) {
  std::optional<std::size_t> best;
  int bestValue = mode == kMax ? 0 : 1000000;
  for (std::size_t i = 0; i < beats.size(); ++i) {
    const QrsBeatRecord& b = beats[i];
    if (b.nClass == 0 || b.nClass == BeatClass::Artefact || b.nVisit != 0) continue;
    // The strict comparison lets the earliest of equal beats win, and in kMax mode leaves out an
    // R-R of 0 or less.
    if (mode == kMax ? b.nRR > bestValue : b.nRR < bestValue) {
      bestValue = b.nRR;
      best = i;
    }
  }
  if (!best) return false;
  ++visits;
  beats[*best].nVisit = visits;
  current = best;
  currentOrdinal = visits;
  currentValue = bestValue;
  return true;
}

bool CorrectRRModel::Previous(const std::vector<QrsBeatRecord>& beats) {
  // Only the ordinal steps back: after 3 visits Previous shows beat 2, and Next then stamps a new
  // beat 4 instead of returning to 3.
  if (currentOrdinal <= 1) return false;
  for (std::size_t i = 0; i < beats.size(); ++i)
    if (beats[i].nVisit == currentOrdinal - 1) {
      current = i;
      --currentOrdinal;
      currentValue = beats[i].nRR;
      return true;
    }
  return false;
}

bool CorrectRRModel::PassAsGood(std::vector<QrsBeatRecord>& beats) {
  // A beat counts as good once, however often it is passed after going back to it.
  if (current && *current < beats.size() && !(beats[*current].nPassed & 1)) {
    beats[*current].nPassed |= 1;
    ++good;
  }
  return Next(beats);
}

std::vector<std::size_t> CorrectRRModel::VisitedNotGood(const std::vector<QrsBeatRecord>& beats) const {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < beats.size(); ++i)
    if (beats[i].nVisit != 0 && !(beats[i].nPassed & 1)) out.push_back(i);
  return out;
}
