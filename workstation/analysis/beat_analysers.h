#pragma once
// The per-beat analysers that the calculation thread runs after the
// template classifier: the interval meter (P-Q, Q-T) and the atrial-
// fibrillation detector. They are built by their own module; the thread
// only knows this interface and creates one set per calculation through a
// factory, so a calculation without them still runs end to end.

#include <functional>
#include <memory>

#include "workstation/core/records.h"

class CQuorvelDoc;

class IBeatAnalysers {
 public:
  virtual ~IBeatAnalysers() = default;
  // Interval meter: fills nP, nQT and nPQ of the beat.
  virtual void Measure(QrsBeatRecord& /*beat*/) {}
  // Atrial-fibrillation detector: a mark of type 0 means none.
  virtual MarkRecord AddBeat(const QrsBeatRecord& /*beat*/) { return MarkRecord{}; }
  virtual MarkRecord Finish() { return MarkRecord{}; }
};

using BeatAnalysersFactory = std::function<std::unique_ptr<IBeatAnalysers>(CQuorvelDoc& doc)>;
