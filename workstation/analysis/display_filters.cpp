/*
 * Clears the filter state of the display: a view's own baseline and muscle filter, and the live
 * view's byte block, written low byte first on any host.
 */
#include "workstation/analysis/display_filters.h"

#include <algorithm>

void CFilterIsoMio::Reset() {
  std::fill(std::begin(m_ring), std::end(m_ring), std::int16_t(0));
  // Ring and sums are cleared together, as Process() corrects the sums by differences.
  m_nIndex = 0;
  m_nLongSum = 0;
  m_nShortSum = 0;
}

namespace {
void PutInt32(std::span<std::uint8_t, kLiveFilterStateSize> block, std::size_t offset, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int b = 0; b < 4; ++b) block[offset + b] = static_cast<std::uint8_t>(u >> (8 * b));
}
}  // namespace

void ResetFilterState(std::span<std::uint8_t, kLiveFilterStateSize> block) {
  for (std::size_t offset : {4u, 8u, 16u, 20u, 24u}) PutInt32(block, offset, 0);
  std::fill(block.begin() + 32, block.begin() + 96, std::uint8_t(0));
  PutInt32(block, 28, 5792);
}
