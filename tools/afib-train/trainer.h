#pragma once
// Training of the 12-12-1 logistic network on generated windows, its
// per-window evaluation through the detector's own decision, and the
// source file that carries the trained weights into the build.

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
// floating-point literals, so a rebuild gives identical weights).
std::string WeightsSource(const AFibWeights& weights, const TrainOptions& options, const Score& heldOut,
                          std::uint32_t heldOutSeed);

}  // namespace afibtrain
