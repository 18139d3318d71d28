#pragma once
// Interval matching of the parasystole search.

#include <cstdint>

// The base interval that `a` and `b` share when one is within `tolerance`
// of the other, of twice, three or four times it: (a + b) / 2 for a direct
// match, else the mean of the larger one divided down and the smaller one;
// 0 when they do not match. All divisions are integer divisions.
std::int32_t MatchIntervalHarmonics(std::int32_t a, std::int32_t b, std::int32_t tolerance);
