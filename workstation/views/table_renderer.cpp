/*
 * Paints the hourly table on screen, its cursor, and the printed tables. Each drawing function
 * goes row by row through HourTableRowAt, reads values with Cell, sizes the bars with BarLength
 * and takes row captions from RowLabel. The screen version paints in layers, each in its own clip:
 * scrolled cells, scrolled header, fixed left columns, summary lines and last the fixed corner.
 * The printed version scales its grid to the given height, and HourReportTablePicture records it
 * into a picture of matching size.
 */
#include "workstation/views/table_renderer.h"

#include <algorithm>
#include <climits>

#include "platform/arith.h"
#include "workstation/core/text_catalogue.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

std::int32_t Cell(const HourTableData& d, int row, int col) {
  return (*d.table)[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// Bar length of a value: the three heart-rate columns between the
// record's lowest and highest rate, the others against the column's
// largest hourly value.
int BarLength(const HourTableData& d, int col, std::int32_t v, int full) {
  // INT_MAX marks a cell without a value, so it must not reach the scaling below.
  if (v == INT_MAX || v <= 0) return 0;
  if (IsRateColumn(col)) {
    const std::int32_t lo = Cell(d, HourRow::Total, 1), hi = Cell(d, HourRow::Total, 2);
    // Without a real range there is no scale, and equal ends would divide by zero.
    if (lo == INT_MAX || hi == INT_MAX || hi <= lo) return 0;
    // The lowest rate has no bar and the highest a full one: with lo 50, hi 150 and full 56, a
    // rate of 100 gives 28.
    return std::clamp(MulDiv(full, v - lo, hi - lo), 0, full);
  }
  const std::int32_t max = Cell(d, HourRow::Max, col);
  return max > 0 ? std::clamp(MulDiv(full, v, max), 0, full) : 0;
}

std::string RowLabel(const HourTableData& d, int row, bool mark) {
  if (row < kHourRowsMax) {
    std::string t = HourRowTime(d.startTime, row);
    // From row 24 on the clock hours come round again, and the star tells such a row from the one
    // a day earlier. The printed tables pass false and show no star.
    if (mark && row > 23) t += " *";
    return t;
  }
  // The summary captions are consecutive messages in the order of the summary rows, starting at
  // 248 for Total.
  return g_arrMessages[static_cast<std::size_t>(248 + row - HourRow::Total)];
}

// When text is set it is drawn and message is ignored. The last column of a group also decides
// where the header gets a full-height separator.
struct Group {
  int first, last;  // table columns
  int message;      // 0: literal
  const char* text;
};
constexpr Group kScreenGroups[] = {{3, 6, 244, nullptr},  {7, 9, 245, nullptr},  {10, 16, 246, nullptr},
                                   {17, 24, 247, nullptr}, {25, 27, 0, "S - T"}, {28, 31, 0, "QRS"}};

}  // namespace

Font HourTableFont() {
  Font f;
  f.height = -11;
  f.face = "MS Sans Serif";
  return f;
}

void DrawHourTableScreen(DrawContext& dc, const HourTableData& d, const HourTableScreen& s) {
  const int W = s.colW, H = s.rowH;
  dc.FillSolidRect(0, 0, s.width, s.height, s.window);
  // The background is already filled here, so a missing table still leaves a cleared window.
  if (!d.table || W <= 0 || H <= 0) return;
  dc.SelectFont(HourTableFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  const int shown = std::clamp(d.hourRows, 0, kHourRowsMax) + HourSummaryRows(d.night);
  const int right = HourTableScrollWidth(W) - 1 - s.scrollX;
  const int bottom = std::min(s.height, HourTableScrollHeight(d.hourRows, d.night, H) - 1 - s.scrollY);
  // Starts two rows before the first one visible under the header: with H = 18 and scrollY = 90 it
  // is row 3, though row 5 stands at the top. The clip cuts the surplus.
  const int firstRow = std::max(0, s.scrollY / H - 2);
  const int lastRow = std::min(shown - 1, (s.scrollY + s.height) / H);

  // The scrolling part: table columns 3..31.
  dc.SaveDC();
  // Intersecting can only narrow the clip, so every layer sits between SaveDC and RestoreDC;
  // otherwise the next layer would be confined to this one's area.
  dc.IntersectClipRect(4 * W, 2 * H, s.width, s.height);
  for (int i = firstRow; i <= lastRow; ++i) {
    const int row = HourTableRowAt(i, d.hourRows, d.night);
    const int y = 2 * H + i * H - s.scrollY;
    dc.MoveTo(4 * W, y + H);
    dc.LineTo(right, y + H);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (int c = 3; c < kHourColumns; ++c) {
      // Table column c stands in screen column c + 1, because screen column 0 holds the time.
      const int x = (c + 1) * W - s.scrollX;
      if (x + W < 4 * W || x > s.width) continue;
      const std::int32_t v = Cell(d, row, c);
      if (row < kHourRowsMax) {
        // Only hour rows get bars, as the scale is the largest hourly value. The bar goes in
        // before the text so that the number stays readable on it.
        const int len = BarLength(d, c, v, W - 3);
        if (len > 0) dc.FillSolidRect(x + 2, y + 2, len, H - 3, s.light);
      }
      dc.TextOut(x + W - 4, y + 3, HourValueText(c, v, HourTextContext::Screen));
    }
  }
  for (int c = 3; c < kHourColumns; ++c) {
    const int x = (c + 2) * W - s.scrollX;
    dc.MoveTo(x, 2 * H);
    dc.LineTo(x, bottom);
  }
  dc.RestoreDC(-1);

  // The header band over the scrolling columns.
  dc.SaveDC();
  dc.IntersectClipRect(4 * W, 0, s.width, 2 * H);
  // The header moves with scrollX but not with scrollY, so it stays at the top while its captions
  // follow their columns.
  dc.FillSolidRect(4 * W, 0, s.width - 4 * W, 2 * H, s.face);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (int c = 3; c < kHourColumns; ++c) {
    const int x = (c + 1) * W - s.scrollX;
    dc.TextOut(x + W / 2, H + 2, d.titles[static_cast<std::size_t>(c)]);
    bool groupEnd = false;
    for (const Group& g : kScreenGroups) groupEnd = groupEnd || g.last == c;
    // A line that closes a group runs up through the caption row; the others start below it, so
    // the group caption is not crossed.
    dc.MoveTo(x + W, groupEnd ? 0 : H);
    dc.LineTo(x + W, groupEnd ? 2 * H : 2 * H);
  }
  for (const Group& g : kScreenGroups) {
    const int x0 = (g.first + 1) * W - s.scrollX, x1 = (g.last + 2) * W - s.scrollX;
    dc.TextOut((x0 + x1) / 2, 2, g.text ? std::string(g.text) : g_arrMessages[static_cast<std::size_t>(g.message)]);
  }
  dc.MoveTo(4 * W, H);
  dc.LineTo(right, H);
  dc.SelectPen({PS_SOLID, 2, RGB(0, 0, 0)});
  dc.MoveTo(33 * W - s.scrollX, 0);
  dc.LineTo(33 * W - s.scrollX, bottom);
  dc.RestoreDC(-1);

  // The fixed left part: times and heart rates.
  dc.SaveDC();
  dc.IntersectClipRect(0, 2 * H, 4 * W, s.height);
  // This area ignores scrollX but follows scrollY, which keeps the times beside their rows during
  // sideways scrolling.
  dc.FillSolidRect(0, 2 * H, 4 * W, s.height - 2 * H, s.window);
  for (int i = firstRow; i <= lastRow; ++i) {
    const int row = HourTableRowAt(i, d.hourRows, d.night);
    const int y = 2 * H + i * H - s.scrollY;
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(W / 2, y + 2, RowLabel(d, row, true));
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    for (int c = 0; c < 3; ++c) {
      const int x = (c + 1) * W;
      const std::int32_t v = Cell(d, row, c);
      if (row < kHourRowsMax) {
        const int len = BarLength(d, c, v, W - 4);
        if (len > 0) dc.FillSolidRect(x + 2, y + 2, len, H - 3, s.light);
      }
      dc.TextOut(x + W - 4, y + 3, HourValueText(c, v, HourTextContext::Screen));
    }
    const bool summary = row >= HourRow::Total;
    const bool last = i == shown - 1;
    // The last row is closed by a 2-pixel line, and the thin pen is selected again right after it
    // for the column lines that follow.
    if (last) dc.SelectPen({PS_SOLID, 2, RGB(0, 0, 0)});
    dc.MoveTo(0, y + H);
    dc.LineTo(summary ? 4 * W : 4 * W, y + H);
    if (last) dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  }
  for (int x : {W, 4 * W - 1}) {
    dc.MoveTo(x, 2 * H);
    dc.LineTo(x, bottom);
  }
  for (int x : {2 * W, 3 * W}) {
    dc.MoveTo(x, 2 * H);
    dc.LineTo(x, bottom);
  }
  dc.RestoreDC(-1);
  // The summary rows are underlined across the whole width.
  dc.SaveDC();
  dc.IntersectClipRect(0, 2 * H, s.width, s.height);
  for (int i = d.hourRows; i < shown; ++i) {
    const int y = 2 * H + (i + 1) * H - s.scrollY;
    if (i == shown - 1) dc.SelectPen({PS_SOLID, 2, RGB(0, 0, 0)});
    dc.MoveTo(0, y);
    dc.LineTo(right, y);
  }
  dc.RestoreDC(-1);

  // The fixed left header.
  dc.FillSolidRect(0, 0, 4 * W, 2 * H, s.face);
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  for (int x : {W, 4 * W - 1}) {
    dc.MoveTo(x, 0);
    dc.LineTo(x, 2 * H);
  }
  // These two separators start at H, since the heart-rate caption above spans all three columns.
  for (int x : {2 * W, 3 * W}) {
    dc.MoveTo(x, H);
    dc.LineTo(x, 2 * H);
  }
  dc.MoveTo(0, 2 * H);
  dc.LineTo(std::min(s.width, right), 2 * H);
  dc.MoveTo(W, H);
  dc.LineTo(4 * W, H);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (int c = 0; c < 3; ++c) dc.TextOut((c + 1) * W + W / 2, H + 2, d.titles[static_cast<std::size_t>(c)]);
  dc.TextOut(2 * W + W / 2, 2, "ЧСС");
}

// Marks the cell with two horizontal lines across the window and two vertical lines down the
// table, so row and column can be followed to the edges. With H = 18, scrollY = 0 and row 3, the
// horizontal lines lie at y = 92 and 107, inside the cell from 90 to 108.
void DrawHourTableCursor(DrawContext& dc, const HourTableData& d, const HourTableScreen& s, std::int64_t pos,
                         int screenCol, int offsetSeconds) {
  const int W = s.colW, H = s.rowH;
  const int row = HourCursorRow(pos, offsetSeconds, d.hourRows);
  const int y = (row + 2) * H + 2 - s.scrollY;
  int x = W * screenCol + 3;
  // The 3-pixel inset puts column 4 just past 4 * W, so columns 4 and up scroll while columns 0 to
  // 3 stay.
  if (x > 4 * W) x -= s.scrollX;
  dc.SelectPen({PS_SOLID, 2, RGB(127, 255, 255)});
  for (int ly : {y, y + H - 3}) {
    // A row scrolled under the header must not draw its lines over it.
    if (ly <= 2 * H) continue;
    dc.MoveTo(0, ly);
    dc.LineTo(s.width, ly);
  }
  for (int lx : {x, x + W - 5}) {
    // The same for a scrolled column that has slid under the fixed ones; a fixed column is exempt.
    if (lx <= 4 * W && screenCol > 3) continue;
    dc.MoveTo(lx, 2 * H);
    dc.LineTo(lx, std::max(2 * H, std::min(s.height, HourTableScrollHeight(d.hourRows, d.night, H) - s.scrollY) - 3));
  }
}

void DrawHourReportTable(DrawContext& dc, int a, int n, const HourTableData& d) {
  if (!d.table) return;
  const ReportTableSpec spec = HourReportTable(n, d.pause1, d.pause2);
  const int k = HourReportTableSize(d.hourRows, d.night).rows;
  const int c = static_cast<int>(spec.columns.size());
  // Multiplying before dividing spreads the remainder over the rows, and the last edge lands
  // exactly on a: with a = 1161 and k = 29, rowY(1) is 40 and rowY(29) is 1161. k is at least 3,
  // so the division holds for an empty table.
  const auto rowY = [a, k](int j) { return j * a / k; };
  // Works the same way across: nine columns give edges 112, 299 and so on up to 1800.
  const auto colX = [c](int i) { return 112 + i * 1688 / c; };
  Font font;
  font.height = 34;
  font.face = "Arial";
  dc.SelectFont(font);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  const Pen thin{PS_SOLID, 1, RGB(128, 128, 128)}, thick{PS_SOLID, 3, RGB(0, 0, 0)};

  // Bars and values first, the lines over them.
  const int shown = std::clamp(d.hourRows, 0, kHourRowsMax) + HourSummaryRows(d.night);
  for (int i = 0; i < shown; ++i) {
    const int row = HourTableRowAt(i, d.hourRows, d.night);
    // Grid rows 0 and 1 hold the group captions and the column titles.
    const int top = rowY(i + 2);
    for (int ci = 0; ci < c; ++ci) {
      const int col = spec.columns[static_cast<std::size_t>(ci)].tableCol;
      const std::int32_t v = Cell(d, row, col);
      const int cw = colX(ci + 1) - colX(ci);
      if (row < kHourRowsMax) {
        const int len = BarLength(d, col, v, cw - 8);
        if (len > 0) dc.FillSolidRect(colX(ci) + 3, top + 5, len, a / k - 10, RGB(235, 233, 216));
      }
      dc.SetTextAlign(TA_RIGHT | TA_TOP);
      dc.TextOut(colX(ci + 1) - 4, top, HourValueText(col, v, HourTextContext::Report));
    }
    dc.SetTextAlign(TA_CENTER | TA_TOP);
    dc.TextOut(56, top, RowLabel(d, row, false));
  }

  dc.SelectPen(thin);
  // Starts at 3 because the line under the header, at row 2, is drawn thick further down; the
  // bottom edge belongs to the frame.
  for (int j = 3; j < k; ++j) {
    dc.MoveTo(1, rowY(j));
    dc.LineTo(1799, rowY(j));
  }
  dc.MoveTo(112, rowY(1));
  dc.LineTo(1799, rowY(1));
  for (int i = 0; i < c; ++i) {
    dc.MoveTo(colX(i), rowY(1));
    dc.LineTo(colX(i), a - 2);
  }
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (int i = 0; i < c; ++i)
    dc.TextOut((colX(i) + colX(i + 1)) / 2, rowY(1), spec.columns[static_cast<std::size_t>(i)].title);
  for (std::size_t g = 0; g < spec.groups.size(); ++g) {
    const ReportTableGroup& grp = spec.groups[g];
    dc.TextOut((colX(grp.first) + colX(grp.last + 1)) / 2, 2, grp.caption);
    // The last group needs no separator, as the frame closes it.
    if (g + 1 < spec.groups.size()) {
      dc.MoveTo(colX(grp.last + 1), 1);
      dc.LineTo(colX(grp.last + 1), a - 1);
    }
  }
  // The thick lines come last so that thin ones do not cut through them.
  dc.SelectPen(thick);
  dc.MoveTo(1, rowY(2));
  dc.LineTo(1799, rowY(2));
  dc.MoveTo(112, 2);
  dc.LineTo(112, a - 2);
  const Point frame[] = {{1, 1}, {1799, 1}, {1799, a - 2}, {1, a - 2}, {1, 1}};
  dc.Polyline(frame);
}

Picture HourReportTablePicture(int n, const HourTableData& d) {
  // The height and the row count used inside the drawing both derive from the same hourRows and
  // night, which keeps the rows in proportion to the picture.
  const ReportTableSize size = HourReportTableSize(d.hourRows, d.night);
  PictureRecorder rec({1801, size.height});
  DrawHourReportTable(rec.Dc(), size.height, n, d);
  Picture p = rec.Finish();
  p.SetPhysicalSize({18010, size.yExt});
  return p;
}
