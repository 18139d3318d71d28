/*
 * Empties a results block, with segment starts at -1 because 0 is a valid index.
 */
#include "workstation/analysis/hrv_results.h"

#include <cstring>

void HrvResults::Clear() {
  std::memset(static_cast<void*>(this), 0, sizeof(*this));
  for (std::int32_t& s : segFirst) s = -1;
}
