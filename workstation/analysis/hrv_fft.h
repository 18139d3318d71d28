#pragma once
// The 1024-point periodogram of a resampled R-R series: mean removed, a
// window applied, a radix-2 FFT, power per bin scaled so that a sinusoid
// of amplitude A (ms) gives a peak of about A^2 (ms^2).

#include <array>
#include <cstdint>

inline constexpr int kHrvTachSamples = 1024;
inline constexpr int kHrvTachStepMs = 293;

// Window codes of HRVProp::nSpectrumWindow.
namespace HrvWindow {
inline constexpr int None = 0, Blackman = 1, Hann = 2, Hamming = 3;
}

// Power of bins 0..151 before truncation: |X[k]|^2 / (W^2 x 512^2), W the
// mean of the window; bin 0 is 0.
void HrvPowerSpectrum(const std::int32_t (&tach)[kHrvTachSamples], int window,
                      std::array<double, 152>& power);

// In-place forward complex FFT of 1024 points (re, im).
void Fft1024(double* re, double* im);
