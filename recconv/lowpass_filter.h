#pragma once
// The 75 Hz low-pass filter of the converter: second order, fixed point,
// one state per channel. In real terms
//   y = (c2*x + c3*x1 + c4*x2 + c0*y1 + c1*y2) / 16384,
// with the outputs kept as a 16-bit high part and a 15-bit fraction so that
// the recursion keeps its precision in 32-bit arithmetic.

#include <cstdint>
#include <optional>

struct LowPassCoefficients {
  std::int32_t c0, c1, c2, c3, c4;
};

// The coefficient set for a sampling rate: 400 and 800 Hz have one; any
// other rate is not filtered (nullopt).
std::optional<LowPassCoefficients> LowPassCoefficientsFor(unsigned sampleRate);

class LowPassFilter75 {
 public:
  explicit LowPassFilter75(const LowPassCoefficients& c) : m_c(c) {}
  std::int16_t Step(std::int16_t x);

 private:
  LowPassCoefficients m_c;
  std::int32_t m_h1 = 0, m_l1 = 0, m_h2 = 0, m_l2 = 0;
  std::int32_t m_x1 = 0, m_x2 = 0;
};
