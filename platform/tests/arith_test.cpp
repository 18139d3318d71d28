/*
 * Checks platform::MulDiv, which computes a * b / c, against a table of expected results; a
 * mismatch prints its operands and the loop goes on.
 */
#include "platform/arith.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

// -1 is both the failure value and a proper result: {5, 7, 0} and {-1, 1, 2} both give it. INT_MIN
// * -1 fails because 2147483648 is one more than INT_MAX.
TEST(ArithTest, MulDivRoundsHalvesAwayFromZeroAndFlagsFailures) {
  struct Case {
    int a, b, c, expected;
  } cases[] = {
      {10, 3, 4, 8},        // 7.5 -> 8
      {-10, 3, 4, -8},      // -7.5 -> -8
      {10, -3, 4, -8},
      {10, 3, -4, -8},
      {-10, -3, -4, -8},
      {-10, -3, 4, 8},
      {7, 1, 3, 2},         // 2.33 -> 2
      {8, 1, 3, 3},         // 2.67 -> 3
      {-8, 1, 3, -3},
      {-7, 1, 3, -2},
      {1, 1, 2, 1},         // 0.5 -> 1
      {-1, 1, 2, -1},
      {0, 5, 7, 0},
      {5, 7, 0, -1},        // division by zero
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // needs the 64-bit product
      {INT_MAX, 2, 1, -1},  // result beyond 32 bits
      {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1},
      {INT_MIN, 1, -1, -1},
      {INT_MIN, INT_MIN, INT_MIN, INT_MIN},
      {1000, 400, 1000, 400},
      {3, 5, 2, 8},         // frames to ms, rounded: 7.5 -> 8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
  }
}

}  // namespace
