/*
 * Reduces a window of 16 R-R intervals to 12 integers and runs the small network on them. The
 * order is repair, features, normalisation, network, and nothing is kept between calls but the
 * constant twiddle table. The normalisation constants belong to the trained weights, so changing a
 * feature or a constant calls for new weights.
 */
#include "workstation/analysis/afib_features.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr double kMean[kAFibFeatures] = {795, 32, 33, 22, 29, 23, 22, 20, 123, 138, 6, 6};
constexpr double kScale[kAFibFeatures] = {221, 27, 42, 24, 41, 38, 25, 27, 116, 167, 5, 5};

std::int64_t ISqrt(std::int64_t v) {
  if (v <= 0) return 0;
  // The floating-point root can be slightly off for large values; the two loops move it to the
  // exact integer root, rounded down.
  auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

// cos and sin of 2 pi m / 16 for m = 0..15: the transform's twiddles, taken
// once instead of 256 trigonometric calls a window.
struct Twiddles {
  double c[kAFibWindow], s[kAFibWindow];
  Twiddles() {
    for (int m = 0; m < kAFibWindow; ++m) {
      const double a = 2.0 * std::numbers::pi * m / kAFibWindow;
      c[m] = std::cos(a);
      s[m] = std::sin(a);
    }
  }
};
const Twiddles& TwiddleTable() {
  static const Twiddles t;
  return t;
}

}  // namespace

void AFibRepairOutlier(AFibWindowRR& rr) {
  int idx = 0;
  for (int i = 1; i < kAFibWindow; ++i)
    if (rr[i] > rr[idx]) idx = i;
  // Fifteen values of 800 and one of 1200 differ by 400 here, so the 1200 becomes 800; with 860 in
  // its place the window stays as it is.
  const std::int64_t neighbour = idx < kAFibWindow - 1 ? rr[idx + 1] : rr[idx - 1];
  if (std::llabs(rr[idx] - neighbour) > 70) {
    std::int64_t sum = 0;
    for (int i = 0; i < kAFibWindow; ++i)
      if (i != idx) sum += rr[i];
    rr[idx] = static_cast<std::int32_t>(sum / (kAFibWindow - 1));
  }
}

AFibFeatureVector AFibFeatures(const AFibWindowRR& rr) {
  AFibFeatureVector f{};
  const Twiddles& tw = TwiddleTable();
  for (int k = 0; k < 8; ++k) {
    double re = 0, im = 0;
    for (int n = 0; n < kAFibWindow; ++n) {
      // The angle repeats every 16 steps: k = 7 and n = 5 give 35, which is entry 3.
      const int m = (k * n) % kAFibWindow;
      re += rr[n] * tw.c[m];
      im -= rr[n] * tw.s[m];
    }
    f[k] = static_cast<std::int32_t>(std::sqrt(re * re + im * im) / kAFibWindow);
  }
  std::int64_t sum = 0, sumSq = 0, diffSq = 0;
  int large = 0, small = 0;
  for (int n = 0; n < kAFibWindow; ++n) {
    sum += rr[n];
    sumSq += std::int64_t(rr[n]) * rr[n];
    if (n > 0) {
      const std::int64_t d = std::int64_t(rr[n]) - rr[n - 1];
      diffSq += d * d;
      if (std::llabs(d) > 60) ++large;
      if (std::llabs(d) < 28) ++small;
    }
  }
  const std::int64_t mean = sum / kAFibWindow;
  // The factor 16/15 turns the variance over 16 values into the sample variance: eight intervals
  // of 800 and eight of 900 give 2500, then 2666, and a deviation of 51.
  f[8] = static_cast<std::int32_t>(ISqrt((sumSq / kAFibWindow - mean * mean) * kAFibWindow / (kAFibWindow - 1)));
  f[9] = static_cast<std::int32_t>(ISqrt(diffSq / (kAFibWindow - 1)));
  f[10] = large;
  f[11] = small;
  return f;
}

std::array<double, kAFibFeatures> AFibNormalise(const AFibFeatureVector& f) {
  std::array<double, kAFibFeatures> in{};
  for (int i = 0; i < kAFibFeatures; ++i) in[i] = (f[i] - kMean[i]) / kScale[i];
  return in;
}

double AFibNetworkOutput(const AFibWeights& w, const std::array<double, kAFibFeatures>& input) {
  double out = w.outBias;
  for (int j = 0; j < kAFibHidden; ++j) {
    double s = w.hiddenBias[j];
    for (int i = 0; i < kAFibFeatures; ++i) s += w.hidden[j][i] * input[i];
    out += w.out[j] * Logistic(s);
  }
  // A raw sum of 0 gives exactly 0.5, the value from which the detector decides for fibrillation.
  return Logistic(out);
}
