#pragma once
// The blood-pressure side file "ad": an archive count, then the raw 132-byte
// S_AD records in list order.

#include <cstdint>
#include <span>
#include <vector>

#include "workstation/core/records.h"
#include "workstation/core/s_ad.h"

struct BPListLoad {
  std::vector<S_AD> list;
  bool damaged = false;  // truncated, unreadable or trailing bytes
  // Valid measurements whose values no cuff can give (marked failed).
  std::size_t implausible = 0;
};

// What a cuff can measure; a valid measurement read from a file with a
// value outside these is marked failed (kFlagExcluded), so that nothing
// downstream sums or plots it.
inline constexpr std::int32_t kCuffPressureMax = 300;  // mmHg, systolic and diastolic
inline constexpr std::int32_t kCuffPressureMin = 10;
inline constexpr std::int32_t kCuffPulseMin = 20;      // per minute; 0 = not measured
inline constexpr std::int32_t kCuffPulseMax = 300;
bool PlausibleMeasurement(const S_AD& m);

BPListLoad ParseBPList(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> SerializeBPList(const std::vector<S_AD>& list);

// Drops measurements whose time is negative; one beyond the record end gets
// the record end as its time. Returns how many were dropped.
std::size_t ClampBPTimes(std::vector<S_AD>& list, SampleIndex frames);
