/*
 * Bundles one interval meter and one fibrillation detector behind the thread's interface and wraps
 * their creation in a function object.
 */
#include "workstation/analysis/analysers_factory.h"

#include "workstation/analysis/afib_detector.h"
#include "workstation/analysis/interval_meter.h"

namespace {

class BeatAnalysers : public IBeatAnalysers {
 public:
  BeatAnalysers(CQuorvelDoc& doc, const AFibWeights& weights) : m_meter(&doc) {
    // Replaces the trained set that the detector's constructor loaded; the Reset that follows
    // leaves the weights alone.
    m_afib.InitWeights(weights);
    m_afib.Reset();
    m_afib.SetWindow(16);
    m_afib.SetMinEpisodeSeconds(6);
  }
  void Measure(QrsBeatRecord& beat) override { m_meter.Measure(beat); }
  MarkRecord AddBeat(const QrsBeatRecord& beat) override {
    MarkRecord m;
    m_afib.AddBeat(beat, m);
    return m;
  }
  MarkRecord Finish() override {
    MarkRecord m;
    m_afib.Finish(m);
    return m;
  }

 private:
  CIntervalMeter m_meter;
  CAFibDetector m_afib;
};

}  // namespace

BeatAnalysersFactory MakeBeatAnalysersFactory() { return MakeBeatAnalysersFactory(TrainedAFibWeights()); }

BeatAnalysersFactory MakeBeatAnalysersFactory(const AFibWeights& weights) {
  // The weights are copied into the factory, so the caller's set may go away before a calculation
  // starts.
  return [weights](CQuorvelDoc& doc) -> std::unique_ptr<IBeatAnalysers> {
    return std::make_unique<BeatAnalysers>(doc, weights);
  };
}
