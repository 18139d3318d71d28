/*
 * Shows the mark types of a record as rows and lets the user pick, open and close them.
 * CZebraModel computes pictures, curves and row positions; Rebuild renews the pictures and
 * Relayout the positions and scroll size. Draw then reads nRowTop and nRowState from the
 * document's m_markTypes and paints a closed row from its stored image and an open one through
 * DrawGraph. Clicks and keys change the row state or the document's current type, and document
 * messages decide which of the two renewals is needed.
 */
#include "workstation/views/view_zebra.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/arith.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_messages.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

constexpr COLORREF kCursorPen = RGB(255, 0, 0);
constexpr COLORREF kGraphPen = RGB(0, 0, 160);
constexpr COLORREF kNormPen = RGB(255, 196, 196);

// A curve that breaks wherever a point lies on the graph's bottom line.
void BrokenPolyline(DrawContext& dc, const std::vector<Point>& points, int bottom) {
  // Collects neighbouring visible points and draws them when a gap or the end comes. Callers put a
  // missing value at y = bottom to make a gap. With bottom 60, the heights 40, 42, 60, 45 draw one
  // line from 40 to 42; the lone 45 is dropped, since one point makes no line.
  std::vector<Point> run;
  auto flush = [&] {
    if (run.size() > 1) dc.Polyline(run);
    run.clear();
  };
  for (const Point& p : points) {
    if (p.y >= bottom) {
      flush();
      continue;
    }
    run.push_back(p);
  }
  flush();
}

}  // namespace

CViewZebra2::CViewZebra2(CQuorvelDoc* doc, QWidget* parent) : CViewZebraBase(doc, parent), m_model(doc) {
  m_nDrawW = 100;
}

CViewZebra2::~CViewZebra2() = default;

// The order matters: AttachToDocument measures the value column, which OnSize needs for the
// drawing width, and the rate summary has to exist before the heart-rate graph prints from it.
void CViewZebra2::OnInitialUpdate() {
  CViewZebraBase::OnInitialUpdate();
  AttachToDocument();
  m_nWheelStep = 24000;
  m_nValueH = MeasureText(LabelFont(), " = 24:09:2_4 ").cy;
  if (m_pDoc && m_pDoc->HasRecord()) m_pDoc->CalcRateSummary();
  Relayout();
  OnSize(ClientWidth(), height());
}

void CViewZebra2::OnSize(int cx, int cy) {
  CViewZebraBase::OnSize(cx, cy);
  m_nValueW = m_nValueW0;
  // Replaces the width set by the base class, because here the value column on the right is taken
  // off as well.
  m_nDrawW = cx - kLabelW - m_nValueW;
  m_nLabelH = m_model.PinnedHeight();
  // The pictures depend on the width alone, so a change of height just repaints.
  if (m_nDrawW != m_nLastDrawW) Rebuild();
  update();
}

// When there is nothing to build, it returns before m_nLastDrawW is updated, so a later OnSize can
// still see a different width and try again.
void CViewZebra2::Rebuild() {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nDuration <= 0) return;
  const SysColors sys = Colors();
  m_model.Rebuild(m_nDrawW, {sys.window, sys.btnFace});
  m_nLastDrawW = m_nDrawW;
  RefreshImages();
  update();
}

// Converts the model's pixels once per rebuild, so that painting a closed row is a plain image
// copy.
void CViewZebra2::RefreshImages() {
  for (int t = 0; t < kMarkTypeCount; ++t)
    CopyScaleImage(m_model.Row(t), CZebraModel::kBitmapW, CZebraModel::kBitmapH, m_rowImages[t]);
}

// Has to follow each change of nRowState, because opening or closing one row moves those below it
// and changes the scroll height.
void CViewZebra2::Relayout() {
  if (!m_pDoc) return;
  m_nLabelH = m_model.PinnedHeight();
  SetScrollSizes(m_model.Relayout());
  update();
}

// Gives the text of the value column. An empty result also tells DrawGraph that it may start its
// own texts higher up.
std::string CViewZebra2::ValueText(int t) const {
  const CMarkType& type = m_pDoc->m_markTypes[t];
  char text[48];
  if (t == MarkType::HeartRate) return {};
  if (t == MarkType::Activity) {
    // The activity at the cursor's position, when the record has any.
    const int a = m_model.ActivityAt(m_nCursor);
    if (a < 0) return {};
    std::snprintf(text, sizeof text, "= %d       ", a);
    return text;
  }
  // The two groups show their beats, types counted by number show their marks, and the rest show a
  // total time.
  if (t == MarkType::SvGroup || t == MarkType::VGroup)
    std::snprintf(text, sizeof text, " = %d", type.nTotalBeats);
  else if (type.bByCount)
    std::snprintf(text, sizeof text, " = %d", type.nMarks);
  else {
    // The total is divided by 400 to get seconds, and the odd seconds are dropped in print:
    // 1500000 gives 3750, shown as 01:02.
    const std::int64_t seconds = type.nTotalDur / 400;
    std::snprintf(text, sizeof text, " = %.2d:%.2d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60));
  }
  return text;
}

// Moves the origin to y, so that all coordinates below are relative to the row, and restores the
// context at the end. Returns the row's height plus one pixel.
int CViewZebra2::DrawRow(DrawContext& dc, int t, int y) {
  const CMarkType& type = m_pDoc->m_markTypes[t];
  // Bit 0 of nRowState says that the row has a graph to open; the value 3 says that it is open
  // now, and 1 that it is closed.
  const bool open = type.nRowState == 3;
  const int h = open ? CZebraModel::kGraphH : 17;
  const SysColors sys = Colors();
  const QPalette& pal = palette();
  const COLORREF highlight = ToColorRef(pal.color(QPalette::Highlight));
  const COLORREF highlightText = ToColorRef(pal.color(QPalette::HighlightedText));
  const bool current = t == m_pDoc->m_nNavMarkType;
  // A row with a parent type is indented, which shows it as a member of its group.
  const int indent = type.nParent != 0 ? 12 : 2;
  dc.SaveDC();
  dc.OffsetViewportOrg(0, y);
  dc.FillSolidRect(indent, 1, kLabelW - indent - 4, 15, current ? highlight : sys.btnFace);
  dc.SelectPen({PS_SOLID, 1, sys.btnShadow});
  dc.MoveTo(98, 0);
  dc.LineTo(98, h);
  const int valueX = m_nWidth - m_nValueW + 1;
  dc.MoveTo(valueX, 0);
  dc.LineTo(valueX, h);
  dc.MoveTo(indent, -1);
  dc.LineTo(m_nWidth, -1);
  if (t > 41) {
    dc.MoveTo(indent, h);
    dc.LineTo(m_nWidth, h);
  }
  dc.SelectFont(Arial(14));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(current ? highlightText : sys.btnText);
  // The name ends before the row's switches.
  DrawRowLabel(dc, type.strShort, indent + 6, LabelRight(type.nRowState & 1, type.bGroup));
  // These switches have to stay inside the x range that ClickRow tests, 73 to 95, or clicks on
  // them would miss.
  if (type.bGroup) dc.TextOut(86, 1, type.bGroupOpen ? "-" : "+");
  if (type.nRowState & 1) dc.TextOut(76, 1, open ? "-" : "+");
  const std::string value = ValueText(t);
  if (!value.empty()) {
    if (current) dc.FillSolidRect(valueX + 1, 1, m_nValueW - 2, 15, highlight);
    dc.TextOut(valueX + 2, 1, value);
  }
  dc.SetTextColor(sys.btnText);
  if (!open) {
    // The picture is cropped, not stretched: one picture pixel is one screen pixel, up to the
    // width of the bitmap.
    const int w = std::min(m_nDrawW - 2, CZebraModel::kBitmapW);
    if (w > 0) {
      const Rect source{0, 0, w, CZebraModel::kBitmapH};
      dc.DrawImage(kLabelW, 4, m_rowImages[t], &source);
    }
  } else {
    DrawGraph(dc, t, 0);
  }
  dc.RestoreDC(-1);
  return h + 1;
}

// Draws the open form of a row; DrawRow has already moved the origin to its top. Each case turns
// values into heights above the bottom and leaves the gaps to BrokenPolyline. Without trend data
// the beat groups and the ST leads stay empty, while heart rate and activity do not depend on it.
void CViewZebra2::DrawGraph(DrawContext& dc, int t, int) {
  const int w = m_nDrawW;
  if (w <= 0) return;
  const int bottom = CZebraModel::kGraphH;
  const CTrendHRV* trend = m_pDoc->m_trendHRV.get();
  dc.SelectPen({PS_SOLID, 1, kGraphPen});
  // Draws stairs, with two points at the same height for each bin. The added 1 lifts a zero value
  // off the bottom line, where it would count as a gap; INT_MAX and negative values are put there
  // on purpose. With height 57 and scale 40, a value of 10 gives 14 + 1, so it lies 15 pixels
  // above the bottom.
  auto stepCurve = [&](const std::int32_t* values, int count, int steps, int scale, int height) {
    std::vector<Point> points;
    steps = std::clamp(steps, 1, CTrendHRV::kTrendBins);
    count = std::clamp(count, 0, steps);
    for (int i = 0; i < count; ++i) {
      const int v = values[i];
      const int y = v == INT_MAX || v < 0 ? bottom : bottom - std::clamp(MulDiv(v, height, scale) + 1, 0, bottom);
      points.push_back({kLabelW + static_cast<int>(std::int64_t(w) * i / steps), y});
      points.push_back({kLabelW + static_cast<int>(std::int64_t(w) * (i + 1) / steps), y});
    }
    BrokenPolyline(dc, points, bottom);
  };
  // Texts centred in the value column, and the ticks of the extremes.
  const int valueX = m_nWidth - m_nValueW + 1;
  // Text wider than the column starts at its left edge instead of running off to the left.
  auto valueText = [&](int y, const char* text) {
    dc.TextOut(valueX + std::max(0, (m_nValueW - dc.GetTextExtent(text).cx) / 2), y, text);
  };
  auto tick = [&](int x, const char* label) {
    if (x < kLabelW || x > kLabelW + w) return;
    dc.MoveTo(x, 0);
    dc.LineTo(x, 6);
    // Within the last 13 pixels the label moves to the left of its tick, so that it does not run
    // into the value column.
    const int tx = x > kLabelW + w - 13 ? x - 2 - dc.GetTextExtent(label).cx : x + 2;
    dc.TextOut(tx, 0, label);
  };
  // The product is taken in 64 bits, and the divisor is at least 1 for an empty trend.
  auto xOfBin = [&](int bin, int bins) {
    return kLabelW + static_cast<int>(std::int64_t(w) * bin / std::max(1, bins));
  };
  // Below the row's own value when it has one.
  const int line1 = ValueText(t).empty() ? 8 : 20, line2 = line1 + 13;
  char text[48];
  switch (t) {
    case MarkType::HeartRate: {
      const int lo = m_pDoc->theRROpt.brady.nOn, hi = m_pDoc->theRROpt.tachy.nOn;
      dc.SelectPen({PS_DOT, 1, kNormPen});
      for (int hr : {lo, hi}) {
        // The graph's height covers rates from 20 to 200. With a bottom of 60, a rate of 110 gives
        // 90 * 60 / 180 = 30, the middle.
        const int y = bottom - MulDiv(hr - 20, bottom, 180);
        dc.MoveTo(kLabelW, y);
        dc.LineTo(kLabelW + w, y);
      }
      std::snprintf(text, sizeof text, "N(%d, %d)", lo, hi);
      dc.TextOut(5, 30, text);
      // The fastest and slowest windows of the rate summary.
      const RateSummary& rs = m_pDoc->m_rateSummary;
      constexpr std::int32_t kNone = 1111111;
      // The comparison with kNone keeps a summary without such a window from being printed as a
      // rate.
      if (rs.nFastestRate[kRateAll] != kNone) {
        std::snprintf(text, sizeof text, "Max %d", rs.nFastestRate[kRateAll]);
        valueText(line1, text);
        tick(XOfPosition(m_pDoc->m_rateExtremes[3].nPos), "M");
      }
      if (rs.nSlowestRate[kRateAll] != kNone) {
        std::snprintf(text, sizeof text, "min %d", rs.nSlowestRate[kRateAll]);
        valueText(line2, text);
        tick(XOfPosition(m_pDoc->m_rateExtremes[2].nPos), "m");
      }
      dc.SelectPen({PS_SOLID, 1, kGraphPen});
      for (const auto& curve : m_model.Curves()) {
        std::vector<Point> points;
        points.reserve(curve.size());
        // Unlike the other curves, these points get no kLabelW added: the model has to supply them
        // in the view's own x, so they go stale when the width changes.
        for (const ZebraPoint& p : curve) points.push_back({p.x, p.y});
        BrokenPolyline(dc, points, bottom);
      }
      break;
    }
    case MarkType::SvGroup:
    case MarkType::VGroup: {
      if (!trend) break;
      const auto& counts = t == MarkType::SvGroup ? trend->m_nSupra : trend->m_nVentr;
      const int bins = std::clamp(trend->m_nEXBins, 0, CTrendHRV::kTrendBins);
      int max = 0;
      for (int i = 0; i < bins; ++i) max = std::max(max, counts[i]);
      // Small peaks are kept low, so that a few beats do not look like many. A peak of 5 gets
      // scale 20 and a quarter of the height, 40 gets 80 and half, and 200 gets 200 and the full
      // height. The minimum of 1 covers a trend with no beats, where the scale would be 0.
      const int scale = std::max(1, max > 100 ? max : max > 10 ? 2 * max : 4 * max);
      stepCurve(counts.data(), bins, bins, scale, 57);
      if (max > 0) {
        const int maxBin = t == MarkType::SvGroup ? trend->m_nMaxSupraBin : trend->m_nMaxVentrBin;
        tick(xOfBin(std::clamp(maxBin, 0, bins), bins), "M");
        valueText(line1, "Max");
        // Converts the fullest bin to an hourly rate: 12 beats in a bin of 5 minutes print as 144.
        std::snprintf(text, sizeof text, "%d/ч.", max * 60 / std::max(1, trend->m_props[2].nMinutes));
        valueText(line2, text);
      }
      break;
    }
    case MarkType::StLead1:
    case MarkType::StLead2:
    case MarkType::StLead3: {
      if (!trend) break;
      const int lead = t - MarkType::StLead1;
      const int steps = std::clamp(trend->m_nSTSteps, 0, CTrendHRV::kTrendBins);
      const int mn = trend->m_nSTMin[lead], mx = trend->m_nSTMax[lead];
      // Zero lies 30 pixels above the bottom, and a scale fits levels up to half its value either
      // way. A highest level of 640 exceeds 400 and picks 1600; 640 * 60 / 1600 = 24 then puts it
      // 54 pixels above the bottom.
      const int scale = (mn < -800 || mx > 800) ? 2400 : (mn < -400 || mx > 400) ? 1600 : 800;
      dc.MoveTo(kLabelW, 30);
      dc.LineTo(kLabelW + w, 30);
      std::vector<Point> points;
      for (int i = 0; i < steps; ++i) {
        const int v = trend->m_nST[lead][i];
        const int y = v == INT_MAX ? bottom : bottom - std::clamp(30 + MulDiv(v, 60, scale), 0, bottom);
        points.push_back({kLabelW + static_cast<int>(std::int64_t(w) * i / std::max(1, steps)), y});
      }
      BrokenPolyline(dc, points, bottom);
      // The norm bounds of the lead, its lowest level and the extremes.
      const int depression = m_pDoc->theSTOpt.nDepression[lead], elevation = m_pDoc->theSTOpt.nElevation[lead];
      dc.SelectPen({PS_DOT, 1, kNormPen});
      // The depression limit is stored as a positive size, so its sign is turned to draw it below
      // zero.
      for (int level : {-depression, elevation}) {
        const int y = bottom - std::clamp(30 + MulDiv(level, 60, scale), 0, bottom);
        dc.MoveTo(kLabelW, y);
        dc.LineTo(kLabelW + w, y);
      }
      dc.SelectPen({PS_SOLID, 1, kGraphPen});
      std::snprintf(text, sizeof text, "N( %d, %d)", -depression, elevation);
      dc.TextOut(5, 30, text);
      // Without steps there are no extremes to show.
      if (steps > 0) {
        std::snprintf(text, sizeof text, "%dмкВ", mn);
        valueText(line1, text);
        valueText(line2, "min");
        tick(xOfBin(std::clamp(trend->m_nSTMaxBin[lead], 0, steps), steps), "M");
        tick(xOfBin(std::clamp(trend->m_nSTMinBin[lead], 0, steps), steps), "m");
      }
      break;
    }
    case MarkType::Activity: {
      const ActivityTrend& act = m_pDoc->m_actTrend;
      // The count is limited to the size of the array. At zero the loop does not run, so the
      // division by n is never reached.
      const int n = std::clamp(act.nPoints, 0, static_cast<int>(act.trend.size()));
      std::vector<Point> points;
      for (int i = 0; i < n; ++i) {
        const int y = bottom - std::clamp(MulDiv(act.trend[i], 57, 255) + 1, 0, bottom);
        points.push_back({kLabelW + static_cast<int>(std::int64_t(w) * i / n), y});
      }
      BrokenPolyline(dc, points, bottom);
      std::snprintf(text, sizeof text, "Ср. %d", act.nMean);
      valueText(line1, text);
      std::snprintf(text, sizeof text, "Max %d", act.nMaxMean);
      valueText(line2, text);
      break;
    }
    default: break;
  }
}

void CViewZebra2::Draw(DrawContext& dc) {
  const SysColors sys = Colors();
  dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, sys.window);
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nDuration <= 0) return;
  // Held to the end of the method, so that the type data read by DrawRow and DrawGraph stays under
  // one lock.
  std::lock_guard lock(m_pDoc->Locks().g_csMarkList);
  dc.FillSolidRect(0, 0, kLabelW, m_nHeight, sys.btnFace);
  const auto& types = m_pDoc->m_markTypes;
  for (int t = 2; t < kMarkTypeCount; ++t) {
    // A negative top means that the row is not shown.
    if (types[t].nRowTop < 0) continue;
    const int y = types[t].nRowTop - m_nScrollY;
    // The test uses the height of an open row for closed ones too; at worst a row just above the
    // view is drawn needlessly.
    if (y + CZebraModel::kOpenRowH < 0 || y > m_nHeight) continue;
    DrawRow(dc, t, y);
  }
  // The pinned heart-rate row stays on top whatever the scroll.
  const int h = m_model.PinnedHeight();
  // Comes after the scrolled rows, because it has to cover whatever they painted in the pinned
  // area.
  dc.FillSolidRect(0, 0, m_nWidth, h, sys.window);
  DrawRow(dc, MarkType::HeartRate, 0);
  dc.SelectPen({PS_SOLID, 1, sys.btnShadow});
  dc.MoveTo(0, h - 1);
  dc.LineTo(m_nWidth, h - 1);
  // The position line.
  if (m_nDrawW > 0) {
    // Drawn last, since XOR works on the finished pixels beneath it.
    const int x = XOfPosition(m_nCursor);
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen({PS_SOLID, 1, kCursorPen});
    dc.MoveTo(x, 0);
    dc.LineTo(x, m_nHeight);
    dc.SetROP2(R2_COPYPEN);
  }
}

std::int64_t CViewZebra2::OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  if (!m_pDoc) return 0;
  switch (code) {
    case UWM_POSITION:
      // An lParam of -1 starts the view afresh: pictures rebuilt, rows collapsed, cursor at 0.
      // Other position messages just move the cursor.
      if (lParam == -1) {
        m_model.Invalidate();
        Rebuild();
        m_model.CollapseAll();
        Relayout();
        m_nCursor = 0;
      } else {
        m_nCursor = m_pDoc->m_nCurPos;
      }
      update();
      break;
    case UWM_BEATS_ADDED:
      // Added beats make the pictures stale, but the rebuild is put off unless lParam is 111.
      // Otherwise focusInEvent does it once the model reports that it is not built.
      m_model.Invalidate();
      Relayout();
      if (lParam == 111) Rebuild();
      break;
    case UWM_MARKS_CHANGED:
    case UWM_MARK_TYPES_CHANGED:
      Rebuild();
      Relayout();
      break;
    default: break;
  }
  (void)wParam;
  return 0;
}

// Choosing the current type again does nothing, which saves a repaint and a broadcast. The
// document is used without a test, so callers have to check it first.
void CViewZebra2::SelectType(int type) {
  if (!IsValidMarkType(type) || type == m_pDoc->m_nNavMarkType) return;
  m_pDoc->m_nNavMarkType = type;
  update();
  m_pDoc->SendToViews(UWM_BAR_UPDATE, 0, 0);
}

void CViewZebra2::ClickRow(int x, int y) {
  // Both the scrolled and the plain y are passed, because the pinned row does not move with the
  // scroll.
  const int type = m_model.RowAt(y + m_nScrollY, y, m_bPinnedClick);
  if (type < 0) return;
  // The zone of the switches does not select: x = 80 can only toggle the row, x = 40 only selects
  // it. The heart-rate row can be toggled but never becomes the current type here.
  if (type != MarkType::HeartRate && !(x >= 72 && x <= 100)) SelectType(type);
  if (x >= 73 && x <= 95 && m_model.ToggleAt(type, x)) Relayout();
}

void CViewZebra2::mousePressEvent(QMouseEvent* event) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  setFocus();
  const QPoint pt = event->position().toPoint();
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  // In the data area a press with either button moves the position and then also selects the row.
  // A drag needs the left button.
  if (pt.x() > kLabelW && pt.x() < m_nWidth - m_nValueW) {
    SetPositionFromX(pt.x());
    if (event->button() == Qt::LeftButton) m_bCaptured = true;
  }
  ClickRow(pt.x(), pt.y());
}

// Scrolls just far enough to show a row. The pinned row hides the top of the view, so with top
// 100, a pinned height of 20 and a scroll of 200 it scrolls to 80, which puts the row right below
// the pinned one.
void CViewZebra2::EnsureVisible(int type) {
  if (!IsValidMarkType(type) || type == MarkType::HeartRate) return;
  const int top = m_pDoc->m_markTypes[type].nRowTop;
  if (top < 0) return;
  const int pinned = m_model.PinnedHeight();
  if (top - pinned < m_nScrollY) ScrollTo(top - pinned);
  else if (top + CZebraModel::kRowH + 18 > m_nScrollY + m_nHeight) ScrollTo(top + CZebraModel::kRowH + 18 - m_nHeight);
}

void CViewZebra2::keyPressEvent(QKeyEvent* event) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  const int current = m_pDoc->m_nNavMarkType;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      // The arrows step the strip to the previous or next mark of the
      // current type, as its bar buttons do.
      for (IDocumentView* v : m_pDoc->Views())
        if (auto* strip = dynamic_cast<CViewLenta*>(v)) {
          strip->OnCommand(event->key() == Qt::Key_Left ? StripCommand::PrevMark : StripCommand::NextMark);
          // The first strip found takes the command; sending it to several would step more than
          // one mark.
          break;
        }
      break;
    case Qt::Key_Up: SelectType(m_model.NeighbourRow(current, -1)); break;
    case Qt::Key_Down: SelectType(m_model.NeighbourRow(current, +1)); break;
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
      CMarkType& row = m_pDoc->m_markTypes[current];
      const bool open = event->key() == Qt::Key_Plus;
      // Acts only on a row that has a graph and is not yet in the wanted state, so a repeated key
      // causes no new layout.
      if ((row.nRowState & 1) && (row.nRowState == 3) != open) {
        row.nRowState = open ? 3 : 1;
        Relayout();
      }
      break;
    }
    default: CViewZebraBase::keyPressEvent(event); return;
  }
  // Reads the type again instead of using current, because the Up and Down keys may have changed
  // it.
  EnsureVisible(m_pDoc->m_nNavMarkType);
}

void CViewZebra2::focusInEvent(QFocusEvent* event) {
  CViewZebraBase::focusInEvent(event);
  if (!m_model.Built()) Rebuild();
}

// The cases here have to match those of ID_ZEBRA_TO_ARTEFACT in OnCommand; an empty text disables
// the menu item.
std::string CViewZebra2::ArtefactItemText() const {
  const int t = m_pDoc ? m_pDoc->m_nNavMarkType : -1;
  if (t >= MarkType::Pause1 && t <= MarkType::Pause2RR) return m_pDoc->m_markTypes[t].strShort + "  в артефакт";
  if (t == MarkType::Arrhythmia) return "Удалить мерцательная аритмия";
  return {};
}

bool CViewZebra2::OnCommand(int commandId) {
  // Without a record the view's own commands still return true, as handled without effect, so
  // false keeps its meaning of an unknown command.
  if (!m_pDoc || !m_pDoc->HasRecord()) return commandId == ID_ZEBRA_EXPAND_ALL || commandId == ID_ZEBRA_COLLAPSE_ALL ||
                                                commandId == ID_ZEBRA_PINNED_CLICK || commandId == ID_ZEBRA_TO_ARTEFACT ||
                                                commandId == ID_ZEBRA_TO_REPORT;
  switch (commandId) {
    case ID_ZEBRA_EXPAND_ALL: m_model.ExpandAll(); Relayout(); return true;
    case ID_ZEBRA_COLLAPSE_ALL: m_model.CollapseAll(); Relayout(); return true;
    case ID_ZEBRA_PINNED_CLICK: m_bPinnedClick = !m_bPinnedClick; update(); return true;
    case ID_ZEBRA_TO_REPORT: AddToReport(); return true;
    case ID_ZEBRA_TO_ARTEFACT: {
      const int t = m_pDoc->m_nNavMarkType;
      if (t == MarkType::Arrhythmia) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.RemoveFibrillationMarks();
        // Qt stacks override cursors, so each one set needs its own restore.
        QGuiApplication::restoreOverrideCursor();
      } else if (t >= MarkType::Pause1 && t <= MarkType::Pause2RR) {
        std::vector<std::size_t> beats = m_model.PauseClosingBeats(t);
        if (!beats.empty()) {
          // The beats are marked before the broadcast, because views such as this one rebuild from
          // the document on receiving it.
          m_pDoc->MarkQrsListArtefact(std::move(beats));
          m_pDoc->SendToViews(UWM_MARKS_CHANGED, 0, 0);
        }
        Rebuild();
      }
      return true;
    }
    default: return false;
  }
}

void CViewZebra2::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  QMenu menu(this);
  auto add = [&](const char* text, int id) {
    QAction* a = menu.addAction(QString::fromUtf8(text));
    a->setData(id);
    return a;
  };
  add("Раскрыть все", ID_ZEBRA_EXPAND_ALL);
  add("Свернуть все", ID_ZEBRA_COLLAPSE_ALL);
  menu.addSeparator();
  const std::string text = ArtefactItemText();
  QAction* artefact = add(text.empty() ? "В артефакт" : text.c_str(), ID_ZEBRA_TO_ARTEFACT);
  artefact->setEnabled(!text.empty());
  // exec waits for the choice and returns null when the menu is dismissed. The command id travels
  // in the action's data.
  if (QAction* chosen = menu.exec(event->globalPos())) OnCommand(chosen->data().toInt());
}
