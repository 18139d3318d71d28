#include "platform/arith.h"

namespace platform {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t(a) * b;
  std::int64_t quotient = product / c;
  const std::int64_t remainder = product % c;
  const std::int64_t divisor = c < 0 ? -std::int64_t(c) : std::int64_t(c);
  const std::int64_t absRemainder = remainder < 0 ? -remainder : remainder;
  // Halves round away from zero, in the direction of the exact quotient.
  if (2 * absRemainder >= divisor) quotient += ((product < 0) != (c < 0)) ? -1 : 1;
  if (quotient < INT32_MIN || quotient > INT32_MAX) return -1;
  return int(quotient);
}

}  // namespace platform
