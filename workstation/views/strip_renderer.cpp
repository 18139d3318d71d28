/*
 * Paints a built strip model onto a drawing context without changing the model. DrawStrip gathers
 * geometry, band values, label rows and a scratch buffer into one StripLayer, which then passes
 * through the layer functions. Later layers paint over earlier ones, and the title and mean rate
 * claim cells in the label rows before the marks look for room there. Each layer sets its own
 * viewport origin, so the same x or y means different places in different functions. The caliper
 * has its own entry point and leaves the drawing mode as plain copy afterwards.
 */
#include "workstation/views/strip_renderer.h"

#include <algorithm>
#include <vector>

using namespace platform::gui;

// The unconfirmed classes put a question mark before the letter and, except for artefact, keep the
// colour of the confirmed class. An unlisted class returns ownColor false, so DrawBeats ignores
// its colour 0 and uses black.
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

// One byte per cell, row after row: cell c of a row is at row * kCells + c, and 0 means free.
LabelRows::LabelRows() : m_cells(static_cast<std::size_t>(kRows) * kCells, 0) {}

// The range is clipped to the row, so one wholly outside it counts as free: first 2010, count 5
// gives a = 2010, b = 2000 and no cell is tested. The row itself is not checked here; Place passes
// only 0 to kRows - 1.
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

// Tries rows from the top. With cells 10 to 60 of row 0 taken, a label of 8 cells at 40 goes to
// row 1, while one at 70 stays in row 0. When kRows is returned nothing has been taken.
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
  // An empty range, or one lying beyond the built columns, draws nothing.
  if (b - a < 1) return;
  scratch.clear();
  const auto& pts = model.m_pts[channel];
  // From the second point of the first column on, as the whole trace is.
  for (int k = 2 * a + (a == 0 ? 1 : 0); k < 2 * b; ++k) scratch.push_back({pts[k].x, pts[k].y});
  // Column 0 alone contributes just its second point, so that point is doubled to give the
  // polyline two ends.
  if (scratch.size() == 1) scratch.push_back(scratch.front());
  dc.Polyline(scratch);
}

// Expects the viewport origin at the label column's right edge, as DrawBeats sets it. Subtracting
// labelW turns the constants into client x, so the box spans client x 2 to 33.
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
    // Four vertical strokes of shrinking length form a solid arrowhead. With the panel shown they
    // run from 28 down to 25 and the tip points left; otherwise they run from 25 up to 28 and it
    // points right.
    const int x = panelShown ? 28 - labelW - i : 25 - labelW + i;
    dc.MoveTo(x, mid - lengths[i] / 2);
    dc.LineTo(x, mid + lengths[i] / 2);
  }
}

}  // namespace

namespace {

// What every layer of the strip draws with: the model, the parameters, the
// geometry of this drawing and the label rows the top texts and the mark
// labels share.
struct StripLayer {
  DrawContext& dc;
  const CStripModel& model;
  const StripDrawParams& p;
  const CQuorvelDoc& doc;
  // DrawStrip fills these by position, in this order. All are int, so reordering them without
  // changing the initializer would still compile and silently swap values. d is the pixels per
  // millivolt.
  int sy, d, labelW, width, height, bandTop, columns;
  int cellChar = 1;
  // Set by DrawTitle and read by DrawMeanRate, which therefore has to run later.
  int titleW = 0;
  BandSummary band{};
  LabelRows rows{};
  std::vector<Point> scratch{};
};

void DrawTitle(StripLayer& L) {
  DrawContext& dc = L.dc;
  dc.SetViewportOrg(L.labelW, -L.sy);
  dc.SetTextColor(RGB(0, 0, 0));
  const std::string title = L.model.FormatTitle(L.model.m_nStart);
  dc.TextOut(4, 0, title);
  L.titleW = dc.GetTextExtent(title).cx;
  // Cells count from the client's left edge, hence the added labelW. With cellChar 6, labelW 60
  // and a title 300 pixels wide, 51 cells from cell 10 are taken; the + 1 covers the remainder of
  // the division.
  L.rows.Take(0, (L.labelW + 4) / L.cellChar, L.titleW / L.cellChar + 1);
}

// Each channel with its calibration pulse, its lead name and, when the lead
// is shown, its trace.
void DrawTraces(StripLayer& L) {
  DrawContext& dc = L.dc;
  const CStripModel& model = L.model;
  const int d = L.d;
  for (int i = 0; i < 3; ++i) {
    const auto lead = static_cast<std::size_t>(i);
    dc.SetViewportOrg(L.labelW, model.ChannelRefY(i, L.sy));
    dc.SelectPen({PS_SOLID, 1, kStripChannelColor[i]});
    dc.SetTextColor(kStripChannelColor[i]);
    // The pulse rises from y = d to 0, so its height is one millivolt at the current amplitude. It
    // lies at negative x, inside the label column, and is drawn even for a hidden lead.
    const Point pulse[6] = {{-30, d}, {-20, d}, {-20, 0}, {-10, 0}, {-10, d}, {0, d}};
    dc.Polyline(pulse);
    dc.SelectPen({PS_SOLID, 2, RGB(127, 127, 127)});
    if (L.doc.m_nOtvBlock[lead]) {
      dc.MoveTo(-30, d + 2);
      dc.LineTo(-2, d + 10);
      dc.MoveTo(-30, d + 10);
      dc.LineTo(-2, d + 2);
    }
    if (L.doc.m_nOtvShow[lead]) {
      const Point tick[3] = {{-30, 6}, {-27, 10}, {-22, 0}};
      dc.Polyline(tick);
    }
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(-L.labelW / 2, d, L.doc.m_strLeadName[lead]);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    if (L.doc.m_nOtvShow[lead] && L.columns > 0) {
      // The polyline points are relative to this origin, not to the pulse's reference used above.
      dc.SetViewportOrg(L.labelW, model.PolylineOriginY(i, L.sy));
      dc.SelectPen({PS_SOLID, 1, kStripChannelColor[i]});
      DrawColumns(dc, model, i, 0, L.columns, L.scratch);
    }
  }
}

// The beats: the R-R band with its beat ticks, the interval ticks on the
// traces, the class letters, the R-R values and the "info" box. Left out
// while a splitter is dragged.
void DrawBeats(StripLayer& L) {
  if (L.p.splitterDrag) return;
  DrawContext& dc = L.dc;
  const CStripModel& model = L.model;
  const StripDrawParams& p = L.p;
  // No scroll offset here: the band stays at the bottom of the client, and the fill covers any
  // trace scrolled beneath it.
  dc.SetViewportOrg(L.labelW, 0);
  dc.FillSolidRect(-L.labelW, L.bandTop, L.width, model.Metrics().m_nLabelH, p.paper);
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  for (const QrsBeatRecord& beat : model.m_listVisQrs) {
    const int x = model.BeatX(beat.nPos);
    // Stopping at the first beat past the right edge relies on the list being in order of
    // position.
    if (x > L.width) break;
    dc.MoveTo(x, L.bandTop);
    dc.LineTo(x, L.height);
    const int xe = model.BeatX(SampleIndex(beat.nPos) + beat.nWidth);
    dc.MoveTo(xe, L.height - 2);
    dc.LineTo(xe, L.height);
  }

  // Speed index 3 is 50 mm/s; at slower speeds the interval ticks are left out.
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
      // nP counts back from the beat and nPQ forward from that earlier point. For pos 1000, nP
      // 160, nPQ 120, nWidth 100 and nQT 400 the ticks fall at 840, 960, 1000, 1100 and 1400. The
      // PQ tab keeps the first three, the QT tab keeps 1000 and 1400.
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
        // This bound also protects the index 2 * x into the point buffer below.
        if (x < 0 || x >= L.columns) continue;
        dc.SelectPen({PS_SOLID, 1, t.color});
        for (int c = 0; c < 3; ++c) {
          if (!L.doc.m_nOtvShow[static_cast<std::size_t>(c)]) continue;
          // The viewport has no vertical offset in this layer, so the channel's origin is added by
          // hand.
          const int y = model.PolylineOriginY(c, L.sy) + model.m_pts[c][2 * x].y;
          dc.MoveTo(x, y - 1);
          dc.LineTo(x, y - 7);
        }
      }
    }
  }

  if (model.m_bClassLetters && model.m_nSpeed >= 2) {
    for (const QrsBeatRecord& beat : model.m_listVisQrs) {
      const int x = model.BeatX(beat.nPos);
      if (x > L.width) break;
      const ClassLetter letter = StripClassLetter(beat.nClass);
      dc.SetTextColor(letter.ownColor ? letter.color : RGB(0, 0, 0));
      dc.TextOut(x + 8, L.bandTop, letter.text);
    }
  }

  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (const BandValue& v : L.band.values) dc.TextOut(v.x, L.bandTop, v.text);
  dc.SetTextAlign(TA_LEFT | TA_TOP);

  DrawInfoBox(dc, L.labelW, L.bandTop, p.infoShown, p.colors.btnShadow);
}

// The mean rate at the top right, when the title leaves room for it.
void DrawMeanRate(StripLayer& L) {
  DrawContext& dc = L.dc;
  dc.SetViewportOrg(0, -L.sy);
  const std::string mean = L.band.MeanRateText();
  if (!mean.empty() && L.titleW + 105 < L.width) {
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(L.width - 110, 0, mean);
    // Claiming row 0 here makes DrawMarks move a label that would run into the rate to a lower
    // row.
    L.rows.Take(0, (L.width - 110) / L.cellChar, dc.GetTextExtent(mean).cx / L.cellChar + 1);
  }
}

// The marks: noise stretches and the selection redrawn over the trace,
// then the mark labels in the first free label row.
void DrawMarks(StripLayer& L) {
  DrawContext& dc = L.dc;
  const CStripModel& model = L.model;
  for (const LentaItem& item : model.m_listNoise) {
    const int lead = item.nType - MarkType::NoiseLead1;
    if (lead < 0 || lead > 2 || !L.doc.m_nOtvShow[static_cast<std::size_t>(lead)]) continue;
    // Frames of the stretch that lie before the window. For a window start of 10000, nX 9700 and
    // nDur 1000, cut is 300, so the overlay starts at column 0 and covers 700 frames.
    const SampleIndex cut = std::max<SampleIndex>(0, model.m_nStart - item.nX);
    const int first = model.ColumnOfOffset(std::max<SampleIndex>(0, item.nX - model.m_nStart));
    const int count = model.ColumnOfOffset(std::max<SampleIndex>(0, item.nDur - cut));
    dc.SetViewportOrg(L.labelW, model.PolylineOriginY(lead, L.sy));
    dc.SelectPen({PS_SOLID, 1, kStripNoiseColor});
    // A stretch shorter than a column still gets one column, so it stays visible.
    DrawColumns(dc, model, lead, first, std::max(count, 1), L.scratch);
  }
  if (model.m_sel.nType != kSelectionNone) {
    SampleIndex offset = SampleIndex(model.m_sel.nStart) - model.m_nStart;
    SampleIndex dur = model.m_sel.nDur;
    // A selection starting before the window loses its hidden part: start 9500, length 800 and
    // window start 10000 leave offset 0 and 300 frames.
    if (offset < 0) {
      dur += offset;
      offset = 0;
    }
    const int first = model.ColumnOfOffset(offset);
    const int count =
        std::min(model.ColumnOfOffset(std::max<SampleIndex>(dur, 0)), model.Metrics().m_nDrawW - 3);
    for (int c = 0; c < 3; ++c) {
      if (!L.doc.m_nOtvShow[static_cast<std::size_t>(c)] || count <= 0) continue;
      dc.SetViewportOrg(L.labelW, model.PolylineOriginY(c, L.sy));
      dc.SelectPen({PS_SOLID, 1, kStripSelectionColor});
      DrawColumns(dc, model, c, first, count, L.scratch);
    }
  }

  if (model.m_nSpeed > 0) {
    dc.SetViewportOrg(0, -L.sy);
    dc.SetTextColor(RGB(0, 0, 0));
    for (const LentaItem& item : model.m_listMarkLabels) {
      const std::string text = model.MarkLabelText(item);
      const int x = L.labelW + item.nX;
      const int w = dc.GetTextExtent(text).cx;
      // Uses the same client-based cells as the title and the rate. When all rows are taken, row
      // is 4 and the text goes to y = 48, below the managed rows.
      const int row = L.rows.Place(x / L.cellChar, w / L.cellChar + 1);
      dc.TextOut(x, row * 12, text);
    }
  }
}

}  // namespace

void DrawStrip(DrawContext& dc, const CStripModel& model, const StripDrawParams& p) {
  const ViewBaseMetrics& m = model.Metrics();
  if (p.gridTile) DrawPaper(dc, *p.gridTile, p.paper, m.m_nLabelW, m.m_nWidth, m.m_nHeight, 0, p.scrollY);
  const CQuorvelDoc* doc = model.Doc();
  // The paper is already drawn by now, so a view without a record still shows its background.
  if (!doc || !doc->HasRecord() || m.m_nDrawW <= 0) return;

  dc.SelectFont(LabelFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  StripLayer layer{dc,
                   model,
                   p,
                   *doc,
                   p.scrollY,
                   model.m_nPxPerMv,
                   m.m_nLabelW,
                   m.m_nWidth,
                   m.m_nHeight,
                   m.m_nHeight - m.m_nLabelH,
                   model.VisibleColumns()};
  // At least 1, because the label code divides by it.
  layer.cellChar = std::max(1, dc.GetTextMetrics().aveCharWidth);
  // Measured with the font selected above, so the font has to be set first.
  layer.band = model.BandValues(dc.GetTextExtent(" 0000 ").cx);
  layer.scratch.reserve(CStripModel::kMaxPoints);

  // The layers, back to front.
  DrawTitle(layer);
  DrawTraces(layer);
  DrawBeats(layer);
  DrawMeanRate(layer);
  DrawMarks(layer);
  dc.SetViewportOrg(0, 0);
}

void DrawStripCaliper(DrawContext& dc, const CStripModel& model, int scrollY) {
  const auto& c = model.m_caliper;
  if (c[0] == c[2] && c[1] == c[3]) return;
  dc.SetViewportOrg(0, -scrollY);
  // In XOR mode, drawing the same rectangle a second time restores the pixels beneath it.
  dc.SetROP2(R2_XORPEN);
  dc.SelectPen({PS_SOLID, 1, kStripCaliperColor});
  dc.SelectBrush(Brush::Hollow());
  // The drag may run in any direction, so the corners are sorted: a caliper of {120, 80, 40, 20}
  // becomes the rectangle 40, 20, 121, 81.
  dc.Rectangle(std::min(c[0], c[2]), std::min(c[1], c[3]), std::max(c[0], c[2]) + 1, std::max(c[1], c[3]) + 1);
  dc.SetROP2(R2_COPYPEN);
  dc.SetViewportOrg(0, 0);
}
