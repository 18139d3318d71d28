#pragma once
// Training of the 12-12-1 logistic network on generated windows, its
// per-window evaluation through the detector's own decision, and the
// source file that carries the trained weights into the build.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/afib-train/rhythms.h"
#include "workstation/analysis/afib_features.h"

namespace afibtrain {

struct TrainOptions {
  std::uint32_t seed = 20240611;  // data and initial weights
  int perRhythm = 12000;          // training windows per rhythm
  int epochs = 60;
  double learningRate = 0.01;
};

// One training window: the network's input and its target (0..1, the
// share of atrial fibrillation in the window).
struct Example {
  std::array<double, kAFibFeatures> x;
  double y;
};

// The example of a window as the detector sees it (outlier repaired, the
// 12 features, normalised); false when the detector decides the window
// regular without the network.
bool MakeExample(const AFibWindowRR& rr, double target, Example& out);

// Generated windows of the rhythms in `rhythms`, `perRhythm` each (target
// 1 for fibrillation, else 0), drawn with `seed`.
std::vector<Example> GeneratedExamples(const std::vector<Rhythm>& rhythms, int perRhythm, std::uint32_t seed);

// Cross-entropy training with Adam over mini-batches of 64; `seed` draws
// the initial weights and the order of the examples. The learning rate
// drops to a fifth for the last quarter of the epochs.
// `negativeWeight` weighs the loss of the windows without fibrillation
// (target 0) against those with it (target 1); mixed windows in between.
AFibWeights TrainOn(const std::vector<Example>& data, std::uint32_t seed, int epochs, double learningRate,
                    double negativeWeight = 1.0);

// Generated rhythms only: every rhythm of rhythms.h, options.perRhythm each.
AFibWeights Train(const TrainOptions& options);

struct Score {
  int windows[kRhythmCount] = {};
  int positive[kRhythmCount] = {};  // windows decided atrial fibrillation
  double Sensitivity() const;       // AF windows decided 1
  double Specificity() const;       // other windows decided 0
};

// Decisions of CAFibDetector::Evaluate with `weights` on `samples`.
Score Evaluate(const AFibWeights& weights, const std::vector<Sample>& samples);

// The text of workstation/analysis/afib_weights.cpp (exact hexadecimal
// floating-point literals, so a rebuild gives identical weights);
// `header` is the comment that states how to rebuild it (lines without the
// leading "// ").
std::string WeightsSource(const AFibWeights& weights, const std::vector<std::string>& header);

}  // namespace afibtrain
