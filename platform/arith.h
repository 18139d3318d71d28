#pragma once
// Integer arithmetic conventions of the analysis.
//
// Every division in the analysis is 32-bit integer division truncating
// toward zero (C++'s own rule) unless stated otherwise; sums that can
// overflow 32 bits are 64-bit. The units of positions and intervals and
// their conversions are in workstation/core/units.h.

#include <climits>
#include <cstdint>

namespace platform {

// Stored in result series for a value that could not be computed.
constexpr int kNotComputed = INT_MAX;
// Marks an extreme (minimum or maximum) that was not found.
constexpr int kExtremeNotFound = 1111111;

// Windows MulDiv: a*b/c with a 64-bit intermediate, rounded to the nearest
// integer (halves away from zero); -1 when c is 0 or the result does not fit
// in 32 bits.
int MulDiv(int a, int b, int c);

}  // namespace platform
