/*
 * Draws the three HRV panels through one set of functions for both the window and the report; a
 * Style carries the differences in font, margins and colours. The two entry points fill the Style,
 * lay out the panels and call DrawPanels, which sets the text state the panels rely on. Each panel
 * draws its frame, plot and axes first and then either its data or a notice that it could not be
 * computed, so a period without results still shows its axes.
 */
#include "workstation/views/hrv_graphs_renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

// The defaults suit the screen, and the report overrides most of them. `scale` stretches margins
// and offsets, while lineH is set separately and has to match the font.
struct Style {
  Font font;
  int lineH = 14;
  double scale = 1.0;
  int corner = 5;
  bool report = false;
  Pen frame{PS_SOLID, 1, RGB(160, 160, 160)};
  Pen plot{PS_SOLID, 1, RGB(0, 0, 196)};
  COLORREF panel = RGB(255, 250, 250);
};

// Scales a screen distance to the style, rounded to nearest for the non-negative values used here:
// 20 becomes 44 at 2.2.
int K(const Style& s, int v) { return static_cast<int>(v * s.scale + 0.5); }

// Leaves the text alignment at right and top, so code that follows sets its own before writing.
void Panel(DrawContext& dc, const HrvRect& r, const Style& s, const std::string& title) {
  dc.SelectPen(s.frame);
  dc.SelectBrush(Brush::Solid(s.panel));
  dc.RoundRect(r.x, r.y, r.Right(), r.Bottom(), s.corner, s.corner);
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  dc.TextOut(r.Right() - K(s, 6), r.y + K(s, 3), title);
}

void Notice(DrawContext& dc, const HrvRect& plot, const Style& s, const char* a, const char* b) {
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  // The first line starts one line height above the middle, so the pair sits centred on it.
  const int y = plot.y + plot.h / 2 - s.lineH;
  dc.TextOut(plot.x + plot.w / 2, y, a);
  dc.TextOut(plot.x + plot.w / 2, y + s.lineH, b);
}

// The plot's frame and an x axis of 0..2000 ms.
void MsAxis(DrawContext& dc, const HrvRect& plot, const Style& s, bool vertical) {
  dc.SelectPen(s.frame);
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(plot.x, plot.y, plot.Right() + 1, plot.Bottom() + 1);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (int v = 0; v <= 2000; v += 500) {
    // Multiplied before dividing, so ticks spread over the whole width without adding up rounding
    // errors: 500 ms in a plot 346 wide falls at 86.
    const int x = plot.x + v * plot.w / 2000;
    dc.MoveTo(x, plot.Bottom());
    dc.LineTo(x, plot.Bottom() + K(s, 3));
    // A narrow plot labels only 0, 1000 and 2000, but keeps all its ticks.
    if (plot.w > 140 || (v / 500) % 2 == 0) dc.TextOut(x, plot.Bottom() + K(s, 2), std::to_string(v));
    if (vertical) {
      const int y = plot.Bottom() - v * plot.h / 2000;
      dc.MoveTo(plot.x - K(s, 3), y);
      dc.LineTo(plot.x, y);
      dc.SetTextAlign(TA_RIGHT | TA_TOP);
      // The end values are left out on the vertical axis, where they would crowd the corners and
      // the texts above the plot.
      if (v > 0 && v < 2000) dc.TextOut(plot.x - K(s, 4), y - s.lineH / 2, std::to_string(v));
      // Set back for the label under the next tick of the x axis.
      dc.SetTextAlign(TA_CENTER | TA_TOP);
    }
  }
}

// Name/value lines at the top right inside the plot.
void IndexList(DrawContext& dc, const HrvRect& plot, const Style& s,
               const std::vector<std::pair<std::string, std::string>>& lines) {
  // Names and values share a column 110 scaled units wide, names flush left and values flush
  // right, so the values line up whatever their length.
  const int xName = plot.Right() - K(s, 110), xValue = plot.Right() - K(s, 4);
  int y = plot.y + K(s, 3);
  for (const auto& [name, value] : lines) {
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.TextOut(xName, y, name);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.TextOut(xValue, y, value);
    y += s.lineH;
  }
}

void Histogram(DrawContext& dc, const HrvRect& panel, const HrvGraphsData& d, const Style& s,
               const std::string& title) {
  Panel(dc, panel, s, title);
  const HrvRect plot = HrvPlotRect(panel, false, s.scale);
  MsAxis(dc, plot, s, false);
  // Units of the x axis inside the plot's lower right corner.
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.TextOut(plot.Right() - K(s, 3), plot.Bottom() - K(s, 1), s.report ? "RR, мс" : "мс");
  // The axes are already drawn at this point. A mode count of 0 must stop here, since it is the
  // divisor of the bar heights below. The notice itself is left out where the plot is too low for
  // it.
  if (d.nBeats < d.nMinBeats || d.nModeCount <= 0 || !d.hist) {
    if (plot.h > K(s, 100)) Notice(dc, plot, s, "Расчет невозможен.", "Много артефактов.");
    return;
  }
  // The x axis ends at 2000 ms, so 25 ms bins give 80. The minimum width of 2 limits the count to
  // 1000, within the 1024 bins of the data.
  const int bins = 2000 / std::max(2, d.nBinWidth);
  dc.SelectPen(s.plot);
  dc.MoveTo(plot.x, plot.Bottom());
  for (int i = 0; i < bins && i < 1024; ++i) {
    // The fullest bin reaches the top of the plot, and the others are in proportion to it.
    const int y = plot.Bottom() - std::clamp(MulDiv(d.hist[i], plot.h, d.nModeCount), 0, plot.h);
    // The right edge of a bin comes from the same formula as the left edge of the next, so the
    // outline has no gaps when the width does not divide evenly.
    const int x0 = plot.x + i * plot.w / bins, x1 = plot.x + (i + 1) * plot.w / bins;
    dc.LineTo(x0, y);
    dc.LineTo(x1, y);
  }
  // Brings the outline back down to the base line at the right end.
  dc.LineTo(plot.Right(), plot.Bottom());
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  // The text at the top left gives the count that the full height stands for.
  dc.TextOut(plot.x - K(s, 2), plot.y, "n Max");
  dc.TextOut(plot.x - K(s, 2), plot.y + s.lineH, std::to_string(d.nModeCount));
  if (plot.h > K(s, 90)) {
    if (s.report)
      IndexList(dc, plot, s,
                {{"Кол-во", HrvIndexText(d.nBeats)},
                 {"Мода,мс", HrvIndexText(d.nModeBin * d.nBinWidth)},
                 {"Размах,мс", HrvIndexText(d.nRange)},
                 {"Шаг,мс", std::to_string(d.nBinWidth)}});
    else
      IndexList(dc, plot, s,
                {{"Кол-во", HrvIndexText(d.nBeats)},
                 {"Mode мс", HrvIndexText(d.nModeBin * d.nBinWidth)},
                 {"Размах", HrvIndexText(d.nRange)},
                 {"Шаг мс", std::to_string(d.nBinWidth)}});
  }
}

void Scatter(DrawContext& dc, const HrvRect& panel, const HrvGraphsData& d, const QImage& image, const Style& s,
             const std::string& title) {
  Panel(dc, panel, s, title);
  const HrvRect plot = HrvPlotRect(panel, false, s.scale);
  // The image goes in before the axes so that frame and ticks stay visible over it. Its 400 cells
  // of 5 ms span the same 2000 ms as both axes.
  if (HrvComputable(d.nSDNN) && !image.isNull())
    dc.StretchImage(Rect{plot.x, plot.y, plot.Right(), plot.Bottom()}, image);
  MsAxis(dc, plot, s, true);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(panel.x + K(s, 4), panel.y + K(s, 3), "RRi-1");
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.TextOut(plot.Right() - K(s, 3), plot.Bottom() - K(s, 1), "RRi");
  // SDNN decides for the whole panel: without it there is neither image nor list, even if the
  // other indices have values.
  if (!HrvComputable(d.nSDNN)) {
    if (plot.h > K(s, 100)) Notice(dc, plot, s, "Расчет невозможен.", "Много артефактов.");
    return;
  }
  IndexList(dc, plot, s,
            {{s.report ? "SDNN,мс" : "SDNN мс", HrvIndexText(d.nSDNN)},
             {s.report ? "RMSSD,мс" : "RMSSD мс", HrvIndexText(d.nRMSSD)},
             {s.report ? "pNN50,%" : "pNN50 %", HrvIndexText(d.nPNN50)}});
}

void Periodogram(DrawContext& dc, const HrvRect& panel, const HrvGraphsData& d, const Style& s,
                 const std::string& title) {
  Panel(dc, panel, s, title);
  const HrvRect plot = HrvPlotRect(panel, true, s.scale);
  // Band backgrounds: VLF to 0.04 Hz, LF to 0.15 Hz, HF above.
  const auto binX = [&plot](double bin) { return plot.x + static_cast<int>(bin * plot.w / 150.0); };
  dc.FillSolidRect(plot.x, plot.y, binX(12) - plot.x, plot.h, RGB(237, 237, 237));
  // The width is the difference of two rounded positions, so the bands meet without a gap or
  // overlap.
  dc.FillSolidRect(binX(12), plot.y, binX(45) - binX(12), plot.h, RGB(245, 245, 245));
  dc.FillSolidRect(binX(45), plot.y, plot.Right() - binX(45), plot.h, RGB(252, 252, 252));
  dc.SelectPen(s.frame);
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(plot.x, plot.y, plot.Right() + 1, plot.Bottom() + 1);
  const int F = PeriodogramFullScale(d.spectrum);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  for (int i = 0; i <= 4; ++i) {
    // The last tick, 0.4 Hz, falls at bin 120, so the plot goes on for a fifth of its width beyond
    // it.
    const int x = binX(i * 30.0032);
    dc.MoveTo(x, plot.Bottom());
    dc.LineTo(x, plot.Bottom() + K(s, 3));
    dc.TextOut(x, plot.Bottom() + K(s, 2), "0." + std::to_string(i));
  }
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.TextOut(plot.Right() - K(s, 3), plot.Bottom() - K(s, 1), "Гц");
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  for (int i = 0; i < 5; ++i) {
    const int y = plot.Bottom() - i * plot.h / 5;
    dc.MoveTo(plot.x - K(s, 3), y);
    dc.LineTo(plot.x, y);
    // At a full scale of 2500 the labels read 0, 500, 1000, 1500 and 2000; the top edge itself has
    // none.
    dc.TextOut(plot.x - K(s, 4), y - s.lineH / 2, std::to_string(i * F / 5));
  }
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(panel.x + K(s, 4), panel.y + K(s, 3), s.report ? "мc*мс" + HrvWindowName(d.nWindow) : "мc*мс");
  if (d.periodogramScale) {
    const int bx = plot.Right() + K(s, 2);
    for (int i = 0; i < plot.h; ++i) {
      // The colour bar runs from 255 at the top downwards, one row at a time. A plot 256 high ends
      // exactly at 0, a lower one skips values: at 100 rows the last is 2.
      const int v = 255 - i * 256 / std::max(1, plot.h);
      dc.FillSolidRect(bx, plot.y + i, K(s, 6), 1, ColourScaleValue(*d.periodogramScale, v));
    }
  }
  // The bands, axes and colour bar above do not depend on the results, so they remain when the
  // curve cannot be drawn.
  if (!HrvComputable(d.nTP) || !d.spectrum) {
    if (plot.w > K(s, 130)) Notice(dc, plot, s, "Спектральный анализ", "выполнить невозможно.");
    return;
  }
  std::vector<Point> pts;
  pts.reserve(149);
  // Covers the same bins as PeriodogramFullScale, so the scale fits the curve. A bin above the
  // 5000 limit is clamped and runs along the top edge.
  for (int k = 1; k < 150; ++k)
    pts.push_back({binX(k), plot.Bottom() - std::clamp(MulDiv(d.spectrum[k], plot.h, F), 0, plot.h)});
  dc.SelectPen(s.plot);
  dc.Polyline(pts);
  if (plot.h > K(s, 80)) {
    const bool r = s.report;
    IndexList(dc, plot, s,
              {{r ? "TP,мc2" : "TP мc2", HrvIndexText(d.nTP)},
               {r ? "VLF,мc2" : "VLF мc2", HrvIndexText(d.nVLF)},
               {r ? "LF,мc2" : "LF мc2", HrvIndexText(d.nLF)},
               {r ? "HF,мc2" : "HF мc2", HrvIndexText(d.nHF)},
               {"LF/HF", HrvRatioText(d.nLFHF)}});
  }
}

void DrawPanels(DrawContext& dc, const HrvGraphsData& d, const QImage& scatter, const HrvGraphsGeometry& g,
                const Style& s) {
  // Font, background mode and text colour are set once here, and the panel functions do not change
  // them. Pens, brushes and alignment are set where they are needed.
  dc.SelectFont(s.font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  Periodogram(dc, g.periodogram, d, s, s.report ? "Периодограмма" : d.title);
  Histogram(dc, g.histogram, d, s, s.report ? "Гистограмма" : d.title);
  Scatter(dc, g.scatter, d, scatter, s, s.report ? "Скаттерограмма" : d.title);
}

}  // namespace

void DrawHrvGraphsScreen(DrawContext& dc, const HrvGraphsData& d, const QImage& scatter, int width, int height) {
  dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  // The background is cleared first, so a window too low for graphs shows plain white and not an
  // old picture.
  if (height < 90) return;
  Style s;
  s.font.height = 12;
  s.font.face = "MS Sans Serif";
  s.lineH = 13;
  DrawPanels(dc, d, scatter, LayoutHrvPanels(width, height), s);
}

// Draws the outer frame and a title strip about 40 units high, then the three panels below it in
// the report's style. The caller gives the height, while the width is fixed at the 1801 units of
// the report.
void DrawHrvGraphsReport(DrawContext& dc, const HrvGraphsData& d, const QImage& scatter, int height,
                         const std::string& title) {
  dc.SelectPen({PS_SOLID, 3, RGB(0, 0, 0)});
  dc.SelectBrush(Brush::Hollow());
  dc.RoundRect(1, 1, 1798, height - 2, 20, 20);
  dc.SelectBrush(Brush::Solid(RGB(235, 235, 216)));
  dc.RoundRect(4, 4, 1795, 38, 20, 20);
  dc.MoveTo(1, 40);
  dc.LineTo(1798, 40);
  Font bold;
  bold.height = 36;
  bold.weight = FW_BOLD;
  bold.face = "Arial";
  dc.SelectFont(bold);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(20, 4, title);
  Style s;
  s.font.height = 32;
  s.font.face = "Arial";
  s.lineH = 33;
  s.scale = 2.2;
  s.corner = 20;
  s.report = true;
  s.frame = {PS_SOLID, 1, RGB(0, 0, 0)};
  s.panel = RGB(255, 255, 255);
  // The strip's height is taken off before the layout, and the panels are moved down by 44 after
  // it. At height 559 the layout gets 513 and makes one row of panels 511 high at y 1; after the
  // shift they run from 45 to 556, just inside the frame's lower edge at 557.
  HrvGraphsGeometry g = LayoutHrvPanels(1801, height - 46);
  for (HrvRect* r : {&g.periodogram, &g.histogram, &g.scatter}) r->y += 44;
  DrawPanels(dc, d, scatter, g, s);
}

Picture HrvGraphsReportPicture(const HrvGraphsData& d, const QImage& scatter, const std::string& title) {
  PictureRecorder rec({1801, 560});
  DrawHrvGraphsReport(rec.Dc(), d, scatter, 559, title);
  Picture p = rec.Finish();
  // Hundredths of a millimetre: 18010 is a width of 180.1 mm, the same as the ECG fragment's
  // picture.
  p.SetPhysicalSize({18010, 5609});
  return p;
}
