// Document statistics: the day/night heart-rate summary and the statistics
// table per mark type.

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/oletime.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

void CQuorvelDoc::CalcRateSummary() {
  RateSummary s;
  s.nNightBeg = m_nNightBegPos;
  s.nNightEnd = m_nNightEndPos;
  s.nWindowBeats = 12;
  // The hourly rates count their hours from the first full clock hour.
  const platform::DateTime start = platform::LocalTime(m_timeStart);
  s.nFirstHourEnd = SampleIndex(3600 - (start.minute * 60 + start.second)) * kSampleRate;

  const bool night = s.nNightBeg < s.nNightEnd;
  for (const QrsBeatRecord& q : m_listQRS) {
    if (night && s.nNightBeg < q.nPos && q.nPos < s.nNightEnd) {
      s.nNightSumRR += q.nRR;
      ++s.nNightCount;
    } else {
      s.nDaySumRR += q.nRR;
      ++s.nDayCount;
    }
  }
  s.nDayMeanRR = s.nDayCount ? s.nDaySumRR / s.nDayCount : s.nDaySumRR;
  s.nNightMeanRR = s.nNightCount ? s.nNightSumRR / s.nNightCount : s.nNightSumRR;
  if (s.nDayCount != 0 && s.nDayMeanRR != 0)
    s.dNightDayRatio = static_cast<double>(s.nNightMeanRR) / static_cast<double>(s.nDayMeanRR);
  if (s.nDayMeanRR != 0) s.nDayRate = static_cast<std::int32_t>(60000 / s.nDayMeanRR);
  if (s.nNightMeanRR != 0) s.nNightRate = static_cast<std::int32_t>(60000 / s.nNightMeanRR);
  m_rateSummary = s;

  if (m_services.analysis) m_services.analysis->CalcRateSummary(*this);
}

namespace {

bool IsEctopyStatType(int type) {
  switch (type) {
    case MarkType::SvSingle: case MarkType::SvCouplet: case MarkType::SvTriplet:
    case MarkType::SvRun: case MarkType::SvROnT:
    case MarkType::VSingle: case MarkType::VCouplet: case MarkType::VTriplet:
    case MarkType::VRun: case MarkType::VROnT:
      return true;
    default:
      return false;
  }
}

bool NeedsRangeStats(int type) {
  return (type >= MarkType::Tachycardia && type <= MarkType::Rigid) ||
         (type >= MarkType::StLead1 && type <= MarkType::StLead3);
}

void KeepMin(std::int32_t& slot, std::int64_t v) {
  if (v < slot) slot = static_cast<std::int32_t>(v);
}
void KeepMax(std::int32_t& slot, std::int64_t v) {
  if (v > slot) slot = static_cast<std::int32_t>(v);
}

}  // namespace

void CQuorvelDoc::CalcMarkStatistics() {
  WaitCursor wait(m_services.prompt);
  platform::CriticalSectionLock results(m_services.locks->g_csResults);
  CalcRateSummary();

  // Slots of a row: 0 marks, 1 total duration (frames), 2 beats, 3/4 the
  // smallest and largest duration, rate or coupling interval, 5 the sum of
  // the coupling intervals, 6/7/8 the post-ectopic intervals, 9/10/11 the
  // longest mark (start, duration, rate), 12/13/14 the mark with the most
  // extreme rate (start, duration, rate).
  m_markStat = {};
  for (auto& row : m_markStat) {
    row[3] = INT_MAX;
    row[6] = INT_MAX;
  }
  m_markStat[MarkType::Bradycardia][14] = INT_MAX;

  std::int64_t sumRR = 0;
  std::int32_t usable = 0, artefacts = 0;
  for (const QrsBeatRecord& q : m_listQRS) {
    if (q.nFlags & QrsBeatRecord::kFlagUserArtefact) {
      ++artefacts;
    } else {
      sumRR += q.nRR;
      ++usable;
    }
  }
  m_markStat[MarkType::Quality][2] = artefacts;

  std::vector<MarkRecord> marks;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    marks = m_listMarks;
  }
  for (MarkRecord m : marks) {
    if (!IsValidMarkType(m.nType)) continue;
    if (NeedsRangeStats(m.nType)) MarkRangeStats(m);
    auto& row = m_markStat[static_cast<std::size_t>(m.nType)];
    row[0] += 1;
    row[1] += m.nDur;
    row[2] += m.nBeats;
    const std::int64_t perBeat = m.nBeats != 0 ? FramesToMs(std::int64_t(m.nDur)) / m.nBeats : 0;
    const std::int32_t d = perBeat > 0 ? static_cast<std::int32_t>(60000 / perBeat) : 60;
    if (m.nDur > row[10]) {
      row[9] = m.nStart;
      row[10] = m.nDur;
      row[11] = d;
    }
    if (!m_markTypes[static_cast<std::size_t>(m.nType)].bByCount) {
      // The mark with the most extreme rate: the fastest tachycardia, the
      // slowest bradycardia, the fastest of any other kind.
      std::int32_t rate = d;
      bool better = d > row[14];
      if (m.nType == MarkType::Tachycardia) {
        rate = m.nMaxHR;
        better = rate > row[14];
      } else if (m.nType == MarkType::Bradycardia) {
        rate = m.nMinHR;
        better = rate < row[14];
      }
      if (better) {
        row[12] = m.nStart;
        row[13] = m.nDur;
        row[14] = rate;
      }
    }
    if (m.nType >= MarkType::Pause1 && m.nType <= MarkType::Pause2RR) {
      KeepMin(row[3], m.nDur);
      KeepMax(row[4], m.nDur);
    } else if (IsEctopyStatType(m.nType)) {
      KeepMin(row[3], m.nExtra);
      KeepMax(row[4], m.nExtra);
      row[5] += m.nExtra;
      KeepMin(row[6], m.nState);
      KeepMax(row[7], m.nState);
      row[8] += m.nState;
    } else {
      KeepMin(row[3], d);
      KeepMax(row[4], d);
    }
  }

  // Row 0: the time and the beats outside the rate episodes.
  auto& all = m_markStat[0];
  const auto& tachy = m_markStat[MarkType::Tachycardia];
  const auto& brady = m_markStat[MarkType::Bradycardia];
  all[1] = static_cast<std::int32_t>(MsToFrames(sumRR) - tachy[1] - brady[1]);
  all[2] = usable - tachy[2] - brady[2];

  // Second pass: the representative mark of the ectopy types that count
  // events (slots 12, 13 and 14: start, duration and its value), which the
  // report shows as a fragment. A single or R-on-T beat is the one whose
  // coupling and post-ectopic intervals lie nearest their means (value: the
  // distance, ms); a couplet, triplet or run the one with the shortest mean
  // interval (value: that interval, ms).
  const auto singleLike = [](int t) {
    return t == MarkType::SvSingle || t == MarkType::SvROnT || t == MarkType::VSingle || t == MarkType::VROnT;
  };
  const auto runLike = [](int t) {
    return (t >= MarkType::SvCouplet && t <= MarkType::SvRun) || (t >= MarkType::VCouplet && t <= MarkType::VRun);
  };
  std::array<bool, kMarkTypeCount> picked{};
  for (const MarkRecord& m : marks) {
    if (!IsValidMarkType(m.nType) || !(singleLike(m.nType) || runLike(m.nType))) continue;
    auto& row = m_markStat[static_cast<std::size_t>(m.nType)];
    std::int64_t value = 0;
    if (singleLike(m.nType)) {
      const std::int64_t n = std::max<std::int32_t>(1, row[0]);
      value = std::llabs(m.nExtra - std::int64_t(row[5]) / n) + std::llabs(m.nState - std::int64_t(row[8]) / n);
    } else {
      value = std::int64_t(m.nDur) * 5 / 2 / std::max<std::int32_t>(1, m.nBeats);
    }
    auto& seen = picked[static_cast<std::size_t>(m.nType)];
    if (!seen || value < row[14]) {
      seen = true;
      row[12] = m.nStart;
      row[13] = m.nDur;
      row[14] = static_cast<std::int32_t>(std::min<std::int64_t>(value, INT_MAX));
    }
  }

  // The group rows (pauses, supraventricular, ventricular, S-T) hold no
  // marks of their own: they get the marks, time and beats of their types.
  for (int t = 0; t < kMarkTypeCount; ++t) {
    const int parent = m_markTypes[static_cast<std::size_t>(t)].nParent;
    if (parent == t || !IsValidMarkType(parent) || !m_markTypes[static_cast<std::size_t>(parent)].bGroup) continue;
    if (parent != MarkType::Pauses && parent != MarkType::SvGroup && parent != MarkType::VGroup &&
        parent != MarkType::StGroup)
      continue;
    for (std::size_t slot = 0; slot < 3; ++slot)
      m_markStat[static_cast<std::size_t>(parent)][slot] += m_markStat[static_cast<std::size_t>(t)][slot];
  }
}

void CQuorvelDoc::CalcHourlyEvents() {
  HourTableInput in;
  in.samples = HasRecord() ? m_nSamples : 0;
  const platform::DateTime start = platform::LocalTime(m_timeStart);
  in.startOffsetSeconds = start.minute * 60 + start.second;
  in.nightBeg = m_nNightBegPos;
  in.nightEnd = m_nNightEndPos;
  const RateSummary& s = m_rateSummary;
  in.rates.mean = s.nHourRate;
  in.rates.min = s.nHourMinRate;
  in.rates.max = s.nHourMaxRate;
  const std::int64_t beats = std::int64_t(s.nDayCount) + s.nNightCount;
  const std::int64_t sumRR = s.nDaySumRR + s.nNightSumRR;
  in.rates.groupMean = {sumRR > 0 ? static_cast<std::int32_t>(60000 * beats / sumRR) : 0, s.nDayRate, s.nNightRate};
  if (s.nNightBeg >= s.nNightEnd) in.rates.groupMean[kRateDay] = in.rates.groupMean[kRateAll];
  for (std::size_t g = 0; g < 3; ++g) {
    in.rates.groupMin[g] = s.nSlowestRate[g];
    in.rates.groupMax[g] = s.nFastestRate[g];
  }
  std::vector<MarkRecord> marks;
  {
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    marks = m_listMarks;
  }
  in.beats = m_listQRS;
  in.marks = marks;
  m_nHourRows = BuildHourTable(in, m_hourTable);
  SendToViews(UWM_HOURLY_TABLE_CHANGED, 0, 0);
}

void CQuorvelDoc::ApplyPauseThresholds() {
  NamePauseTypes(m_markTypes, thePauseOpt.nPause1, thePauseOpt.nPause2);
  CalcRateSummary();
  CalcHourlyEvents();
  SendToViews(UWM_MARK_TYPES_CHANGED, 0, 0);
}
