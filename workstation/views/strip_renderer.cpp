#include "workstation/views/strip_renderer.h"

#include <algorithm>
#include <vector>


using namespace platform::gui;

ClassLetter StripClassLetter(int beatClass) {
  switch (beatClass) {
    case BeatClass::Normal: return {"N", RGB(0, 127, 127), true};
    case BeatClass::Blocked: return {"B", RGB(0, 0, 127), true};
    case BeatClass::Supraventricular: return {"S", RGB(0, 0, 255), true};
    case BeatClass::Ventricular: return {"V", RGB(127, 0, 0), true};
    case BeatClass::Fusion: return {"F", RGB(128, 0, 127), true};
    case BeatClass::Paced: return {"P", RGB(0, 127, 0), true};
    case BeatClass::Artefact: return {"A", RGB(96, 96, 96), true};
    case BeatClass::NormalUnconfirmed: return {"?N", RGB(0, 127, 127), true};
    case BeatClass::VentricularUnconfirmed: return {"?V", RGB(127, 0, 0), true};
    case BeatClass::SupraventricularUnconfirmed: return {"?S", RGB(0, 0, 255), true};
    case BeatClass::ArtefactUnconfirmed: return {"?A", RGB(64, 64, 64), true};
    default: return {"?", 0, false};
  }
}

LabelRows::LabelRows() : m_cells(static_cast<std::size_t>(kRows) * kCells, 0) {}

bool LabelRows::Free(int row, int first, int count) const {
  const int a = std::max(first, 0), b = std::min(first + count, kCells);
  for (int c = a; c < b; ++c)
    if (m_cells[static_cast<std::size_t>(row) * kCells + c]) return false;
  return true;
}

void LabelRows::Take(int row, int first, int count) {
  if (row < 0 || row >= kRows) return;
  const int a = std::max(first, 0), b = std::min(first + count, kCells);
  for (int c = a; c < b; ++c) m_cells[static_cast<std::size_t>(row) * kCells + c] = 1;
}

int LabelRows::Place(int first, int count) {
  for (int row = 0; row < kRows; ++row) {
    if (Free(row, first, count)) {
      Take(row, first, count);
      return row;
    }
  }
  return kRows;
}

namespace {

// Part of a channel's polyline: columns [first, first + count) as 2 points
// each, cut to the columns built.
void DrawColumns(DrawContext& dc, const CStripModel& model, int channel, int first, int count,
                 std::vector<Point>& scratch) {
  const int columns = model.VisibleColumns();
  int a = std::max(first, 0);
  int b = std::min(first + count, columns);
  if (b - a < 1) return;
  scratch.clear();
  const auto& pts = model.m_pts[channel];
  // From the second point of the first column on, as the whole trace is.
  for (int k = 2 * a + (a == 0 ? 1 : 0); k < 2 * b; ++k) scratch.push_back({pts[k].x, pts[k].y});
  if (scratch.size() == 1) scratch.push_back(scratch.front());
  dc.Polyline(scratch);
}

void DrawInfoBox(DrawContext& dc, int labelW, int top, bool panelShown, COLORREF shadow) {
  dc.SelectPen({PS_SOLID, 1, shadow});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(2 - labelW, top, 33 - labelW, top + 13);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(4 - labelW, top, "info");
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  const int mid = top + 6;
  const int lengths[4] = {8, 6, 4, 2};
  for (int i = 0; i < 4; ++i) {
    const int x = panelShown ? 28 - labelW - i : 25 - labelW + i;
    dc.MoveTo(x, mid - lengths[i] / 2);
    dc.LineTo(x, mid + lengths[i] / 2);
  }
}

}  // namespace

void DrawStrip(DrawContext& dc, CStripModel& model, const StripDrawParams& p) {
  const ViewBaseMetrics& m = model.Metrics();
  if (p.gridTile) DrawPaper(dc, *p.gridTile, p.paper, m.m_nLabelW, m.m_nWidth, m.m_nHeight, 0, p.scrollY);
  CQuorvelDoc* doc = model.Doc();
  if (!doc || !doc->HasRecord() || m.m_nDrawW <= 0) return;

  const int sy = p.scrollY;
  const int d = model.m_nPxPerMv;
  const int labelW = m.m_nLabelW;
  const int width = m.m_nWidth;
  const int height = m.m_nHeight;
  const int bandTop = height - m.m_nLabelH;
  const int columns = model.VisibleColumns();
  std::vector<Point> scratch;
  scratch.reserve(CStripModel::kMaxPoints);

  dc.SelectFont(LabelFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  const TextMetrics tm = dc.GetTextMetrics();
  const int cellChar = std::max(1, tm.aveCharWidth);
  LabelRows rows;

  // Title.
  dc.SetViewportOrg(labelW, -sy);
  dc.SetTextColor(RGB(0, 0, 0));
  const std::string title = model.FormatTitle(model.m_nStart);
  dc.TextOut(4, 0, title);
  const int titleW = dc.GetTextExtent(title).cx;
  rows.Take(0, (labelW + 4) / cellChar, titleW / cellChar + 1);

  // Channels.
  for (int i = 0; i < 3; ++i) {
    const int y0 = model.ChannelRefY(i, sy);
    model.m_nChanTop[i] = y0 + sy;
    dc.SetViewportOrg(labelW, y0);
    dc.SelectPen({PS_SOLID, 1, kStripChannelColor[i]});
    dc.SetTextColor(kStripChannelColor[i]);
    const Point pulse[6] = {{-30, d}, {-20, d}, {-20, 0}, {-10, 0}, {-10, d}, {0, d}};
    dc.Polyline(pulse);
    dc.SelectPen({PS_SOLID, 2, RGB(127, 127, 127)});
    if (doc->m_nOtvBlock[i]) {
      dc.MoveTo(-30, d + 2);
      dc.LineTo(-2, d + 10);
      dc.MoveTo(-30, d + 10);
      dc.LineTo(-2, d + 2);
    }
    if (doc->m_nOtvShow[i]) {
      const Point tick[3] = {{-30, 6}, {-27, 10}, {-22, 0}};
      dc.Polyline(tick);
    }
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(-labelW / 2, d, doc->m_strLeadName[static_cast<std::size_t>(i)]);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    if (doc->m_nOtvShow[i] && columns > 0) {
      dc.SetViewportOrg(labelW, model.PolylineOriginY(i, sy));
      dc.SelectPen({PS_SOLID, 1, kStripChannelColor[i]});
      DrawColumns(dc, model, i, 0, columns, scratch);
    }
  }

  // R-R band (left out while a splitter is dragged).
  const int minText = dc.GetTextExtent(" 0000 ").cx;
  BandSummary band;
  if (!p.splitterDrag) {
    dc.SetViewportOrg(labelW, 0);
    dc.FillSolidRect(-labelW, bandTop, width, m.m_nLabelH, p.paper);
    dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
    for (const QrsBeatRecord& beat : model.m_listVisQrs) {
      const int x = model.BeatX(beat.nPos);
      if (x > width) break;
      dc.MoveTo(x, bandTop);
      dc.LineTo(x, height);
      const int xe = model.BeatX(SampleIndex(beat.nPos) + beat.nWidth);
      dc.MoveTo(xe, height - 2);
      dc.LineTo(xe, height);
    }

    // Interval ticks.
    if (p.infoShown && model.m_nSpeed >= 3) {
      for (const QrsBeatRecord& beat : model.m_listVisQrs) {
        if (beat.nClass == BeatClass::Artefact) continue;
        struct Tick {
          SampleIndex pos;
          COLORREF color;
          bool on;
        };
        const SampleIndex pos = beat.nPos;
        const bool pq = p.activeTab == kTabPQ, qt = p.activeTab == kTabQT;
        const Tick ticks[5] = {
            {pos - beat.nP, RGB(255, 125, 0), beat.nP != 0 && !qt},
            {pos - beat.nP + beat.nPQ, RGB(255, 125, 0), beat.nPQ != 0 && !qt},
            {pos, RGB(255, 0, 255), true},
            {pos + beat.nWidth, RGB(255, 0, 255), !pq && !qt},
            {pos + beat.nQT, RGB(255, 0, 0), beat.nQT != 0 && !pq},
        };
        for (const Tick& t : ticks) {
          if (!t.on) continue;
          const int x = model.BeatX(t.pos);
          if (x < 0 || x >= columns) continue;
          dc.SelectPen({PS_SOLID, 1, t.color});
          for (int c = 0; c < 3; ++c) {
            if (!doc->m_nOtvShow[c]) continue;
            const int y = model.PolylineOriginY(c, sy) + model.m_pts[c][2 * x].y;
            dc.MoveTo(x, y - 1);
            dc.LineTo(x, y - 7);
          }
        }
      }
    }

    // Class letters.
    if (model.m_bClassLetters && model.m_nSpeed >= 2) {
      for (const QrsBeatRecord& beat : model.m_listVisQrs) {
        const int x = model.BeatX(beat.nPos);
        if (x > width) break;
        const ClassLetter letter = StripClassLetter(beat.nClass);
        dc.SetTextColor(letter.ownColor ? letter.color : RGB(0, 0, 0));
        dc.TextOut(x + 8, bandTop, letter.text);
      }
    }

    // R-R values.
    band = model.BandValues(minText);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    for (const BandValue& v : band.values) dc.TextOut(v.x, bandTop, v.text);
    dc.SetTextAlign(TA_LEFT | TA_TOP);

    DrawInfoBox(dc, labelW, bandTop, p.infoShown, p.colors.btnShadow);
  } else {
    band = model.BandValues(minText);
  }

  // Mean rate at the top right.
  dc.SetViewportOrg(0, -sy);
  const std::string mean = band.MeanRateText();
  if (!mean.empty() && titleW + 105 < width) {
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(width - 110, 0, mean);
    rows.Take(0, (width - 110) / cellChar, dc.GetTextExtent(mean).cx / cellChar + 1);
  }

  // Noise stretches and the selection, redrawn over the trace.
  for (const LentaItem& item : model.m_listNoise) {
    const int lead = item.nType - MarkType::NoiseLead1;
    if (lead < 0 || lead > 2 || !doc->m_nOtvShow[lead]) continue;
    const SampleIndex cut = std::max<SampleIndex>(0, model.m_nStart - item.nX);
    const int first = model.ColumnOfOffset(std::max<SampleIndex>(0, item.nX - model.m_nStart));
    const int count = model.ColumnOfOffset(std::max<SampleIndex>(0, item.nDur - cut));
    dc.SetViewportOrg(labelW, model.PolylineOriginY(lead, sy));
    dc.SelectPen({PS_SOLID, 1, kStripNoiseColor});
    DrawColumns(dc, model, lead, first, std::max(count, 1), scratch);
  }
  if (model.m_sel.nType != kSelectionNone) {
    SampleIndex offset = SampleIndex(model.m_sel.nStart) - model.m_nStart;
    SampleIndex dur = model.m_sel.nDur;
    if (offset < 0) {
      dur += offset;
      offset = 0;
    }
    const int first = model.ColumnOfOffset(offset);
    const int count = std::min(model.ColumnOfOffset(std::max<SampleIndex>(dur, 0)), m.m_nDrawW - 3);
    for (int c = 0; c < 3; ++c) {
      if (!doc->m_nOtvShow[c] || count <= 0) continue;
      dc.SetViewportOrg(labelW, model.PolylineOriginY(c, sy));
      dc.SelectPen({PS_SOLID, 1, kStripSelectionColor});
      DrawColumns(dc, model, c, first, count, scratch);
    }
  }

  // Mark labels.
  if (model.m_nSpeed > 0) {
    dc.SetViewportOrg(0, -sy);
    dc.SetTextColor(RGB(0, 0, 0));
    for (const LentaItem& item : model.m_listMarkLabels) {
      const std::string text = model.MarkLabelText(item);
      const int x = labelW + item.nX;
      const int w = dc.GetTextExtent(text).cx;
      const int row = rows.Place(x / cellChar, w / cellChar + 1);
      dc.TextOut(x, row * 12, text);
    }
  }
  dc.SetViewportOrg(0, 0);
}

void DrawStripCaliper(DrawContext& dc, const CStripModel& model, int scrollY) {
  const auto& c = model.m_caliper;
  if (c[0] == c[2] && c[1] == c[3]) return;
  dc.SetViewportOrg(0, -scrollY);
  dc.SetROP2(R2_XORPEN);
  dc.SelectPen({PS_SOLID, 1, kStripCaliperColor});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]) + 1, std::max(c[1], c[3]) + 1);
  dc.SetROP2(R2_COPYPEN);
  dc.SetViewportOrg(0, 0);
}
