#include "workstation/core/doc_settings.h"

namespace {

AdNormRow Row(std::int32_t sdh, std::int32_t sdl, std::int32_t ddh, std::int32_t ddl, std::int32_t snh,
              std::int32_t snl, std::int32_t dnh, std::int32_t dnl, std::int32_t maxPressure) {
  AdNormRow r;
  r.nSysDayHigh = sdh; r.nSysDayLow = sdl; r.nDiaDayHigh = ddh; r.nDiaDayLow = ddl;
  r.nSysNightHigh = snh; r.nSysNightLow = snl; r.nDiaNightHigh = dnh; r.nDiaNightLow = dnl;
  // Variability limits are the same for every age.
  r.nSysDayVar = 15; r.nSysNightVar = 15; r.nDiaDayVar = 14; r.nDiaNightVar = 12;
  r.nMaxPressure = maxPressure;
  return r;
}

AdNormTable BuildDefaultTable() {
  AdNormTable t;
  t[0] = t[1] = t[2] = Row(124, 97, 78, 53, 111, 83, 61, 44, 150);
  t[3] = Row(130, 98, 79, 53, 116, 84, 62, 44, 150);
  t[4] = Row(134, 100, 83, 53, 120, 85, 65, 44, 160);
  t[5] = Row(135, 100, 88, 56, 121, 85, 69, 47, 170);
  t[6] = Row(135, 96, 89, 58, 121, 82, 70, 48, 180);
  t[7] = Row(116, 80, 73, 47, 104, 68, 57, 39, 190);
  t[8] = Row(117, 83, 73, 47, 104, 71, 57, 39, 200);
  t[9] = Row(117, 83, 76, 50, 104, 71, 59, 42, 200);
  t[10] = Row(121, 87, 79, 52, 108, 74, 62, 43, 210);
  t[11] = Row(127, 89, 80, 52, 113, 76, 63, 43, 210);
  t[12] = Row(128, 90, 81, 53, 114, 77, 63, 44, 220);
  t[13] = Row(134, 95, 86, 54, 120, 81, 67, 45, 230);
  t[14] = Row(136, 96, 86, 53, 121, 82, 67, 44, 240);
  t[15] = Row(137, 97, 89, 55, 122, 83, 70, 46, 260);
  t[16] = Row(139, 99, 89, 59, 124, 85, 70, 49, 280);
  t[17] = Row(140, 100, 90, 60, 125, 85, 70, 50, 300);
  t[18] = t[19] = t[20] = t[21] = Row(140, 100, 90, 60, 125, 85, 70, 50, 280);
  return t;
}

}  // namespace

const AdNormTable& DefaultAdNormTable() {
  static const AdNormTable table = BuildDefaultTable();
  return table;
}

ReportChecks DefaultReportChecks() {
  ReportChecks checks;
  checks.fill(1);
  checks[27] = 0;
  return checks;
}

const HrNormTable& DefaultHrNormTable() {
  // Onsets of tachycardia and bradycardia by age class, rounded from the
  // upper and lower limits of children's resting and sleeping heart rate
  // in the paediatric ECG reference ranges (they fall steadily from the
  // newborn's 190 and 100 to the adult 110 and 50). The ends lie 7 % inside
  // the onset: 190 -> 177, 100 -> 107.
  static const HrNormTable table = [] {
    constexpr int kTachy[17] = {190, 180, 175, 165, 160, 155, 150, 145, 140, 135, 132, 130, 128, 125, 122, 120, 118};
    constexpr int kBrady[17] = {100, 95, 90, 85, 80, 75, 70, 68, 65, 62, 60, 58, 56, 55, 53, 52, 50};
    HrNormTable t;
    for (int i = 0; i < 17; ++i) {
      t[static_cast<std::size_t>(i)] = {kTachy[i], (kTachy[i] * 93 + 50) / 100, kBrady[i], (kBrady[i] * 107 + 50) / 100};
    }
    t[17] = {110, 105, 50, 55};
    return t;
  }();
  return table;
}
