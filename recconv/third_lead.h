#pragma once
// The third lead synthesized from two recorded leads (channel 1 = lead II,
// channel 2 = lead III), in 32-bit integers limited to the int16 range.

#include <cstdint>

enum class ThirdLead {
  I = 1,    // II - III
  aVF = 2,  // (II + III) >> 1
  aVR = 3,  // III / 2 - II
  aVL = 4,  // (II >> 1) - III
};

std::int16_t SynthesizeThirdLead(ThirdLead lead, std::int16_t leadII, std::int16_t leadIII);
