#pragma once
// The night of a record for the blood-pressure statistics: frames
// (begin, end) from the record start, valid when the end lies after the
// begin. A time t is at night when begin < t < end (both strict), in the day
// otherwise; without a valid night there is no day/night split.

#include <cstdint>

#include "workstation/core/records.h"
#include "workstation/core/units.h"

struct BpNight {
  bool bValid = false;
  SampleIndex nBegin = 0;  // frames from the record start
  SampleIndex nEnd = 0;
  // Wall-clock end of the night (time_t), for the morning records.
  std::int64_t timeEnd = 0;

  bool IsNight(SampleIndex t) const { return bValid && nBegin < t && t < nEnd; }
};

// The night from clock times (time_t): begin and end relative to the
// record start, in frames.
inline BpNight BpNightFromTimes(std::int64_t recordStart, std::int64_t nightStart, std::int64_t nightEnd) {
  BpNight night;
  night.bValid = nightEnd > nightStart;
  night.nBegin = (nightStart - recordStart) * kSampleRate;
  night.nEnd = night.nBegin + (nightEnd - nightStart) * kSampleRate;
  night.timeEnd = nightEnd;
  return night;
}
