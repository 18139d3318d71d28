#pragma once
// The units of a record. Positions and lengths are frames: one sample of
// each of the three leads, kSampleRate frames a second (2.5 ms a frame).
// The intervals of the analysis records (nRR, nQT, nWidth, ...) and the
// settings are milliseconds. Conversions truncate toward zero, as integer
// division does, and compute in the width of their argument (at least int):
// pass a 64-bit value where the product could pass 32 bits.

#include <cstdint>
#include <type_traits>

// A frame index from the record start. Records keep 32-bit positions
// because the file format does; new code computes in 64 bits and narrows
// only where it writes a record.
using SampleIndex = std::int64_t;

inline constexpr int kSampleRate = 400;  // frames a second

template <class T>
  requires std::is_arithmetic_v<T>
constexpr std::common_type_t<T, int> FramesToMs(T frames) {
  return static_cast<std::common_type_t<T, int>>(frames) * 5 / 2;
}

template <class T>
  requires std::is_arithmetic_v<T>
constexpr std::common_type_t<T, int> MsToFrames(T ms) {
  return static_cast<std::common_type_t<T, int>>(ms) * 2 / 5;
}
