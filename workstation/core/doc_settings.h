#pragma once
// The calculation settings of the document. Each block is kept in profile
// section "Options" as one binary value of its exact size (all fields
// signed 32-bit, little-endian, in the order below); a stored value of any
// other size is ignored and the defaults stand.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "settings blocks are stored as the raw little-endian int32 fields");

struct RhythmLimit {
  std::int32_t nOn = 0;
  std::int32_t nOff = 0;
  std::int32_t nAvgMode = 0;
  std::int32_t nOption = 0;
  std::int32_t nAvgBeats = 0;
  std::int32_t nAvgSeconds = 0;
  std::int32_t nMinDuration = 0;
  bool operator==(const RhythmLimit&) const = default;
};

struct RROpt {
  static constexpr std::size_t kSize = 112;
  RhythmLimit tachy{110, 105, 1, 0, 12, 10, 15};
  RhythmLimit brady{50, 55, 1, 0, 12, 10, 15};
  RhythmLimit arrhythmia{35, 35, 1, 0, 12, 10, 20};
  RhythmLimit rigid{1, 1, 1, 0, 12, 10, 60};
  bool operator==(const RROpt&) const = default;
};

struct PauseOpt {
  static constexpr std::size_t kSize = 8;
  std::int32_t nPause1 = 1700;  // ms
  std::int32_t nPause2 = 3000;  // ms
  bool operator==(const PauseOpt&) const = default;
};

struct ExOpt {
  static constexpr std::size_t kSize = 12;
  std::int32_t nPrematureSv = 17;  // percent
  std::int32_t nPrematureV = 17;   // percent
  std::int32_t nAvgBeats = 8;
  bool operator==(const ExOpt&) const = default;
};

struct ShabOpt {
  static constexpr std::size_t kSize = 24;
  std::int32_t bSameForAll = 1;
  std::int32_t nSimilarity[3] = {75, 75, 75};  // percent
  std::int32_t nBeforeQ = 80;                  // ms
  std::int32_t nAfterQ = 180;                  // ms
  bool operator==(const ShabOpt&) const = default;
};

struct STOpt {
  static constexpr std::size_t kSize = 84;
  std::int32_t nJOffset = 80;      // ms
  std::int32_t nAvgBeats = 12;
  std::int32_t nMinDuration = 20;  // s
  std::int32_t nElevation[3] = {200, 200, 200};   // µV
  std::int32_t nDepression[3] = {100, 100, 100};  // µV
  std::int32_t bDepression[3] = {1, 1, 1};
  std::int32_t bDepressionSlope[3] = {1, 1, 1};
  std::int32_t bElevation[3] = {1, 1, 1};
  std::int32_t bElevationSlope[3] = {1, 1, 1};
  bool operator==(const STOpt&) const = default;
};

struct HRVProp {
  static constexpr std::size_t kSize = 20;
  std::int32_t nHistStep5Min = 25;  // ms
  std::int32_t nHistStepLong = 5;   // ms
  std::int32_t nHistMinRR = 40;
  std::int32_t nSpectrumWindow = 3;
  std::int32_t nRangePercent = 5;
  bool operator==(const HRVProp&) const = default;
};

// One row of the blood-pressure norm table (17 int32, 68 bytes).
struct AdNormRow {
  std::int32_t nSysDayHigh = 0, nSysDayLow = 0, nDiaDayHigh = 0, nDiaDayLow = 0;
  std::int32_t nSysNightHigh = 0, nSysNightLow = 0, nDiaNightHigh = 0, nDiaNightLow = 0;
  std::int32_t nSysDayVar = 0, nSysNightVar = 0, nDiaDayVar = 0, nDiaNightVar = 0;
  std::int32_t nReserved[4] = {};
  std::int32_t nMaxPressure = 0;
  bool operator==(const AdNormRow&) const = default;
};

inline constexpr int kAdNormRows = 22;
inline constexpr int kAdultAgeGroup = 17;
using AdNormTable = std::array<AdNormRow, kAdNormRows>;
inline constexpr std::size_t kAdNormTableSize = 1496;

// The built-in norm table, rows by age index (17 = adults).
const AdNormTable& DefaultAdNormTable();

// Heart-rate limits of one age class (beats a minute): tachycardia onset
// and end, bradycardia onset and end.
struct HrNormRow {
  std::int32_t nTachyOn = 0, nTachyOff = 0, nBradyOn = 0, nBradyOff = 0;
  bool operator==(const HrNormRow&) const = default;
};
inline constexpr int kHrNormRows = 18;  // newborn .. 15 years, then adults (17)
using HrNormTable = std::array<HrNormRow, kHrNormRows>;
// Children's rows by age class; each end lies 7 % inside its onset. Row 17
// holds the adult thresholds (the defaults of the rate criteria).
const HrNormTable& DefaultHrNormTable();

inline constexpr int kReportChecks = 36;
using ReportChecks = std::array<std::int32_t, kReportChecks>;
// All sections on except index 27.
ReportChecks DefaultReportChecks();

static_assert(sizeof(RROpt) == RROpt::kSize);
static_assert(sizeof(PauseOpt) == PauseOpt::kSize);
static_assert(sizeof(ExOpt) == ExOpt::kSize);
static_assert(sizeof(ShabOpt) == ShabOpt::kSize);
static_assert(sizeof(STOpt) == STOpt::kSize);
static_assert(sizeof(HRVProp) == HRVProp::kSize);
static_assert(sizeof(AdNormRow) == 68);
static_assert(sizeof(AdNormTable) == kAdNormTableSize);
static_assert(sizeof(ReportChecks) == 144);
