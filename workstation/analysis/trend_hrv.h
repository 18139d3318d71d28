#pragma once
// CTrendHRV: the trend generator of a record. Fed the beat list in order
// (after Reset), it builds the time series of the trend graphs, the zebras,
// the hourly tables and the report:
//   - per 5-minute segment (300000 ms of summed R-R) the standard deviation
//     of R-R and the RMSSD, with their extremes, the sum and count of the
//     segment deviations and the record's counts of R-R differences and of
//     differences over 50 ms;
//   - per ectopy bin (period in minutes from "TrendEX_Prop") the counts of
//     supraventricular, ventricular and all ectopic beats, each with its
//     largest count and the bin where it occurred;
//   - per R-R trend step ("TrendRR_Prop") the minimum, mean and maximum R-R
//     in ms, the extremes taken over the moving average of the last
//     "cycles" usable R-R values;
//   - per S-T trend step ("TrendST_Prop") and lead the S-T level
//     (late S-T minus isoline) in microvolts, averaged over the last
//     "cycles" beats, with each lead's largest elevation and depression.
// Values that cannot be computed are kNotComputed (INT_MAX). Every series
// holds kTrendBins values; beats beyond the last bin are left out (never
// wrapped onto earlier bins).
//
// The document holds one (CQuorvelDoc::m_trendHRV), fed by the merge of the
// calculation; the background refresh builds its own on every pass and
// hands the frame an owned copy. Not thread safe: whoever feeds it owns it.
//
// Properties: three int32 per trend kind, kept in profile section
// "Options" as 12-byte binaries "TrendRR_Prop" (default 0, 2, 12),
// "TrendST_Prop" (1, 2, 16) and "TrendEX_Prop" (0, 5, 16): int 0 leaves out
// artefacts (1) or not (0), int 1 is the period in minutes, int 2 the cycles
// per value. A generator constructed with a profile reads each binary only
// when it is exactly 12 bytes long and writes all three back when it is
// destroyed; copies carry the data but not the profile binding.

#include <array>
#include <cstdint>

#include "platform/arith.h"
#include "workstation/core/records.h"

namespace platform {
class Profile;
}

struct TrendProps {
  std::int32_t bNoArtefacts = 0;  // 1: artefact beats are left out
  std::int32_t nMinutes = 1;      // period of one value (bin), minutes
  std::int32_t nCycles = 12;      // beats averaged for one value
  bool operator==(const TrendProps&) const = default;
};
static_assert(sizeof(TrendProps) == 12);

inline constexpr TrendProps kTrendRRDefault{0, 2, 12};
inline constexpr TrendProps kTrendSTDefault{1, 2, 16};
inline constexpr TrendProps kTrendEXDefault{0, 5, 16};

class CTrendHRV {
 public:
  static constexpr int kTrendBins = 2048;
  static constexpr std::int32_t kSegmentMs = 300000;
  static constexpr std::int32_t kFramesPerMinute = 24000;
  static constexpr int kLeads = 3;

  explicit CTrendHRV(platform::Profile* profile = nullptr);
  ~CTrendHRV();
  CTrendHRV(const CTrendHRV&) = default;
  CTrendHRV& operator=(const CTrendHRV&) = default;

  // Settings of the trend kinds (periods limited to 1..600 minutes and
  // cycles to 1..128 when they are used). Setting them writes them to the
  // generator's profile, when it has one; false when that write failed.
  [[nodiscard]] bool SetProps(const TrendProps& rr, const TrendProps& st, const TrendProps& ex);
  void LoadProps(const platform::Profile& profile);
  [[nodiscard]] bool SaveProps(platform::Profile& profile) const;

  // Clears series and state for a record of `recordSeconds`; derives the bin
  // counts from the record length and the periods.
  void Reset(std::int64_t recordSeconds);
  // Adds one beat, in list order.
  void AddBeat(const QrsBeatRecord& beat);
  // Stores the R-R and S-T values of the step of the last beat added (a
  // step is otherwise stored when a beat of a later step arrives). Beats
  // may still be added afterwards: the step is stored again with them.
  void Finish();

  // Bin periods in frames.
  // Bin periods (minutes and frames) in use since the last Reset.
  std::int32_t RRMinutes() const { return m_use[0].nMinutes; }
  std::int32_t STMinutes() const { return m_use[1].nMinutes; }
  std::int32_t EXMinutes() const { return m_use[2].nMinutes; }
  std::int64_t RRBinFrames() const { return std::int64_t(m_use[0].nMinutes) * kFramesPerMinute; }
  std::int64_t STBinFrames() const { return std::int64_t(m_use[1].nMinutes) * kFramesPerMinute; }
  std::int64_t EXBinFrames() const { return std::int64_t(m_use[2].nMinutes) * kFramesPerMinute; }

  // ===== Properties: [0] R-R trend, [1] S-T trend, [2] ectopy counts =====
  std::array<TrendProps, 3> m_props{kTrendRRDefault, kTrendSTDefault, kTrendEXDefault};

  // ===== 5-minute heart-rate variability =====
  std::array<std::int32_t, kTrendBins> m_nSD{};     // ms; INT_MAX = no result
  std::array<std::int32_t, kTrendBins> m_nRMSSD{};  // ms; INT_MAX = no result
  std::int32_t m_nSegments = 0;                     // closed segments
  std::int32_t m_nMaxSD = 0, m_nMaxSDSeg = 0, m_nMinSD = INT_MAX, m_nMinSDSeg = 0;
  std::int32_t m_nMaxRMSSD = 0, m_nMaxRMSSDSeg = 0, m_nMinRMSSD = INT_MAX, m_nMinRMSSDSeg = 0;
  std::int64_t m_nSumSD = 0;   // sum of the segment SDs (mean = sum / count)
  std::int32_t m_nCountSD = 0;
  std::int64_t m_nDiffs = 0;   // R-R differences counted
  std::int64_t m_nDiffs50 = 0;  // differences above 50 ms (pNN50 = 100 x this / m_nDiffs)

  // ===== Ectopy counts per bin =====
  std::int32_t m_nEXBins = 0;  // bins of the record
  std::array<std::int32_t, kTrendBins> m_nSupra{}, m_nVentr{}, m_nEctopic{};
  std::int32_t m_nMaxSupra = 0, m_nMaxSupraBin = 0;
  std::int32_t m_nMaxVentr = 0, m_nMaxVentrBin = 0;
  std::int32_t m_nMaxEctopic = 0, m_nMaxEctopicBin = 0;

  // ===== R-R trend per step (ms; INT_MAX = no usable beat in the step) =====
  std::int32_t m_nRRSteps = 0;
  std::array<std::int32_t, kTrendBins> m_nRRMin{}, m_nRRMean{}, m_nRRMax{};

  // ===== S-T trend per step and lead (microvolts; INT_MAX = none) =====
  std::int32_t m_nSTSteps = 0;
  std::array<std::array<std::int32_t, kTrendBins>, kLeads> m_nST{};
  // Per lead: largest value (elevation) and smallest (depression) with their
  // steps; 0 and step 0 when no step has a value.
  std::array<std::int32_t, kLeads> m_nSTMax{}, m_nSTMaxBin{}, m_nSTMin{}, m_nSTMinBin{};
  std::array<bool, kLeads> m_bSTFound{};

 private:
  struct StepAccum {
    std::int64_t sum = 0;
    std::int32_t n = 0;
  };
  void CloseSegment();
  void CloseRRStep();
  void CloseSTStep();
  void EnterRRStep(std::int64_t step);
  void EnterSTStep(std::int64_t step);

  // The profile the properties are written back to; not passed on to copies.
  struct ProfileBinding {
    platform::Profile* p = nullptr;
    ProfileBinding() = default;
    explicit ProfileBinding(platform::Profile* profile) : p(profile) {}
    ProfileBinding(const ProfileBinding&) {}
    ProfileBinding& operator=(const ProfileBinding&) { return *this; }
  };
  ProfileBinding m_profile;
  // m_props limited to sane ranges (periods 1..600 min, cycles 1..128),
  // taken at Reset.
  std::array<TrendProps, 3> m_use{kTrendRRDefault, kTrendSTDefault, kTrendEXDefault};

  // Current 5-minute segment.
  std::int64_t m_nSegTime = 0;  // ms accumulated
  std::int32_t m_nSegBeats = 0;
  std::int64_t m_nSegSum = 0, m_nSegSumSq = 0, m_nSegSumDiff2 = 0;
  std::int32_t m_nLastRR = 1000;  // last usable R-R

  // Current R-R step.
  std::int64_t m_nRRStep = -1;
  StepAccum m_rrMean;
  std::int32_t m_nRRStepMin = INT_MAX, m_nRRStepMax = 0;
  std::array<std::int32_t, 128> m_rrRing{};
  std::int64_t m_nRRRingSum = 0;
  std::int32_t m_nRRRingN = 0, m_nRRRingIdx = 0;

  // Current S-T step.
  std::int64_t m_nSTStep = -1;
  std::array<StepAccum, kLeads> m_stMean{};
  std::array<std::array<std::int32_t, 128>, kLeads> m_stRing{};
  std::array<std::int64_t, kLeads> m_nSTRingSum{};
  std::array<std::int32_t, kLeads> m_nSTRingN{}, m_nSTRingIdx{};
};
