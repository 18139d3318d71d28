/*
 * Fills plain records with fixed numbers and derives the rest: 120/80 at pulse 70 gives a pulse
 * pressure of 40 and an index of 84.
 */
#include "workstation/bp/tests/bp_fixtures.h"

namespace bptest {

S_AD At(std::int64_t seconds, int sys, int dia, int pulse) {
  S_AD m;
  // 400 frames to a second, multiplied in 64 bits before narrowing.
  m.nTime = std::int32_t(seconds * 400);
  m.nSys = sys;
  m.nDia = dia;
  m.nPulse = pulse;
  m.nPulsePressure = sys - dia;
  m.nProduct = pulse * sys / 100;
  return m;
}

AdNormRow Norm() {
  AdNormRow n;
  n.nSysDayHigh = 135;
  n.nSysDayLow = 100;
  n.nDiaDayHigh = 85;
  n.nDiaDayLow = 60;
  n.nSysNightHigh = 120;
  n.nSysNightLow = 90;
  n.nDiaNightHigh = 75;
  n.nDiaNightLow = 50;
  n.nSysDayVar = 15;
  n.nDiaDayVar = 12;
  return n;
}

}  // namespace bptest
