/*
 * Computes the power spectrum of a resampled R-R series. HrvPowerSpectrum removes the mean,
 * applies a window, runs Fft1024 in place and scales the result; both functions read one set of
 * constant tables, built on first use.
 */
#include "workstation/analysis/hrv_fft.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int kN = kHrvTachSamples;

struct Tables {
  double cosT[kN / 2];
  double sinT[kN / 2];
  int reversed[kN];
  // Window values and their means, by window code 0..3.
  double window[4][kN];
  double mean[4];

  Tables() {
    for (int k = 0; k < kN / 2; ++k) {
      cosT[k] = std::cos(2.0 * std::numbers::pi * k / kN);
      // The minus sign makes the transform a forward one.
      sinT[k] = -std::sin(2.0 * std::numbers::pi * k / kN);
    }
    for (int i = 0; i < kN; ++i) {
      int r = 0;
      for (int b = 0; b < 10; ++b)
        if (i & (1 << b)) r |= 1 << (9 - b);
      reversed[i] = r;
    }
    // 2 pi / 1023, as the two literals of the window definitions.
    const double aBH = 0.006141921121212121;
    const double aHm = 0.00614192112138767;
    for (int n = 0; n < kN; ++n) {
      window[0][n] = 1.0;
      window[1][n] = 0.42 - 0.5 * std::cos(aBH * n) + 0.08 * std::cos(2.0 * aBH * n);
      window[2][n] = 0.5 * (1.0 - std::cos(aBH * n));
      window[3][n] = 0.54 - 0.46 * std::cos(aHm * n);
    }
    for (int w = 0; w < 4; ++w) {
      double s = 0;
      for (int n = 0; n < kN; ++n) s += window[w][n];
      mean[w] = s / kN;
    }
  }
};

const Tables& T() {
  static const Tables tables;
  return tables;
}

}  // namespace

void Fft1024(double* re, double* im) {
  const Tables& t = T();
  // Decimation in frequency: butterflies from the full length down, then
  // the bit-reversed reordering.
  for (int half = kN / 2, step = 1; half >= 1; half /= 2, step *= 2) {
    // Each pass halves the butterfly length and doubles the table stride, so j * step stays below
    // 512.
    for (int start = 0; start < kN; start += 2 * half) {
      for (int j = 0; j < half; ++j) {
        const int a = start + j, b = a + half;
        const double xr = re[a] - re[b], xi = im[a] - im[b];
        re[a] += re[b];
        im[a] += im[b];
        const double c = t.cosT[j * step], s = t.sinT[j * step];
        re[b] = xr * c - xi * s;
        im[b] = xr * s + xi * c;
      }
    }
  }
  for (int i = 0; i < kN; ++i) {
    const int r = t.reversed[i];
    // Swapping only when r > i moves each pair once; without the test the second swap would undo
    // the first.
    if (r > i) {
      std::swap(re[i], re[r]);
      std::swap(im[i], im[r]);
    }
  }
}

void HrvPowerSpectrum(const std::int32_t (&tach)[kHrvTachSamples], int window,
                      std::array<double, 152>& power) {
  const Tables& t = T();
  // An unknown window code falls back to no window.
  const int w = (window >= 1 && window <= 3) ? window : 0;
  double re[kN], im[kN];
  double mean = 0;
  // Without this the mean R-R, hundreds of ms, would leak through the window into the lowest bins.
  for (int n = 0; n < kN; ++n) mean += tach[n];
  mean /= kN;
  for (int n = 0; n < kN; ++n) {
    re[n] = (tach[n] - mean) * t.window[w][n];
    im[n] = 0.0;
  }
  Fft1024(re, im);
  // A sinusoid of amplitude A gives |X| of about 512 * A * W at its bin; dividing by W^2 * 512^2
  // leaves A^2.
  const double scale = t.mean[w] * t.mean[w] * 262144.0;
  power[0] = 0.0;
  for (int k = 1; k < 152; ++k) power[k] = (re[k] * re[k] + im[k] * im[k]) / scale;
}
