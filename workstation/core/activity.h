#pragma once
// The activity side file "acc": a 1536-byte header, then one unsigned byte
// of activity for every 339 frames of the record. The document keeps a
// trend of at most 4095 points and the ten-minute means.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "workstation/core/records.h"

inline constexpr std::size_t kActivityHeaderSize = 1536;
inline constexpr int kFramesPerActivityByte = 339;
inline constexpr int kActivityTenMinuteSlots = 512;
inline constexpr int kActivityMaxPoints = 4095;

struct ActivityTrend {
  std::vector<std::uint8_t> trend;  // at most 4095 points
  int nPoints = 0;
  int nStep = 1;
  std::array<std::int32_t, kActivityTenMinuteSlots> nTenMinMean{};
  int nMean = 0;         // mean of all bytes
  int nMaxMean = 0;      // largest ten-minute mean
  int nMaxIndex = 0;     // its slot
  bool bPresent = false; // more than 2 trend points

  void Clear() { *this = ActivityTrend{}; }
};

// Builds the trend from the whole "acc" file for a record of `frames`
// frames. A file shorter than its header gives an empty trend.
ActivityTrend ComputeActivityTrend(std::span<const std::uint8_t> accFile, SampleIndex frames);
