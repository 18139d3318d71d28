/*
 * Turns a stretch of a three-lead record into data ready for drawing, and changes that stretch in
 * answer to positions and bar commands. A change of scale passes through UpdateScrollSizes for the
 * pixels per millivolt, CalcWindowSamples for the window length and BuildStrip for the curves,
 * labels, noise stretches and beat copies, in that order, since each step uses what the one before
 * left in the members. The geometry and text methods then read those results without going back to
 * the samples. m_nStart and m_nLen describe the window, while the document's m_nCurPos is its
 * middle and is passed on to the other views. Marks and beats are copied under their own locks,
 * taken one after the other in BuildStrip.
 */
#include "workstation/views/strip_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/arith.h"
#include "platform/oletime.h"
#include "workstation/analysis/display_filters.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/text_catalogue.h"

// The steps are a fifth, a half, one, two and four cells per millivolt: a 20-pixel cell gives 4,
// 10, 20, 40 and 80. Division is by integers, so a cell under 5 pixels gives 0 at index 0.
int StripScale::PxPerMv(int ampl, int cellH) {
  switch (std::clamp(ampl, 0, 4)) {
    case 0: return cellH / 5;
    case 1: return cellH / 2;
    case 2: return cellH;
    case 3: return 2 * cellH;
    default: return 4 * cellH;
  }
}

std::string BandSummary::MeanRateText() const {
  if (sum == 0 || count == 0) return {};
  // The mean interval in frames is turned into milliseconds at 2.5 ms per frame. A sum of 3200
  // over 10 intervals gives 320 frames, 800 ms and 75 per minute. A mean that truncates to 0 must
  // not reach the division below.
  const std::int64_t m = sum / count * 25 / 10;
  if (m <= 0) return {};
  char text[48];
  std::snprintf(text, sizeof text, "ЧСС: %lld /мин", static_cast<long long>(60000 / m));
  return text;
}

// Two points go to each column, so points 0 and 1 have x 0, points 2 and 3 have x 1. The x values
// are set once here; BuildStrip rewrites just the y values.
CStripModel::CStripModel(ViewBaseMetrics& metrics) : m_metrics(metrics) {
  for (auto& channel : m_pts)
    for (int k = 0; k < kMaxPoints; ++k) channel[k] = {k / 2, 0};
}

// ---- building -----------------------------------------------------------------

SampleIndex CStripModel::CalcWindowSamples() {
  CQuorvelDoc* doc = Doc();
  if (!doc) return 11;
  const int spc = StripScale::kSamplesPerCell[std::clamp(m_nSpeed, 0, 4)];
  SampleIndex window = 0;
  if (m_metrics.m_nCellW > 0 && m_metrics.m_nDrawW > 0)
    window = SampleIndex(spc) * m_metrics.m_nDrawW / m_metrics.m_nCellW;
  // The window length is also left in the document, where BeatX and the beat copy of BuildStrip
  // read it. Both must see the length of the current scale, so a change of speed or width has to
  // pass through here first.
  doc->m_nWindow = window;
  // Stays 0 when the record fills the window; otherwise it is the number of columns the record
  // covers. With 20-pixel cells and a 1000-pixel area the window is 50 cells, and a record of 20
  // cells gives 400. VisibleColumns and BarUpdate test it for nonzero.
  m_nColumns = 0;
  if (doc->m_nSamples < window)
    m_nColumns = static_cast<int>(SampleIndex(m_metrics.m_nCellW) * doc->m_nSamples / spc);
  return window;
}

int CStripModel::XToMs(int x) const {
  if (m_metrics.m_nCellW <= 0) return 0;
  return (x - m_metrics.m_nLabelW) * 5 * StripScale::kMsPerCellFifths[std::clamp(m_nSpeed, 0, 4)] /
         m_metrics.m_nCellW;
}

// Sets m_nPxPerMv, by which BuildStrip scales the curves, so it must run before a rebuild. Channel
// spacing counts half-millivolts: spacing 6 at 20 pixels per millivolt puts channels 60 pixels
// apart, 180 for the three, to which margins and the label row are added.
int CStripModel::UpdateScrollSizes() {
  m_nPxPerMv = StripScale::PxPerMv(m_nAmpl, m_metrics.m_nCellH);
  if (!HasRecord())
    m_nTotalH = 100;
  else
    m_nTotalH = m_nChanSpacing * m_nPxPerMv * 3 / 2 + m_metrics.m_nCellH * 6 / 10 + m_metrics.m_nLabelH + 8;
  return m_nTotalH;
}

int CStripModel::VisibleColumns() const {
  const int w = m_nColumns ? m_nColumns : m_metrics.m_nDrawW;
  return std::clamp(std::min(w, m_nColumnsBuilt), 0, kMaxColumns);
}

void CStripModel::BuildStrip() {
  CQuorvelDoc* doc = Doc();
  if (!doc || !doc->HasRecord()) return;
  // Cleared before the window is fetched, so that a failed fetch leaves no columns and no beats to
  // draw instead of those of the former window.
  m_nColumnsBuilt = 0;
  m_listVisQrs.clear();
  const int cellW = m_metrics.m_nCellW;
  const int drawW = m_metrics.m_nDrawW;
  const int speed = std::clamp(m_nSpeed, 0, 4);

  // 1-3. Column step, filters, window inside the record.
  const int step = cellW > 0 ? std::max(1, StripScale::kColumnStep[speed] / cellW) : 1;
  // One filter per lead, because each carries state from sample to sample and the leads must not
  // mix.
  CFilterIsoMio filters[3];
  for (CFilterIsoMio& f : filters) {
    f.Setup(doc->m_bIsoFilter, doc->m_bMioFilter, 0);
    f.Reset();
  }
  SampleIndex start = m_nStart;
  SampleIndex len = std::max<SampleIndex>(m_nLen, 0);
  const std::int16_t* window = doc->GetSampleWindow(start, len);
  if (!window) return;
  // The window is taken back from GetSampleWindow. Callers may therefore set m_nStart to the
  // position minus half a window, which is negative near the start of the record.
  m_nStart = start;
  m_nLen = len;
  const std::int16_t* samples = doc->m_pSamples;
  const SampleIndex total = doc->m_nSamples;

  // 4. Minimum and maximum per column.
  if (drawW > 0 && cellW > 0) {
    // Runs the filters over the frames just before the window and drops the output, so that their
    // start-up swing does not show at the left edge. Near the start of the record there are fewer
    // such frames, or none.
    for (SampleIndex f = std::max<SampleIndex>(0, start - kSettleFrames); f < start; ++f)
      for (int c = 0; c < 3; ++c) filters[c].Process(samples[f * 3 + c]);
    const int maxColumns = std::min(drawW, kMaxColumns);
    const int d = m_nPxPerMv;
    const int adc = doc->m_nAdcPerMv > 0 ? doc->m_nAdcPerMv : kAdcPerMv;
    int lo[3] = {80000, 80000, 80000};
    int hi[3] = {-80000, -80000, -80000};
    int acc = 0;
    const SampleIndex end = std::min(total, start + len + kExtraFrames);
    int columns = 0;
    for (SampleIndex f = start; f < end && columns < maxColumns; ++f) {
      const std::int16_t* frame = samples + f * 3;
      for (int c = 0; c < 3; ++c) {
        const int v = filters[c].Process(frame[c]);
        lo[c] = std::min(lo[c], v);
        hi[c] = std::max(hi[c], v);
      }
      // Each frame adds 2500 microseconds, and a column closes once the sum exceeds the step. The
      // remainder is carried over, so rounding does not build up along the strip. With a step of
      // 10000 the first column takes 5 frames and the following ones 4.
      acc += 2500;
      if (acc > step) {
        acc -= step;
        for (int c = 0; c < 3; ++c) {
          // Screen y grows downwards, hence the minus. The minimum goes to the even point and the
          // maximum to the odd one, so a spike narrower than a column still shows at full height.
          m_pts[c][2 * columns].y = -(lo[c] * d / adc);
          m_pts[c][2 * columns + 1].y = -(hi[c] * d / adc);
          lo[c] = 80000;
          hi[c] = -80000;
        }
        ++columns;
      }
    }
    m_nColumnsBuilt = columns;
  }

  // 5. Mark labels and noise stretches.
  m_listMarkLabels.clear();
  m_listNoise.clear();
  {
    std::lock_guard lock(doc->Locks().g_csMarkList);
    const SampleIndex winEnd = m_nStart + m_nLen;
    for (const MarkRecord& mark : doc->m_listMarks) {
      if (mark.nStart > m_nStart && mark.nStart < winEnd && m_nLen > 0)
        m_listMarkLabels.push_back(
            {platform::MulDiv(static_cast<int>(mark.nStart - m_nStart), drawW, static_cast<int>(m_nLen)),
             mark.nDur, mark.nType, 0});
      // A stretch counts when it overlaps the window. Its end is cut at the window's end but its
      // start is kept: in a window from 1000 to 5000, a mark from 800 to 6000 becomes start 800,
      // length 4200. An artefact mark is entered once per lead, so drawing has lead types alone to
      // deal with.
      if (mark.nType >= MarkType::Artefact && mark.nType <= MarkType::NoiseLead3 && mark.nStart < winEnd &&
          mark.End() > m_nStart) {
        const auto dur = static_cast<std::int32_t>(std::min(mark.End(), winEnd) - mark.nStart);
        if (mark.nType == MarkType::Artefact) {
          for (int t = MarkType::NoiseLead1; t <= MarkType::NoiseLead3; ++t)
            m_listNoise.push_back({mark.nStart, dur, t, 0});
        } else {
          m_listNoise.push_back({mark.nStart, dur, mark.nType, 0});
        }
      }
    }
  }

  // 6. Auto-range per channel.
  const int columns = VisibleColumns();
  for (int c = 0; c < 3; ++c) {
    int hi = -8000, lo = 8000;
    for (int k = 0; k < 2 * columns; ++k) {
      hi = std::max(hi, m_pts[c][k].y);
      lo = std::min(lo, m_pts[c][k].y);
    }
    // A trace lower than one millivolt is widened evenly to that height, so a flat line stays in
    // the middle of its band. With no columns the start values do the same: at 20 pixels per
    // millivolt the push is 8010, which gives 10 and -10.
    if (hi - lo < m_nPxPerMv) {
      m_nChanExcess[c] = 0;
      const int push = (m_nPxPerMv - (hi - lo)) / 2;
      hi += push;
      lo -= push;
    } else {
      // Half of what exceeds one millivolt: a trace 50 pixels high at 20 pixels per millivolt
      // gives 15.
      m_nChanExcess[c] = (hi - lo - m_nPxPerMv) / 2;
    }
    m_nChanMax[c] = hi;
    m_nChanMin[c] = lo;
  }

  // 7. The beats of the window, copied (positions relative to the start).
  {
    std::lock_guard lock(doc->Locks().g_csResults);
    const CQrsList& beats = doc->m_listQRS;
    const SampleIndex winEnd = m_nStart + doc->m_nWindow;
    // Needs the beats sorted by position. The copies let drawing and BandValues work without the
    // results lock, and their positions count from m_nStart, as BeatX expects.
    auto it = std::upper_bound(beats.begin(), beats.end(), m_nStart,
                               [](SampleIndex pos, const QrsBeatRecord& b) { return pos < b.nPos; });
    for (; it != beats.end() && it->nPos < winEnd; ++it) {
      QrsBeatRecord copy = *it;
      copy.nPos = static_cast<std::int32_t>(copy.nPos - m_nStart);
      m_listVisQrs.push_back(copy);
    }
  }
}

// ---- geometry -------------------------------------------------------------------

int CStripModel::ChannelRefY(int channel, int sy) const {
  const int d = m_nPxPerMv;
  // With spacing 6, 20 pixels per millivolt, 20-pixel cells and no scrolling, the three channels
  // lie at 36, 96 and 156.
  return d * (m_nChanSpacing - 2) / 4 + m_metrics.m_nCellH * 8 / 10 - sy + channel * (d * m_nChanSpacing / 2);
}

int CStripModel::PolylineOriginY(int channel, int sy) const {
  // Puts the middle of the trace half a millivolt below the reference line, whatever its offset.
  // With maximum 10, minimum -30 and 20 pixels per millivolt the origin is 20 below the reference,
  // and the trace runs from 10 above to 30 below it.
  return ChannelRefY(channel, sy) + m_nPxPerMv / 2 + (m_nChanMax[channel] - m_nChanMin[channel]) / 2 -
         m_nChanMax[channel];
}

int CStripModel::BeatX(std::int64_t relativePos) const {
  const CQuorvelDoc* doc = Doc();
  if (!doc || doc->m_nWindow <= 0) return 0;
  return platform::MulDiv(static_cast<int>(relativePos), m_metrics.m_nDrawW, static_cast<int>(doc->m_nWindow));
}

int CStripModel::ColumnOfOffset(std::int64_t frames) const {
  return static_cast<int>(SampleIndex(m_metrics.m_nCellW) * frames /
                          StripScale::kSamplesPerCell[std::clamp(m_nSpeed, 0, 4)]);
}

BandSummary CStripModel::BandValues(int minTextWidth) const {
  BandSummary band;
  bool first = true;
  int prevX = 0;
  std::int64_t prevPos = 0;
  for (const QrsBeatRecord& beat : m_listVisQrs) {
    const int x = BeatX(beat.nPos);
    if (x > m_metrics.m_nWidth) break;
    if (!first) {
      const std::int64_t r = beat.nPos - prevPos;
      const int rx = x - prevX;
      // The mean and the printed values have separate conditions. An interval ending in an
      // artefact beat is left out of the mean; one too narrow for its text still counts there. An
      // interval of 320 frames prints as 800 ms or as 75 per minute.
      if (beat.nClass != BeatClass::Artefact) {
        band.sum += r;
        ++band.count;
      }
      if ((beat.nFlags & QrsBeatRecord::kFlagsUnusable) == 0 && rx > minTextWidth) {
        char text[32];
        // Two beats at one position (a loaded file can hold them) have no rate.
        if (m_bRRinMs)
          std::snprintf(text, sizeof text, "%lld", static_cast<long long>(r * 25 / 10));
        else if (r > 0)
          std::snprintf(text, sizeof text, "%lld", static_cast<long long>(600000 / r / 25));
        else
          std::snprintf(text, sizeof text, "---");
        band.values.push_back({(prevX + x) / 2, text});
      }
    }
    // Done for artefact beats too, so the next interval is measured from the beat directly before
    // it.
    first = false;
    prevX = x;
    prevPos = beat.nPos;
  }
  return band;
}

// ---- texts ----------------------------------------------------------------------

std::string StripTitleText(const CQuorvelDoc& doc, SampleIndex start, int ampl, int speed) {
  const int rate = doc.m_nSampleRate > 0 ? doc.m_nSampleRate : kSampleRate;
  const platform::DateTime t = platform::LocalTime(doc.m_timeStart + std::max<SampleIndex>(start, 0) / rate);
  char when[64];
  std::snprintf(when, sizeof when, "%.2d.%.2d.%d   %.2d:%.2d:%.2d", t.day, t.month, t.year, t.hour, t.minute,
                t.second);
  char text[160];
  std::snprintf(text, sizeof text, "%s      %d мм/мВ      %d мм/сек", when,
                StripScale::kAmplMmPerMv[std::clamp(ampl, 0, 4)], StripScale::kSpeedMmPerSec[std::clamp(speed, 0, 4)]);
  std::string title = text;
  if (doc.m_bIsoFilter) title += g_arrMessages[224];
  if (doc.m_bMioFilter) title += g_arrMessages[225];
  if (!doc.m_bIsoFilter && !doc.m_bMioFilter) title += "    F-Нет";
  return title;
}

std::string CStripModel::FormatTitle(SampleIndex start) const {
  const CQuorvelDoc* doc = Doc();
  return doc ? StripTitleText(*doc, start, m_nAmpl, m_nSpeed) : std::string();
}

bool CStripModel::SelectedWithLength(int type) const {
  const CQuorvelDoc* doc = Doc();
  return doc && IsValidMarkType(type) && doc->m_markTypes[type].bByCount != 0;
}

std::string CStripModel::MarkLabelText(const LentaItem& item) const {
  const CQuorvelDoc* doc = Doc();
  if (!doc || !IsValidMarkType(item.nType)) return "?";
  std::string text = doc->m_markTypes[item.nType].strLong;
  // Types with bByCount set show the name alone; the others get their duration, so 3750 seconds
  // read 01ч02м30с. A negative duration counts as zero.
  if (!SelectedWithLength(item.nType)) {
    const int seconds = std::max(item.nDur, 0) / kSampleRate;
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, "->%.2dч%.2dм%.2dс", seconds / 3600, seconds / 60 % 60, seconds % 60);
    text += suffix;
  }
  return text;
}

// ---- handlers -------------------------------------------------------------------

void CStripModel::ClearMeasure() {
  m_caliper = {0, 0, 0, 0};
  if (m_host) m_host->OnCaliper(0, -1);
}

bool CStripModel::OnPosition(std::int64_t pos, std::int64_t width) {
  // After an open the position may well be the one drawn before.
  if (pos == m_nLastPos && width != kPositionAfterOpen) return false;
  m_nLastPos = pos;
  if (!HasRecord()) return true;
  ClearMeasure();
  m_sel.nType = 0;
  // The order matters: the window length depends on the drawing width, and the start depends on
  // the length.
  m_metrics.m_nDrawW = m_metrics.m_nWidth - m_metrics.m_nLabelW;
  UpdateScrollSizes();
  m_nLen = CalcWindowSamples();
  m_nStart = pos - m_nLen / 2;
  BuildStrip();
  RefreshBar();
  UpdateQrsInfo(m_metrics.m_nWidth / 2 + m_metrics.m_nLabelW + 20);
  return true;
}

void CStripModel::BroadcastPosition() {
  CQuorvelDoc* doc = Doc();
  if (!doc) return;
  // Looping over a local copy keeps the iteration valid if a view adds or removes views while
  // handling the message. The strip skips itself, having already been rebuilt.
  const std::vector<IDocumentView*> views = doc->Views();
  for (IDocumentView* view : views)
    if (view != m_self) view->OnDocumentMessage(UWM_POSITION, doc->m_nCurPos, m_nLen);
}

void CStripModel::RefreshBar() {
  if (m_host) m_host->UpdateBar(BarUpdate());
}

bool CStripModel::NavMarkCounts(const MarkRecord& mark) const {
  const CQuorvelDoc* doc = Doc();
  const int nav = doc->m_nNavMarkType;
  if (mark.nType == nav) return true;
  return IsValidMarkType(mark.nType) && doc->m_markTypes[mark.nType].nParent == nav;
}

// Moves m_nStart alone; OnBarCommand then derives the position from it. The nearest mark is found
// whatever the order of the list. From 1000 with marks at 3000 and 1500, the second replaces the
// first and `further` is set, so the last-mark flag stays 0. With no mark in that direction the
// start is left as it was.
void CStripModel::GoToMark(bool next) {
  CQuorvelDoc* doc = Doc();
  std::lock_guard lock(doc->Locks().g_csMarkList);
  const SampleIndex cur = doc->m_nCurPos;
  std::optional<SampleIndex> best;
  bool further = false;  // another such mark beyond the one found
  for (const MarkRecord& mark : doc->m_listMarks) {
    if (!NavMarkCounts(mark)) continue;
    const SampleIndex s = mark.nStart;
    if (next ? s > cur : s < cur) {
      if (!best || (next ? s < *best : s > *best)) {
        if (best) further = true;
        best = s;
      } else {
        further = true;
      }
    }
  }
  if (!best) {
    (next ? m_bAtLastMark : m_bAtFirstMark) = 1;
    return;
  }
  (next ? m_bAtLastMark : m_bAtFirstMark) = further ? 0 : 1;
  m_nStart = *best - m_nLen / 2;
}

void CStripModel::OnBarCommand(int id, int lParam) {
  CQuorvelDoc* doc = Doc();
  if (!doc) return;
  if (id < StripCommand::First || id > StripCommand::Last) return;
  ClearMeasure();
  if (id == StripCommand::DefaultScale && m_host && m_host->ZoomMode()) {
    m_host->SendFrameCommand(ID_FRAME_ZOOM_MODE);
    return;
  }
  // The old values are kept to tell whether the command had an effect. A command at its limit,
  // such as a higher speed at index 4, then ends without a redraw or a message to the other views.
  const int speed = m_nSpeed, ampl = m_nAmpl, spacing = m_nChanSpacing, band = m_bRRinMs;
  const SampleIndex start = m_nStart;
  switch (id) {
    case StripCommand::SpeedUp: m_nSpeed = std::min(m_nSpeed + 1, 4); break;
    case StripCommand::SpeedDown: m_nSpeed = std::max(m_nSpeed - 1, 0); break;
    case StripCommand::AmplDown: m_nAmpl = std::max(m_nAmpl - 1, 0); break;
    case StripCommand::AmplUp: m_nAmpl = std::min(m_nAmpl + 1, 4); break;
    case StripCommand::DefaultScale: m_nSpeed = 2; m_nAmpl = 1; break;
    case StripCommand::BandMs: m_bRRinMs = 1; break;
    case StripCommand::BandRate: m_bRRinMs = 0; break;
    case StripCommand::BackEighth: m_nStart -= m_nLen / 8; break;
    case StripCommand::BackSevenEighths: m_nStart -= 7 * (m_nLen / 8); break;
    case StripCommand::ForwardEighth: m_nStart += m_nLen / 8; break;
    case StripCommand::ForwardSevenEighths: m_nStart += 7 * (m_nLen / 8); break;
    case StripCommand::PrevMark: GoToMark(false); break;
    case StripCommand::NextMark: GoToMark(true); break;
    case StripCommand::SpacingUp:
      m_nChanSpacing = std::min(m_nChanSpacing + 1, 16);
      if (m_host) m_host->SetSheetChannelSpacing(m_nChanSpacing);
      break;
    case StripCommand::SpacingDown:
      m_nChanSpacing = std::max(m_nChanSpacing - 1, 4);
      if (m_host) m_host->SetSheetChannelSpacing(m_nChanSpacing);
      break;
    default: break;
  }
  UpdateScrollSizes();
  // A new speed changes how many frames fit, so the window is measured again around the same
  // middle position.
  if (id == StripCommand::SpeedUp || id == StripCommand::SpeedDown || id == StripCommand::DefaultScale) {
    m_nLen = CalcWindowSamples();
    m_nStart = doc->m_nCurPos - m_nLen / 2;
  }
  const bool changed = speed != m_nSpeed || ampl != m_nAmpl || spacing != m_nChanSpacing ||
                       band != m_bRRinMs || start != m_nStart;
  if (lParam != StripCommand::kReapply) {
    if (!changed) return;
    // The window stays inside the record, so the position does too.
    m_nStart = std::clamp<SampleIndex>(m_nStart, 0, std::max<SampleIndex>(0, doc->m_nSamples - m_nLen));
    // In a record of 100000 frames with a 4000-frame window, a start of 98000 is held at 96000 and
    // the position becomes 98000.
    doc->m_nCurPos = m_nStart + m_nLen / 2;
  }
  m_nLastPos = doc->m_nCurPos;
  BuildStrip();
  UpdateQrsInfo(m_metrics.m_nLabelW + m_metrics.m_nDrawW / 2);
  if (m_pSavedScale) {
    // Speed and amplitude chosen in zoom mode are temporary and are not saved for the tab; the
    // channel spacing is saved in either mode.
    if (lParam != StripCommand::kReapply && !(m_host && m_host->ZoomMode())) {
      m_pSavedScale->nSpeed = m_nSpeed;
      m_pSavedScale->nAmpl = m_nAmpl;
    }
    m_pSavedScale->nChanSpacing = m_nChanSpacing;
  }
  BroadcastPosition();
  RefreshBar();
}

StripBarState CStripModel::BarUpdate() {
  StripBarState bar;
  const CQuorvelDoc* doc = Doc();
  auto enable = [&](int id, bool on) { bar.enabled[id - StripCommand::First] = on; };
  if (!doc) return bar;
  if (IsValidMarkType(doc->m_nNavMarkType)) bar.caption = doc->m_markTypes[doc->m_nNavMarkType].strShort;
  enable(StripCommand::SpacingUp, m_nChanSpacing != 16);
  enable(StripCommand::SpacingDown, m_nChanSpacing != 4);
  enable(StripCommand::BandMs, !m_bRRinMs);
  enable(StripCommand::BandRate, m_bRRinMs != 0);
  bool any = false, later = false, earlier = false;
  {
    std::lock_guard lock(const_cast<CQuorvelDoc*>(doc)->Locks().g_csMarkList);
    for (const MarkRecord& mark : doc->m_listMarks) {
      if (!NavMarkCounts(mark)) continue;
      any = true;
      later = later || mark.nStart > doc->m_nCurPos;
      earlier = earlier || mark.nStart < doc->m_nCurPos;
    }
  }
  // The flag is needed beside the position test. Near the end of the record the window is held
  // back, so the mark just reached can still lie after m_nCurPos and would keep the button
  // enabled. Both flags are cleared below and serve for one update.
  enable(StripCommand::NextMark, any && !m_bAtLastMark && later);
  enable(StripCommand::PrevMark, any && !m_bAtFirstMark && earlier);
  enable(StripCommand::BackEighth, m_nStart != 0);
  enable(StripCommand::BackSevenEighths, m_nStart != 0);
  // A record shorter than the window has a nonzero m_nColumns and cannot be scrolled forward,
  // although its start plus length need not equal the sample count.
  const bool atEnd = m_nStart + m_nLen == doc->m_nSamples || m_nColumns != 0;
  enable(StripCommand::ForwardEighth, !atEnd);
  enable(StripCommand::ForwardSevenEighths, !atEnd);
  enable(StripCommand::DefaultScale, !(m_nSpeed == 2 && m_nAmpl == 1));
  enable(StripCommand::SpeedUp, m_nSpeed != 4);
  enable(StripCommand::SpeedDown, m_nSpeed != 0);
  enable(StripCommand::AmplUp, m_nAmpl != 4);
  enable(StripCommand::AmplDown, m_nAmpl != 0);
  m_bAtLastMark = m_bAtFirstMark = 0;
  return bar;
}

void CStripModel::ApplySavedScale() {
  CQuorvelDoc* doc = Doc();
  if (!HasRecord() || !m_pSavedScale) return;
  m_nChanSpacing = std::clamp(m_pSavedScale->nChanSpacing, 4, 16);
  m_nSpeed = std::clamp(m_pSavedScale->nSpeed, 0, 4);
  m_nAmpl = std::clamp(m_pSavedScale->nAmpl, 0, 4);
  UpdateScrollSizes();
  m_nLen = CalcWindowSamples();
  m_nStart = doc->m_nCurPos - m_nLen / 2;
  BuildStrip();
  m_nLastPos = doc->m_nCurPos;
  BroadcastPosition();
  RefreshBar();
}

SampleIndex CStripModel::SampleAtX(int x) const { return m_nStart + MsToFrames(SampleIndex(XToMs(x))); }

const QrsBeatRecord* CStripModel::BeatForInfo(int x) const {
  const SampleIndex rel = MsToFrames(SampleIndex(XToMs(x)));
  // A beat reaches up to the next one: at 100 with 800 ms to its successor it covers positions
  // below 420. A point before the first beat gets the first. The pointer refers to m_listVisQrs
  // and does not outlive the next BuildStrip.
  for (const QrsBeatRecord& beat : m_listVisQrs)
    if (SampleIndex(beat.nPos) + MsToFrames(SampleIndex(beat.nRRNext)) > rel) return &beat;
  return nullptr;
}

void CStripModel::UpdateQrsInfo(int x) {
  if (!m_host || !m_host->QrsInfoShown()) return;
  if (const QrsBeatRecord* beat = BeatForInfo(x)) m_host->ShowQrsInfo(*beat);
}

bool CStripModel::OnBeatsAdded() {
  const CQuorvelDoc* doc = Doc();
  // Rebuilds just when the window shows no beats yet and the list already reaches past its end, so
  // beats arriving step by step do not cause a redraw each time.
  if (!HasRecord() || !m_listVisQrs.empty() || doc->m_listQRS.empty()) return false;
  if (m_nStart + m_nLen >= doc->m_listQRS.back().nPos) return false;
  BuildStrip();
  return true;
}

std::pair<int, int> CStripModel::CaliperReadout() const {
  const int cellH = m_metrics.m_nCellH > 0 ? m_metrics.m_nCellH : 1;
  const int dy = std::abs(m_caliper[3] - m_caliper[1]);
  const int uv = dy * StripScale::kCaliperMicrovolts[std::clamp(m_nAmpl, 0, 4)] / cellH;
  const int ms = std::abs(XToMs(m_caliper[2]) - XToMs(m_caliper[0]));
  return {uv, ms};
}

bool CStripModel::SelectDraggedRange(int x0, int x1) {
  const SampleIndex p0 = SampleAtX(x0), p1 = SampleAtX(x1);
  // A drag of 20 frames, 50 ms, or less is no range, and the former selection stays. The drag may
  // run in either direction.
  if (std::abs(p1 - p0) <= 20) return false;
  m_sel = MarkRecord{};
  m_sel.nType = kSelectionRange;
  m_sel.nStart = static_cast<std::int32_t>(std::min(p0, p1));
  m_sel.nDur = static_cast<std::int32_t>(std::abs(p1 - p0));
  return true;
}

bool CStripModel::SelectMarkAt(int x) {
  CQuorvelDoc* doc = Doc();
  if (!HasRecord()) return false;
  const SampleIndex p = SampleAtX(x);
  std::lock_guard lock(doc->Locks().g_csMarkList);
  for (const MarkRecord& mark : doc->m_listMarks) {
    if (p >= mark.nStart && p < mark.End()) {
      // The first mark containing the point decides: if its type lacks bByCount the search ends,
      // even when a later mark overlaps it, and m_sel is unchanged.
      if (!SelectedWithLength(mark.nType)) return false;
      m_sel = mark;
      return true;
    }
  }
  return false;
}
