#include "recconv/lowpass_filter.h"

#include <climits>

std::optional<LowPassCoefficients> LowPassCoefficientsFor(unsigned sampleRate) {
  if (sampleRate == 400) return LowPassCoefficients{7563, -3432, 3063, 6126, 3063};
  if (sampleRate == 800) return LowPassCoefficients{10851, -2743, 2068, 4137, 2068};
  return std::nullopt;
}

std::int16_t LowPassFilter75::Step(std::int16_t x) {
  // The fractions' contribution, in units of 2^-15 of the high parts.
  const std::int16_t s = std::int16_t((m_c.c0 * m_l1 + m_c.c1 * m_l2) >> 16);
  const std::int32_t a = m_c.c0 * m_h1 + m_c.c1 * m_h2 + 2 * std::int32_t(s) + m_c.c2 * x +
                         m_c.c3 * m_x1 + m_c.c4 * m_x2;
  m_x2 = m_x1;
  m_x1 = x;
  m_h2 = m_h1;
  m_l2 = m_l1;
  // w = 4a in 32 bits, saturated when the shift flips the sign.
  std::int32_t w = std::int32_t(std::uint32_t(a) << 2);
  if (a > 0 && w < 0) w = INT_MAX;
  if (a < 0 && w > 0) w = INT_MIN;
  m_h1 = w >> 16;
  m_l1 = (w >> 1) & 0x7FFF;
  return std::int16_t(m_h1);
}
