#pragma once
// Integer arithmetic conventions of the analysis.
//
// Every division in the analysis is 32-bit integer division truncating
// toward zero (C++'s own rule) unless stated otherwise; sums that can
// overflow 32 bits are 64-bit. Positions are frame indices at 400 frames a
// second (2.5 ms a frame).

#include <climits>
#include <cstdint>

namespace platform {

constexpr int kFramesPerSecond = 400;
// Stored in result series for a value that could not be computed.
constexpr int kNotComputed = INT_MAX;
// Marks an extreme (minimum or maximum) that was not found.
constexpr int kExtremeNotFound = 1111111;

// Windows MulDiv: a*b/c with a 64-bit intermediate, rounded to the nearest
// integer (halves away from zero); -1 when c is 0 or the result does not fit
// in 32 bits.
int MulDiv(int a, int b, int c);

constexpr int FramesToMs(int frames) { return frames * 5 / 2; }
constexpr int MsToFrames(int ms) { return ms * 2 / 5; }
constexpr std::int64_t FramesToMs64(std::int64_t frames) { return frames * 5 / 2; }
constexpr std::int64_t MsToFrames64(std::int64_t ms) { return ms * 2 / 5; }

}  // namespace platform
