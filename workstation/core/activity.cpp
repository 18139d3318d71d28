/*
 * Reduces the activity bytes in one pass to a short trend, ten-minute means and an overall mean.
 * All means are whole numbers, rounded down.
 */
#include "workstation/core/activity.h"

ActivityTrend ComputeActivityTrend(std::span<const std::uint8_t> accFile, SampleIndex frames) {
  ActivityTrend a;
  if (accFile.size() < kActivityHeaderSize) return a;
  const std::span<const std::uint8_t> bytes = accFile.subspan(kActivityHeaderSize);

  SampleIndex points = frames / kFramesPerActivityByte;
  int step = 1;
  if (points > 4096) {
    // For 10,000 points the step is 3 and 3333 points remain.
    step = static_cast<int>(points / 4096 + 1);
    points = points / step;
  }
  // Exactly 4096 points pass the test above undivided and are cut to 4095 here.
  if (points > kActivityMaxPoints) points = kActivityMaxPoints;
  a.nStep = step;
  a.trend.reserve(static_cast<std::size_t>(points));

  std::int64_t total = 0;
  std::int64_t slotSum = 0, slotCount = 0;
  int slot = 0;
  std::int64_t stepSum = 0;
  int stepCount = 0;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    const int value = bytes[n];
    total += value;
    // Once all 512 slots are filled, later bytes still count in the overall mean and the trend.
    if (slot < kActivityTenMinuteSlots) {
      slotSum += value;
      ++slotCount;
      // The slot is taken from the byte's end, so the byte that reaches a ten-minute boundary
      // still counts in the slot it closes.
      const int index = static_cast<int>(((SampleIndex(n) + 1) * kFramesPerActivityByte / kSampleRate / 60) / 10);
      if (index != slot) {
        const int mean = static_cast<int>(slotSum / slotCount);
        a.nTenMinMean[slot] = mean;
        if (mean > a.nMaxMean) {
          a.nMaxMean = mean;
          a.nMaxIndex = slot;
        }
        slot = index;
        slotSum = 0;
        slotCount = 0;
      }
    }
    if (static_cast<SampleIndex>(a.trend.size()) < points) {
      stepSum += value;
      if (++stepCount == step) {
        a.trend.push_back(static_cast<std::uint8_t>(stepSum / step));
        stepSum = 0;
        stepCount = 0;
      }
    }
  }
  if (slot < kActivityTenMinuteSlots && slotCount > 0)
    a.nTenMinMean[slot] = static_cast<int>(slotSum / slotCount);
  a.nMean = bytes.empty() ? 0 : static_cast<int>(total / static_cast<std::int64_t>(bytes.size()));
  a.nPoints = static_cast<int>(a.trend.size());
  a.bPresent = a.nPoints > 2;
  return a;
}
