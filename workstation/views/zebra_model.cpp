/*
 * Turns a document's marks and trends into small colour strips that share one time axis, and
 * decides where their rows sit on screen. Rebuild scales mark positions to pixel columns, gathers
 * them in m_counts and colours the strips from those sums, then paints the activity and heart-rate
 * strips from their own trends. Row visibility, open state and tops live in the document's
 * mark-type table, so the layout half works without a picture. ToggleAt, ExpandAll and CollapseAll
 * finish with Relayout, whose tops RowAt and NeighbourRow read; Relayout must therefore have run
 * before either is asked.
 */
#include "workstation/views/zebra_model.h"

#include <algorithm>
#include <climits>
#include <mutex>

#include "platform/arith.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/quorvel_doc.h"

using platform::MulDiv;

namespace {

constexpr ScaleColour kBlue = ScaleRGB(0, 0, 255);
constexpr ScaleColour kWhite = ScaleRGB(255, 255, 255);

bool ValidType(int t) { return t >= 0 && t < kMarkTypeCount; }

// Scales a record position to a pixel column: position 25000 of 50000 at drawW 1000 gives column
// 500. A position at the very end would give drawW itself, so the clamp keeps it in the last
// column. Needs samples above 0 and cols of at least 1; Rebuild returns early otherwise.
int Column(std::int64_t pos, int drawW, std::int64_t samples, int cols) {
  const std::int64_t x = pos * drawW / samples;
  return static_cast<int>(std::clamp<std::int64_t>(x, 0, cols - 1));
}

}  // namespace

// Both tables get their full size here and keep it, so a change of width never reallocates them.
// m_counts is flat: type times kBitmapW plus column.
CZebraModel::CZebraModel(CQuorvelDoc* doc) : m_pDoc(doc), m_counts(std::size_t(kMarkTypeCount) * kBitmapW, 0) {
  for (auto& row : m_rows) row.assign(std::size_t(kBitmapW) * kBitmapH, ScaleRGB(240, 240, 240));
}

int CZebraModel::Count(int type, int column) const {
  if (!ValidType(type) || column < 0 || column >= kBitmapW) return 0;
  return m_counts[std::size_t(type) * kBitmapW + column];
}

void CZebraModel::Fill(int type, ScaleColour colour) { std::fill(m_rows[type].begin(), m_rows[type].end(), colour); }

// Clips to the bitmap on both sides, so callers may pass widths that run past the right edge.
void CZebraModel::Column(int type, int x, int width, ScaleColour colour) {
  const int x0 = std::max(0, x), x1 = std::min(kBitmapW, x + width);
  if (x1 <= x0) return;
  for (int y = 0; y < kBitmapH; ++y) {
    ScaleColour* line = m_rows[type].data() + std::size_t(y) * kBitmapW;
    std::fill(line + x0, line + x1, colour);
  }
}

// Out-of-range targets are dropped silently. The limit is m_nCols rather than kBitmapW, so m_nCols
// must be set before counting starts.
void CZebraModel::Add(int type, int column, int amount) {
  if (ValidType(type) && column >= 0 && column < m_nCols) m_counts[std::size_t(type) * kBitmapW + column] += amount;
}

// A record of 86400 s has 1440 minutes; with 5-minute steps that is 288. The lower bound of 1 lets
// callers divide by the result.
int CZebraModel::TrendSteps() const {
  if (!m_pDoc) return 1;
  int stepMinutes = m_pDoc->m_trendHRV ? m_pDoc->m_trendHRV->RRMinutes() : 1;
  if (stepMinutes <= 0) stepMinutes = 1;
  const std::int64_t minutes = m_pDoc->m_nDuration / 60;
  return static_cast<int>(std::clamp<std::int64_t>(minutes / stepMinutes, 1, kBitmapW));
}

void CZebraModel::Rebuild(int drawW, const ZebraColours& colours) {
  CQuorvelDoc* doc = m_pDoc;
  // Leaving here keeps the previous picture, counts and built flag as they were.
  if (!doc || !doc->HasRecord() || doc->m_nSamples <= 0 || doc->m_nDuration <= 0) return;
  m_bBuilt = true;
  m_nDrawW = drawW;
  m_nCols = std::clamp(drawW, 0, kBitmapW);
  // BuildHeartRateRow appends its points, so without this each rebuild would lengthen the curves.
  for (auto& c : m_curves) c.clear();
  std::fill(m_counts.begin(), m_counts.end(), 0);
  auto& types = doc->m_markTypes;
  for (int t = 2; t < kMarkTypeCount; ++t) {
    Fill(t, colours.window);
    types[t].nMarks = types[t].nTotalDur = types[t].nTotalBeats = 0;
  }
  if (m_nCols <= 0) return;
  const std::int64_t n = doc->m_nSamples;
  {
    // Held for the whole pass, so the list cannot change under the iteration by code taking the
    // same lock.
    std::lock_guard lock(doc->Locks().g_csMarkList);
    for (const MarkRecord& mark : doc->m_listMarks) {
      const int t = mark.nType;
      if (!ValidType(t)) continue;
      // Parent 0 stands for "no parent"; an invalid parent number is treated the same way.
      const int p = ValidType(types[t].nParent) ? types[t].nParent : 0;
      const std::int64_t s = mark.nStart, d = std::max(0, mark.nDur), b = std::max(0, mark.nBeats);
      // The :: is needed because the member function Column hides the free one inside the class.
      const int x0 = ::Column(s, drawW, n, m_nCols);
      if (!types[t].bByCount) {
        const int x1 = ::Column(s + d, drawW, n, m_nCols);
        ScaleColour* line = m_rows[t].data() + 4 * kBitmapW;
        std::fill(line + x0, line + std::max(x0, x1) + 1, kBlue);
        // Counting the end column makes the colouring pass below draw a full-height blue tick
        // there, on top of the bar.
        Add(t, x1, 1);
      }
      bool parentCounted = false;
      if (p != 0 && b > 0 && (t == MarkType::SvBigeminy || t == MarkType::VBigeminy ||
                              t == MarkType::SvTrigeminy || t == MarkType::VTrigeminy)) {
        // A bigeminy counts every second beat of its run in the parent
        // row, a trigeminy every third.
        const bool big = t == MarkType::SvBigeminy || t == MarkType::VBigeminy;
        const int every = big ? 2 : 3;
        // Rounds up, because the first beat of the run counts: 7 beats of a trigeminy give (7 + 2)
        // / 3 = 3, placed 0, 3 and 6 gaps after the start. The gap is the run's mean beat spacing,
        // as the mark holds no single beat positions.
        const std::int64_t beats = (b + every - 1) / every, gap = d / b;
        for (std::int64_t k = 0; k < beats; ++k) Add(p, ::Column(s + k * every * gap, drawW, n, m_nCols), 1);
        parentCounted = true;
      }
      types[t].nMarks += 1;
      types[t].nTotalDur += static_cast<std::int32_t>(d);
      types[t].nTotalBeats += static_cast<std::int32_t>(b);
      if (p != 0) {
        types[p].nMarks += 1;
        types[p].nTotalDur += static_cast<std::int32_t>(d);
        types[p].nTotalBeats += static_cast<std::int32_t>(b);
      }
      // The type's own row is weighted by beats, while the parent row gets 1 per mark unless the
      // loop above already spread the beats there.
      Add(t, x0, static_cast<int>(b));
      if (p != 0 && !parentCounted) Add(p, x0, 1);
    }
  }
  for (int t = 2; t < kMarkTypeCount; ++t) {
    const std::int32_t* counts = m_counts.data() + std::size_t(t) * kBitmapW;
    for (int i = 0; i < m_nCols; ++i) {
      const int c = counts[i];
      if (c <= 0) continue;
      // One event gives level 0, pure blue; 3 give 2 x 255 / 10 = 51, a bluish violet; 11 or more
      // give 255, pure red. Duration rows stay blue whatever the count.
      const int level = types[t].bByCount ? MulDiv(std::min(c - 1, 10), 255, 10) : 0;
      Column(t, i, 1, ScaleRGB(level, 0, 255 - level));
    }
  }
  // These two refill their whole rows, so they must follow the colouring loop, which also visits
  // the activity row.
  BuildActivityRow(colours);
  BuildHeartRateRow(colours);
}

void CZebraModel::BuildActivityRow(const ZebraColours& colours) {
  const int t = MarkType::Activity;
  Fill(t, colours.light);
  const ActivityTrend& act = m_pDoc->m_actTrend;
  const int count = std::clamp(act.nPoints, 0, static_cast<int>(act.trend.size()));
  const int w = m_nDrawW;
  for (int i = 0; i < count; ++i) {
    const int a = act.trend[i];
    // White at 0 deepens to pure blue at 128, then turns towards red, reaching (254, 0, 1) at 255.
    const ScaleColour c = a < 128 ? ScaleRGB(255 - 2 * a, 255 - 2 * a, 255) : ScaleRGB(2 * a - 256, 0, 511 - 2 * a);
    // The extra pixel of width closes gaps left by integer division: at w 1000 with 300 points,
    // point 2 starts at 6 and point 3 at 10, but w / count is only 3. The next point paints over
    // any surplus.
    Column(t, static_cast<int>(std::int64_t(i) * w / count), w / count + 1, c);
  }
}

int CZebraModel::ActivityAt(SampleIndex pos) const {
  if (!m_pDoc) return -1;
  const ActivityTrend& act = m_pDoc->m_actTrend;
  const int count = std::clamp(act.nPoints, 0, static_cast<int>(act.trend.size()));
  if (!act.bPresent || count == 0) return -1;
  // Point i is the mean of bytes i x step .. (i + 1) x step - 1, one byte
  // every kFramesPerActivityByte frames.
  const SampleIndex span = SampleIndex(kFramesPerActivityByte) * std::max(1, act.nStep);
  // Positions before the first or beyond the last point take the nearest one.
  const SampleIndex i = std::clamp<SampleIndex>(pos / span, 0, count - 1);
  return act.trend[static_cast<std::size_t>(i)];
}

void CZebraModel::BuildHeartRateRow(const ZebraColours& colours) {
  const int t = MarkType::HeartRate;
  Fill(t, colours.light);
  const CTrendHRV* trend = m_pDoc->m_trendHRV.get();
  if (!trend) return;
  const int lowRate = std::max(1, m_pDoc->theRROpt.brady.nOn), highRate = std::max(1, m_pDoc->theRROpt.tachy.nOn);
  // Rates become R-R intervals in ms, with a band of one eighth either side. With thresholds 50
  // and 120, rrS is 500 and rrL 1200, so the bands are 438..562 and 1050..1350; intervals between
  // them stay white.
  const int rrS = 60000 / highRate, rrL = 60000 / lowRate;
  const int fastLo = rrS - rrS / 8, fastHi = rrS + rrS / 8;
  const int slowLo = rrL - rrL / 8, slowHi = rrL + rrL / 8;
  const int steps = TrendSteps();
  const int stored = std::clamp(trend->m_nRRSteps, 0, CTrendHRV::kTrendBins);
  const int w = m_nDrawW;
  for (int i = 0; i < steps; ++i) {
    // INT_MAX marks a step without a value, both in the stored array and for steps past its end.
    // Such steps are white here and lie on the bottom line in the curves.
    const int raw = i < stored ? trend->m_nRRMean[i] : INT_MAX;
    ScaleColour c = kWhite;
    if (raw != INT_MAX) {
      const int r = std::clamp(raw, fastLo, slowHi);
      if (r > slowLo) {
        // Longer intervals fade to blue: with slowLo 1050 and slowHi 1350, r 1110 gives k = 60 x
        // 255 / 300 = 51. The red branch mirrors this for short intervals.
        const int k = MulDiv(r - slowLo, 255, std::max(1, slowHi - slowLo));
        c = ScaleRGB(255 - k, 255 - k, 255);
      } else if (r < fastHi) {
        const int k = MulDiv(fastHi - r, 255, std::max(1, fastHi - fastLo));
        c = ScaleRGB(255, 255 - k, 255 - k);
      }
    }
    Column(t, static_cast<int>(std::int64_t(w) * i / steps), w / steps + 1, c);
  }
  const std::array<const std::array<std::int32_t, CTrendHRV::kTrendBins>*, 3> series{
      &trend->m_nRRMin, &trend->m_nRRMean, &trend->m_nRRMax};
  for (int k = 0; k < 3; ++k) {
    auto& curve = m_curves[k];
    curve.reserve(steps);
    for (int m = 0; m < steps; ++m) {
      // An R-R of 750 ms is 80 a minute, so y = 60 - (80 - 20) x 60 / 180 = 40. The shortest
      // interval gives the fastest rate, so the first curve runs highest.
      const int r = m < stored ? (*series[k])[m] : INT_MAX;
      int y = kGraphH;
      if (r != INT_MAX && r > 0)
        y = kGraphH - std::clamp(MulDiv(60000 / std::max(r, 100) - 20, kGraphH, 180), 0, kGraphH);
      curve.push_back({MulDiv(m + 1, w, steps) + kLabelW + 1, y});
    }
  }
}

// ---- Layout ------------------------------------------------------------------

int CZebraModel::PinnedHeight() const {
  // In nRowState bit 0 says the row has a graph and bit 1 that it is open, hence 3 for an open
  // one.
  return m_pDoc && m_pDoc->m_markTypes[MarkType::HeartRate].nRowState == 3 ? kOpenRowH : kRowH;
}

int CZebraModel::Relayout() {
  if (!m_pDoc) return m_nTotalH = 0;
  auto& types = m_pDoc->m_markTypes;
  int y = PinnedHeight();
  int total = 0;
  // The total starts at type 1, but stacking below starts at type 2, since y already begins under
  // the pinned row.
  for (int t = 1; t < kMarkTypeCount; ++t)
    if (types[t].bRowShown) total += RowHeight(types[t]);
  for (int t = 2; t < kMarkTypeCount; ++t) {
    if (types[t].bRowShown) {
      types[t].nRowTop = y;
      y += RowHeight(types[t]);
    } else {
      types[t].nRowTop = -1;
    }
  }
  types[MarkType::HeartRate].nRowTop = 0;
  return m_nTotalH = total;
}

int CZebraModel::RowAt(int contentY, int clientY, bool pinnedClick) const {
  if (!m_pDoc) return -1;
  // Tested first and in client coordinates, because the pinned row does not scroll and other rows
  // can pass beneath it.
  if (pinnedClick && clientY >= 0 && clientY < PinnedHeight()) return MarkType::HeartRate;
  const auto& types = m_pDoc->m_markTypes;
  for (int t = 2; t < kMarkTypeCount; ++t) {
    const int top = types[t].nRowTop;
    // Only the top kRowH pixels of a row respond; the graph area of an open row gives no hit.
    if (top >= 0 && top <= contentY && contentY < top + kRowH) return t;
  }
  return -1;
}

bool CZebraModel::ToggleAt(int type, int x) {
  if (!m_pDoc || !ValidType(type) || x < 73 || x > 95) return false;
  auto& types = m_pDoc->m_markTypes;
  CMarkType& row = types[type];
  if (x > 83) {
    if (!row.bGroup) return false;
    row.bGroupOpen = !row.bGroupOpen;
    for (int t = 0; t < kMarkTypeCount; ++t) {
      if (types[t].nParent != type || t == type) continue;
      types[t].bRowShown = row.bGroupOpen;
      if (!row.bGroupOpen) {
        // Closing a group also closes its children's graphs, so they come back closed when it
        // reopens. If the current type is one of the children, the selection moves to the group
        // and stays on a visible row.
        if (types[t].nRowState & 1) types[t].nRowState = 1;
        if (m_pDoc->m_nNavMarkType == t) m_pDoc->m_nNavMarkType = type;
      }
    }
  } else {
    if (!(row.nRowState & 1)) return false;
    // Flips the open bit and keeps the graph bit: 1 becomes 3, and 3 becomes 1.
    row.nRowState = ((row.nRowState & 2) ^ 2) | 1;
  }
  Relayout();
  return true;
}

void CZebraModel::ExpandAll() {
  if (!m_pDoc) return;
  for (CMarkType& t : m_pDoc->m_markTypes) {
    if (t.nRowState & 1) t.nRowState = 3;
    if (t.bGroup) t.bGroupOpen = 1;
    if (t.nParent != 0) t.bRowShown = 1;
  }
  Relayout();
}

void CZebraModel::CollapseAll() {
  if (!m_pDoc) return;
  auto& types = m_pDoc->m_markTypes;
  const int nav = m_pDoc->m_nNavMarkType;
  // Moves the selection to the parent, as the child's row is about to be hidden.
  if (ValidType(nav) && types[nav].nParent != 0) m_pDoc->m_nNavMarkType = types[nav].nParent;
  for (CMarkType& t : types) {
    if (t.nRowState & 1) t.nRowState = 1;
    if (t.bGroup) t.bGroupOpen = 0;
    if (t.nParent != 0) t.bRowShown = 0;
  }
  Relayout();
}

int CZebraModel::NeighbourRow(int type, int direction) const {
  if (!m_pDoc) return type;
  const auto& types = m_pDoc->m_markTypes;
  // The direction is a signed step and must not be 0, or the search would never leave a hidden
  // row.
  for (int t = type + direction; t >= 1 && t < kMarkTypeCount; t += direction)
    if (types[t].bRowShown && (t == MarkType::HeartRate || types[t].nRowTop >= 0)) return t;
  return type;
}

// ---- Commands ----------------------------------------------------------------

std::vector<std::size_t> CZebraModel::PauseClosingBeats(int type) const {
  std::vector<std::size_t> beats;
  if (!m_pDoc) return beats;
  std::vector<std::int64_t> ends;
  {
    std::lock_guard lock(m_pDoc->Locks().g_csMarkList);
    for (const MarkRecord& m : m_pDoc->m_listMarks)
      if (m.nType == type) ends.push_back(std::int64_t(m.nStart) + std::max(0, m.nDur));
  }
  // Sorted ends let one forward walk over the beats serve every mark, given beats in ascending
  // position. Ends 100, 250 and 260 with beats at 90, 120 and 300 give indexes 1 and 2; the third
  // end hits beat 2 again and is skipped.
  std::sort(ends.begin(), ends.end());
  // Taken after the mark lock is released, so the two are never held together here. The returned
  // indexes hold only while the beat list stays unchanged.
  platform::CriticalSectionLock lock(m_pDoc->Locks().g_csResults);
  const auto& qrs = m_pDoc->m_listQRS;
  std::size_t i = 0;
  for (std::int64_t end : ends) {
    while (i < qrs.size() && qrs[i].nPos < end) ++i;
    // No beat follows this end, and later ends cannot have one either.
    if (i == qrs.size()) break;
    if (beats.empty() || beats.back() != i) beats.push_back(i);
  }
  return beats;
}

int CZebraModel::RemoveFibrillationMarks() {
  // The counts and the built flag are not touched here; the strips show the removal after the next
  // Rebuild.
  return m_pDoc ? m_pDoc->DeleteMarksOfType(MarkType::Arrhythmia) : 0;
}

int ZebraReportUnits(const CQuorvelDoc& doc, int type) {
  if (!IsValidMarkType(type)) return 0;
  switch (type) {
    case MarkType::Quality:
    case MarkType::Rhythm:
    case MarkType::Pauses:
    case MarkType::StGroup:
    case MarkType::Bookmark:
    case 18:
    case MarkType::SvROnT: return 0;
    case MarkType::Activity:
      if (!doc.m_actTrend.bPresent) return 0;
      break;
    default: break;
  }
  // Tests only the graph bit, so a row with a closed graph still takes 4 units.
  return (doc.m_markTypes[static_cast<std::size_t>(type)].nRowState & 1) ? 4 : 1;
}
