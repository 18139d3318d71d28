// Rhythm searches over the beat list: parasystole (runs of ectopic beats
// whose inter-ectopic intervals are multiples of one base interval while
// their coupling intervals vary) and sudden R-R lengthening. Both replace
// every mark of type 39 with their findings.

#include <algorithm>
#include <cstdlib>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/rhythm_search.h"

std::int32_t MatchIntervalHarmonics(std::int32_t a, std::int32_t b, std::int32_t tolerance) {
  if (std::abs(a - b) < tolerance) return (a + b) / 2;
  for (std::int32_t k = 2; k <= 4; ++k) {
    if (std::abs(a - b / k) < tolerance) return (a + b / k) / 2;
    if (std::abs(a / k - b) < tolerance) return (b + a / k) / 2;
  }
  return 0;
}

namespace {

// A run ends when no ectopic beat of its class came for this long (ms).
constexpr std::int32_t kRunGapMs = 6001;
// Base intervals must be longer than this (ms).
constexpr std::int32_t kMinBaseMs = 1100;
constexpr int kMaxJumpMarks = 200;
constexpr SampleIndex kJumpBinFrames = 720000;  // 30 minutes
constexpr int kJumpBins = 128;
constexpr int kJumpHistogram = 10;  // first histogram field of m_tsResult
constexpr int kJumpPeakBin = 138;

MarkRecord SearchMark(SampleIndex start, SampleIndex dur) {
  MarkRecord m;
  m.nStart = static_cast<std::int32_t>(start);
  m.nDur = static_cast<std::int32_t>(dur);
  m.nType = MarkType::Other;
  m.nReserved42[0] = MarkRecord::kOriginRhythmSearch;
  return m;
}

}  // namespace

void CQuorvelDoc::RunRhythmSearch(int kind, const std::function<void(TsResult&)>& walk) {
  WaitCursor wait(m_services.prompt);
  {
    // The calculation's merge and the background refresh change both lists
    // (results lock first, as every holder of both takes them).
    platform::CriticalSectionLock results(m_services.locks->g_csResults);
    platform::CriticalSectionLock lock(m_services.locks->g_csMarkList);
    std::erase_if(m_listMarks, [](const MarkRecord& m) { return m.nType == MarkType::Other; });
    m_tsResult = {};
    walk(m_tsResult);
    m_nTsResultKind = kind;
  }
  SendToViews(UWM_MARKS_CHANGED, 0, 0);
}

void CQuorvelDoc::SearchParasystole() {
  RunRhythmSearch(1, [this](TsResult& r) {
    bool run = false;
    std::int32_t runClass = 0, k = 0, base = 0, minCI = 0, maxCI = 0;
    SampleIndex first = 0, prev = 0, last = 0;
    std::int64_t sum = 0, sumSq = 0, sinceLast = 0;
    // AddMark leaves the beats of a type-39 mark as they are, so the walk
    // can go on over the list itself.
    for (const QrsBeatRecord& q : m_listQRS) {
      const std::int32_t d = q.nRR;
      if (run && sinceLast + d >= kRunGapMs) {
        if (k >= m_nMinIEI && k > 1) {
          const std::int64_t mean = sum / k;
          const std::int64_t variance = k * (sumSq / k - mean * mean) / (k - 1);
          if (variance >= m_nCIVarThreshold) {
            const auto dur = static_cast<std::int32_t>(last - first);
            const auto start = static_cast<std::int32_t>(first);
            if (r[0] == 0) {
              r[2] = r[3] = base;
              r[8] = start;
              r[9] = dur;
            } else {
              if (base < r[2]) r[2] = base, r[8] = start, r[9] = dur;
              if (base > r[3]) r[3] = base;
            }
            ++r[0];
            r[1] += dur;
            if (dur > r[5]) r[4] = base, r[5] = dur, r[6] = start, r[7] = dur;
            AddMark(SearchMark(first, dur));
          }
        }
        run = false;
      }
      const bool ectopic = q.nClass == BeatClass::Supraventricular || q.nClass == BeatClass::Ventricular;
      if (!run) {
        if (!ectopic) continue;
        run = true;
        runClass = q.nClass;
        k = 1;
        first = prev = last = q.nPos;
        minCI = maxCI = d;
        sum = d;
        sumSq = std::int64_t(d) * d;
        sinceLast = 0;
        base = 0;
        continue;
      }
      if (q.nClass != runClass) {
        sinceLast += d;
        continue;
      }
      sinceLast = 0;
      sum += d;
      sumSq += std::int64_t(d) * d;
      ++k;
      last = q.nPos;
      minCI = std::min(minCI, d);
      maxCI = std::max(maxCI, d);
      const auto interval = static_cast<std::int32_t>(FramesToMs(q.nPos - prev));
      prev = q.nPos;
      if (k == 2) {
        base = interval;
        continue;
      }
      const std::int32_t t = MatchIntervalHarmonics(base, interval, m_nIEIPairTol);
      if (t > kMinBaseMs) {
        base = t;
      } else if (t < kMinBaseMs) {
        if (k == 3)
          run = false;  // no base interval: dropped without a mark
        else
          sinceLast = kRunGapMs;  // the next beat ends the run
      }
    }
    if (r[0] == 0) r[0] = -1;
  });
}

void CQuorvelDoc::SearchRRJumps() {
  RunRhythmSearch(2, [this](TsResult& r) {
    std::int32_t ring[4] = {};
    std::int64_t s = 0;
    int c = 0, marks = 0;
    std::size_t i = 0;
    for (const QrsBeatRecord& q : m_listQRS) {
      const std::int32_t d = q.nRR;
      ++c;
      const bool excluded = (q.nFlags & QrsBeatRecord::kFlagsUnusable) != 0 ||
                            q.nClass == BeatClass::Supraventricular || q.nClass == BeatClass::Ventricular ||
                            q.nClass == BeatClass::Artefact || q.nClass == BeatClass::VentricularUnconfirmed ||
                            q.nClass == BeatClass::SupraventricularUnconfirmed;
      if (excluded) {
        c = 0;
      } else if (c >= 4 && marks < kMaxJumpMarks && d > m_nRRJumpSens + s / 3) {
        const std::int32_t dur = MsToFrames(d);
        const SampleIndex start = q.nPos - dur;
        if (d > r[9]) {
          r[9] = d;
          r[8] = static_cast<std::int32_t>(start);
          r[2] = static_cast<std::int32_t>(s / 3);
        }
        ++marks;
        const auto bin = static_cast<int>(std::clamp<SampleIndex>(q.nPos / kJumpBinFrames, 0, kJumpBins - 1));
        ++r[static_cast<std::size_t>(kJumpHistogram + bin)];
        AddMark(SearchMark(start, dur));
      }
      // The sum of the last three R-R intervals.
      s += d - ring[(i + 1) & 3];
      ring[i & 3] = d;
      ++i;
    }
    r[0] = marks;
    int peak = 0;
    for (int b = 1; b < kJumpBins; ++b)
      if (r[static_cast<std::size_t>(kJumpHistogram + b)] > r[static_cast<std::size_t>(kJumpHistogram + peak)])
        peak = b;
    r[kJumpPeakBin] = peak;
  });
}

void CQuorvelDoc::OnTimeSeqAnalysis() {
  if (!m_services.prompt) return;
  const TimeSeqParams params{m_nMinIEI, m_nCIVarThreshold, m_nIEIPairTol, m_nRRJumpSens};
  const std::optional<TimeSeqParams> result =
      m_services.prompt->RunTimeSeqDialog(params, [this](TimeSeqSearch search, const TimeSeqParams& p) {
        if (search == TimeSeqSearch::Parasystole) {
          m_nMinIEI = p.nMinIEI;
          m_nCIVarThreshold = p.nCIVarThreshold;
          m_nIEIPairTol = p.nIEIPairTol;
          SearchParasystole();
        } else {
          m_nRRJumpSens = p.nRRJumpSens;
          SearchRRJumps();
        }
      });
  if (!result) return;
  m_nMinIEI = result->nMinIEI;
  m_nCIVarThreshold = result->nCIVarThreshold;
  m_nIEIPairTol = result->nIEIPairTol;
  m_nRRJumpSens = result->nRRJumpSens;
}
