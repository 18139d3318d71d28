#pragma once
// The 12 features of a window of 16 R-R intervals that the atrial-
// fibrillation detector's network reads, and their normalisation. Shared
// by CAFibDetector and the training tool (tools/afib-train), so the
// network is trained on exactly what it sees.

#include <array>
#include <cstdint>

inline constexpr int kAFibWindow = 16;
inline constexpr int kAFibFeatures = 12;
inline constexpr int kAFibHidden = 12;

using AFibWindowRR = std::array<std::int32_t, kAFibWindow>;
using AFibFeatureVector = std::array<std::int32_t, kAFibFeatures>;

// Replaces the largest value (the first on ties) by the mean of the other
// 15 when it differs by more than 70 ms from its successor (from its
// predecessor when it is the last value).
void AFibRepairOutlier(AFibWindowRR& rr);

// Features of an (already repaired) window: 0..7 the DFT magnitudes at
// frequencies 0..7 divided by 16; 8 the standard deviation; 9 the RMS of
// the successive differences; 10 the differences above 60 ms; 11 those
// below 28 ms (magnitudes). Integer arithmetic in 64 bits.
AFibFeatureVector AFibFeatures(const AFibWindowRR& rr);

// Input normalisation: (feature - mean) / scale.
std::array<double, kAFibFeatures> AFibNormalise(const AFibFeatureVector& f);

// A window with this many small differences or more is regular rhythm:
// decided 0 without the network.
inline constexpr int kAFibRegularDiffs = 9;

// The network: 12 inputs, 12 hidden logistic units, 1 logistic output.
struct AFibWeights {
  double hidden[kAFibHidden][kAFibFeatures];
  double hiddenBias[kAFibHidden];
  double out[kAFibHidden];
  double outBias;
};

// The trained set (afib_weights.cpp, written by tools/afib-train).
const AFibWeights& TrainedAFibWeights();

double AFibNetworkOutput(const AFibWeights& w, const std::array<double, kAFibFeatures>& input);
