/*
 * Derives one sample per call from two others, keeping no state between calls.
 */
#include "recconv/third_lead.h"

#include <algorithm>

std::int16_t SynthesizeThirdLead(ThirdLead lead, std::int16_t leadII, std::int16_t leadIII) {
  const std::int32_t ii = leadII, iii = leadIII;
  std::int32_t v = 0;
  switch (lead) {
    case ThirdLead::I: v = ii - iii; break;
    case ThirdLead::aVF: v = (ii + iii) >> 1; break;
    // Division truncates toward zero while the shifts round down: -3 / 2 is -1, -3 >> 1 is -2.
    case ThirdLead::aVR: v = iii / 2 - ii; break;
    case ThirdLead::aVL: v = (ii >> 1) - iii; break;
  }
  return std::int16_t(std::clamp<std::int32_t>(v, INT16_MIN, INT16_MAX));
}
