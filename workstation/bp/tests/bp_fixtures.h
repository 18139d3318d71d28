#pragma once
// Measurements and a norm row shared by the BP statistics and text tests.

#include <cstdint>

#include "workstation/core/doc_settings.h"
#include "workstation/core/s_ad.h"

namespace bptest {

// A valid measurement `seconds` after the record start, with its derived
// pulse pressure and rate-pressure index.
S_AD At(std::int64_t seconds, int sys, int dia, int pulse = 70);

// Limits: SBP 100..135 by day, 90..120 at night; DBP 60..85 and 50..75;
// variability limits 15 (SBP) and 12 (DBP) by day.
AdNormRow Norm();

}  // namespace bptest
