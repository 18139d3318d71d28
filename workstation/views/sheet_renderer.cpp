/*
 * Paints the sheet row by row from the model's single row buffer, so each row must be built and
 * drawn before the next one is built. The screen path starts at the sheet start, lays the marks
 * over the traces in other colours and finishes with the caption and the window outline. The
 * report path borrows the same model: it swaps in metrics for tenths of a millimetre, lays out
 * again, records the rows into a picture and then puts the screen values back. Both paths draw
 * through TraceColumns, which writes pixels directly when TraceTarget allows it and otherwise uses
 * a polyline.
 */
#include "workstation/views/sheet_renderer.h"
#include "platform/oletime.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <ctime>
#include <vector>

using namespace platform::gui;

namespace {

std::string ClockText(std::int64_t t) { return platform::FormatLocalTime(t, " %H:%M "); }

// Where the traces can be written straight into the pixels of the image
// the painter draws on: a 32-bit image that nothing else shares, one device
// pixel per logical unit, no transform, no clip, plain copy of the pen.
// Elsewhere (a widget, a recorded picture, a print) the painter draws them.
class TraceTarget {
 public:
  explicit TraceTarget(DrawContext& dc) {
    QPainter& painter = dc.Painter();
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format f = image->format();
    // In all three formats an opaque pixel is the same 32-bit value, so Columns can store one ink
    // word without conversion.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) return;
    // A shared image would be copied by bits(), and the trace would land in a copy the painter
    // does not draw on. Scaling, clipping or another raster operation would also be bypassed by
    // direct writes.
    if (!image->isDetached() || image->devicePixelRatio() != 1.0 || painter.hasClipping() ||
        !painter.transform().isIdentity() || dc.GetROP2() != R2_COPYPEN)
      return;
    // Comparing two mapped points shows that one logical unit is one device pixel in both
    // directions; a shifted origin is still allowed, because Columns takes it as a parameter.
    const Point o = dc.LPtoDP(Point{0, 0}), u = dc.LPtoDP(Point{1, 1});
    if (u.x - o.x != 1 || u.y - o.y != 1) return;
    m_image = image;
  }
  bool Direct() const { return m_image != nullptr; }

  // Columns [from, from + count) of one channel as vertical runs from the
  // column's minimum to its maximum, each run reaching over to the run
  // before it so that a steep slope has no gap; `origin` is the device
  // point of logical (0, 0).
  void Columns(const std::array<SheetPoint, CSheetModel::kMaxPoints>& pts, int from, int count, Point origin,
               COLORREF color) {
    const int w = m_image->width(), h = m_image->height();
    const QRgb ink = 0xFF000000u | (QRgb(GetRValue(color)) << 16) | (QRgb(GetGValue(color)) << 8) | GetBValue(color);
    uchar* bits = m_image->bits();
    const qsizetype stride = m_image->bytesPerLine();
    for (int k = from; k < from + count; ++k) {
      const SheetPoint& a = pts[static_cast<std::size_t>(2 * k)];
      const SheetPoint& b = pts[static_cast<std::size_t>(2 * k + 1)];
      const int x = a.x + origin.x;
      // Direct writes have no clipping, so x is tested here and the run is cut to the image height
      // below.
      if (x < 0 || x >= w) continue;
      int lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
      // The previous column is used even for the first column of a range, so a recoloured part
      // joins the trace before it. With a previous run of 10 to 20 and a current one of 40 to 50,
      // the run is extended to start at 21.
      if (k > 0) {
        const SheetPoint& pa = pts[static_cast<std::size_t>(2 * k - 2)];
        const SheetPoint& pb = pts[static_cast<std::size_t>(2 * k - 1)];
        const int plo = std::min(pa.y, pb.y), phi = std::max(pa.y, pb.y);
        if (lo > phi + 1) lo = phi + 1;
        if (hi < plo - 1) hi = plo - 1;
      }
      lo = std::max(lo + origin.y, 0);
      hi = std::min(hi + origin.y, h - 1);
      for (int y = lo; y <= hi; ++y) reinterpret_cast<QRgb*>(bits + y * stride)[x] = ink;
    }
  }

 private:
  QImage* m_image = nullptr;
};

// The built points of `channel` from column `from` for `count` columns.
void TraceColumns(DrawContext& dc, const CSheetModel& model, int channel, int from, int count,
                  std::vector<Point>& scratch, TraceTarget* direct = nullptr) {
  // Mark ranges can begin outside the buffer or come out with a negative length; the clamps keep
  // the index within the points and the next test drops empty ranges.
  from = std::clamp(from, 0, CSheetModel::kMaxColumns);
  count = std::clamp(count, 0, CSheetModel::kMaxColumns - from);
  if (count < 1) return;
  const auto& pts = model.m_pts[static_cast<std::size_t>(channel)];
  if (direct && direct->Direct()) {
    direct->Columns(pts, from, count, dc.LPtoDP(Point{0, 0}), dc.CurrentPen().color);
    return;
  }
  scratch.clear();
  // Two points per column, minimum then maximum, so the polyline zigzags through each column and
  // connects it to the next.
  for (int k = 2 * from; k < 2 * (from + count); ++k)
    scratch.push_back({pts[static_cast<std::size_t>(k)].x, pts[static_cast<std::size_t>(k)].y});
  dc.Polyline(scratch);
}

}  // namespace

void DrawSheetView(DrawContext& dc, CSheetModel& model, const SheetDrawParams& p) {
  ViewBaseMetrics& m = model.Metrics();
  if (p.gridTile) DrawPaper(dc, *p.gridTile, p.paper, m.m_nLabelW, m.m_nWidth, m.m_nHeight, 0, 0);
  // The paper is already drawn, so a pane without a usable layout still shows its background.
  if (model.Degenerate() || model.m_nSheetStart == model.m_nSheetEnd) return;
  const CQuorvelDoc& doc = *model.Doc();
  const int pmv = model.m_nPxPerMvSheet;
  dc.SelectFont(LabelFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  std::vector<Point> scratch;
  // One buffer with room for a full row serves all polylines and avoids an allocation for each
  // mark.
  scratch.reserve(CSheetModel::kMaxPoints);
  TraceTarget direct(dc);
  const int firstLine = model.FirstLineY();
  int rows = 0;
  model.m_nRowStart = model.m_nSheetStart;
  while (rows < model.m_nRows) {
    const int y = firstLine + rows * model.m_nRowH;
    if (y >= m.m_nDrawH) break;
    // Kept because BuildRow can change m_nRowStart, while the clock and the start of the next row
    // need the position the row was meant to have.
    const SampleIndex rowStart = model.m_nRowStart;
    const int built = model.BuildRow();
    // A short record has its own column count; otherwise the pane width is the limit. Columns that
    // were not built are excluded in both cases, since their points are stale.
    const int cols = std::min(model.m_nColumns ? model.m_nColumns : m.m_nDrawW, built);
    // The row's clock from its own first frame.
    dc.SetViewportOrg(0, y);
    dc.TextOut(0, -10, ClockText(model.RowTime(rowStart)));
    // BuildRow moved a row that reaches past the record end back: draw from
    // the column of the row's own start.
    int x0 = 0;
    if (model.m_nRowStart != rowStart && m.m_nCellW > 0)
      x0 = static_cast<int>((rowStart - model.m_nRowStart) * m.m_nCellW / SheetScale::kSamplesPerCell[model.m_nSpeed]);
    int yc = y;
    for (int c = 0; c < 3; ++c) {
      if (!model.m_bShowChan[static_cast<std::size_t>(c)]) continue;
      // The origin moves left by x0, so column x0 falls on the label edge. A row moved back by
      // 4000 frames at 800 per 100-pixel cell gives an x0 of 500.
      dc.SetViewportOrg(m.m_nLabelW - x0, yc);
      dc.SelectPen({PS_SOLID, 1, kSheetChannelColor[c]});
      TraceColumns(dc, model, c, x0, cols - x0, scratch, &direct);
      // Marks redraw the same points over the trace, events last, so the event colour wins where
      // an event lies within an episode.
      dc.SelectPen({PS_SOLID, 1, kSheetEpisodeColor});
      for (const auto& [a, b] : model.m_listEpisodeCols)
        TraceColumns(dc, model, c, a + x0, std::min(b, cols) - a - x0, scratch, &direct);
      dc.SelectPen({PS_SOLID, 1, kSheetEventColor});
      for (const auto& [a, b] : model.m_listEventCols)
        TraceColumns(dc, model, c, a + x0, std::min(b, cols) - a - x0, scratch, &direct);
      yc += model.m_nChanSpacing * pmv / 2;
    }
    ++rows;
    // Continues from the saved start, not from the one BuildRow may have moved, so rows follow one
    // another without overlap.
    model.m_nRowStart = rowStart + model.m_nRowSamples;
    if (model.m_nColumns != 0 || model.m_nRowStart >= doc.m_nSamples ||
        SampleIndex(rows) * model.m_nRowSamples >= doc.m_nSamples)
      break;
  }
  dc.SetViewportOrg(m.m_nLabelW, 0);
  dc.TextOut(5, 0, model.Caption(false));
  dc.SetViewportOrg(0, 0);
  const SheetHighlight h = model.Highlight();
  if (h.shown) {
    dc.SelectPen({PS_SOLID, 2, RGB(255, 0, 0)});
    // The hollow brush keeps the traces inside the outline visible.
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(h.x, h.y, h.x + h.w, h.y + h.h);
    if (h.continued) {
      // Four points without a closing one leave the left side open, which marks the part as a
      // continuation.
      const Point open[4] = {{h.x2, h.y2}, {h.x2 + h.w2, h.y2}, {h.x2 + h.w2, h.y2 + h.h}, {h.x2, h.y2 + h.h}};
      dc.Polyline(open);
    }
  }
}

Picture DrawSheetPicture(CSheetModel& model, double heightCm) {
  // One unit is 0.1 mm, so 25.5 cm gives 2551 units, the extra one holding the last edge.
  const int H = static_cast<int>(heightCm * 100) + 1;
  PictureRecorder recorder({1801, H});
  DrawContext& dc = recorder.Dc();
  ViewBaseMetrics& m = model.Metrics();
  // A full copy of the metrics, needed because m refers to the model's own and the layout below
  // overwrites several fields.
  const ViewBaseMetrics saved = m;
  const SampleIndex savedRowStart = model.m_nRowStart;
  if (model.HasRecord()) {
    dc.SelectPen({PS_SOLID, 3, RGB(0, 0, 0)});
    const Point frame[5] = {{1, 1}, {1799, 1}, {1799, H - 2}, {1, H - 2}, {1, 1}};
    dc.Polyline(frame);
    Font caption;
    caption.height = 34;
    caption.face = "Arial";
    dc.SelectFont(caption);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(100, 10, model.Caption(true));
    dc.MoveTo(1, 50);
    dc.LineTo(1799, 50);
    // A cell of 100 units is one centimetre. The width leaves 100 units at the left for the clocks
    // and the height leaves out the 50-unit caption band.
    m.m_nCellW = m.m_nCellH = 100;
    m.m_nDrawW = 1700;
    m.m_nDrawH = H - 50;
    // Only the row length is stored; calling Relayout instead would also change m_nSheetEnd, which
    // is not restored below.
    model.m_nRowSamples = model.CalcLayout();
    Font rowFont = caption;
    rowFont.height = 24;
    dc.SelectFont(rowFont);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.SelectPen({PS_SOLID, 2, RGB(0, 0, 0)});
    std::vector<Point> scratch;
    const int pmv = model.m_nPxPerMvSheet;
    const int firstLine = 50 + model.m_nChanSpacing * pmv / 4 + 40;
    int rows = 0;
    while (rows < model.m_nRows && model.m_nRowSamples > 0) {
      const int y = firstLine + rows * model.m_nRowH;
      if (y >= H) break;
      const SampleIndex rowStart = model.m_nSheetStart + SampleIndex(rows) * model.m_nRowSamples;
      if (rowStart >= model.Doc()->m_nSamples) break;
      model.m_nRowStart = rowStart;
      const int built = model.BuildRow();
      const int cols = std::min(model.m_nColumns ? model.m_nColumns : 1700, built);
      dc.SetViewportOrg(0, 0);
      dc.TextOut(50, y, ClockText(model.RowTime(rowStart)));
      int yc = y;
      for (int c = 0; c < 3; ++c) {
        if (!model.m_bShowChan[static_cast<std::size_t>(c)]) continue;
        dc.SetViewportOrg(100, yc);
        TraceColumns(dc, model, c, 0, cols - 1, scratch);
        yc += model.m_nChanSpacing * pmv / 2;
      }
      ++rows;
      if (model.m_nColumns != 0) break;
    }
    m = saved;
    // Restoring the metrics is not enough: row height, row count, column count and pixels per
    // millivolt were also overwritten, and only a new layout brings back their screen values.
    model.m_nRowSamples = model.CalcLayout();
    model.m_nRowStart = savedRowStart;
  }
  Picture picture = recorder.Finish();
  // The physical size counts hundredths of a millimetre, ten per unit: 1801 units become 18010,
  // and 25.5 cm becomes 25510 for 2551 units.
  picture.SetPhysicalSize({18010, static_cast<int>(heightCm * 1000) + 10});
  return picture;
}
