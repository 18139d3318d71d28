#include "workstation/views/pq_strip_renderer.h"

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"

using namespace platform::gui;

namespace {

Font Arial(int h, int weight = FW_NORMAL) {
  Font f;
  f.height = h;
  f.weight = weight;
  f.face = "Arial";
  return f;
}

const char* Name1(int mode) { return mode == PqStripMode::PQ ? "PQ" : "RR"; }
const char* Name2(int mode) { return mode == PqStripMode::PQ ? "P" : "QT"; }

}  // namespace

void DrawPqStrip(DrawContext& dc, std::span<const QrsBeatRecord> beats, const PqStripRange& r, const PqStripScreen& s) {
  const COLORREF back = RGB(252, 255, 255);
  dc.FillSolidRect(0, 0, s.width, s.height, RGB(255, 255, 255));
  dc.FillSolidRect(1, 1, s.labelW + 1, s.height - 3, back);
  const int panelX = s.width - s.panelW;
  dc.FillSolidRect(panelX, 1, s.panelW - 1, s.height - 3, back);
  dc.SelectFont(Arial(14));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
  dc.TextOut(3, 77, "Масштаб");
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  for (int i = 0; i < 4; ++i) {
    const int y = s.barStep == 1 ? 70 + i : 73 - i;
    dc.MoveTo(57 - i, y);
    dc.LineTo(59 + i, y);
  }
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(3, 32, s.rangeText);
  const COLORREF c1 = RGB(22, 83, 95), c2 = RGB(70, 147, 159);
  if (s.mode == PqStripMode::RR) {
    dc.TextOut(3, 4, "R-R(n) мc");
  } else {
    dc.SetTextColor(c1);
    dc.TextOut(3, 4, s.mode == PqStripMode::PQ ? "P-Q (n) мc" : "R-R (n) мc");
    dc.SetTextColor(c2);
    dc.TextOut(3, 16, s.mode == PqStripMode::PQ ? "P    (n) мc" : "Q-T (n) мc");
    dc.SetTextColor(RGB(0, 0, 0));
  }
  const int D = s.height - s.labelH;
  const int base = D;
  dc.MoveTo(s.labelW, s.height - s.labelH + 1);
  dc.LineTo(s.labelW, 2);
  dc.MoveTo(s.labelW, base);
  dc.LineTo(panelX, base);
  dc.LineTo(panelX, 2);
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  dc.TextOut(s.labelW - 2, 2, s.mode == PqStripMode::PQ ? "300" : std::to_string(r.rrScale));

  int x = s.labelW + 2;
  for (std::size_t i = r.first; i < r.first + r.count && i < beats.size(); ++i, x += s.barStep) {
    if (x + s.barStep > panelX) break;
    const QrsBeatRecord& b = beats[i];
    const PqBar bar = PqBarOf(b, s.mode, D, r.rrScale);
    if (bar.none) continue;
    const bool inWindow = b.nPos >= r.winStart && b.nPos <= r.winEnd;
    const COLORREF p1 = inWindow ? (s.mode == PqStripMode::RR ? RGB(16, 16, 239) : RGB(239, 144, 16)) : RGB(118, 179, 191);
    const COLORREF p2 = inWindow ? RGB(16, 16, 239) : RGB(150, 212, 223);
    dc.FillSolidRect(x, base - bar.first, s.barStep, bar.first, p1);
    if (bar.second > 0) dc.FillSolidRect(x, base - bar.second, s.barStep, bar.second, p2);
  }

  const PqStripStats st = PqStatsOf(beats, r, s.mode);
  const int tx = panelX + 5;
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  if (s.mode == PqStripMode::RR) {
    dc.TextOut(tx, 4, PqMeanText("RR", st.sum1, st.n1));
    dc.TextOut(tx, 16, PqRangeText(st.min1, st.max1, st.n1));
    dc.TextOut(tx, 40, PqRateText(st));
  } else {
    dc.TextOut(tx, 2, PqMeanText(Name1(s.mode), st.sum1, st.n1));
    dc.TextOut(tx, 14, PqRangeText(st.min1, st.max1, st.n1));
    dc.TextOut(tx, 32, PqMeanText(Name2(s.mode), st.sum2, st.n2));
    dc.TextOut(tx, 44, PqRangeText(st.min2, st.max2, st.n2));
    dc.TextOut(tx, 63, PqRateText(st));
  }
  dc.FillSolidRect(0, s.height - 2, s.width, 1, RGB(240, 240, 240));
  dc.FillSolidRect(0, s.height - 1, s.width, 1, RGB(160, 160, 160));
}

Picture PqStripReportPicture(std::span<const QrsBeatRecord> beats, std::size_t first, int mode, int rrScale) {
  PictureRecorder rec({1801, 281});
  DrawContext& dc = rec.Dc();
  dc.SelectPen({PS_SOLID, 3, RGB(0, 0, 0)});
  dc.SelectBrush(Brush::Solid(RGB(235, 235, 216)));
  dc.RoundRect(1, 3, 1798, 38, 20, 20);
  dc.SelectBrush(Brush::Hollow());
  dc.RoundRect(1, 3, 1798, 277, 20, 20);
  dc.MoveTo(1, 40);
  dc.LineTo(1798, 40);
  dc.MoveTo(200, 40);
  dc.LineTo(200, 276);
  PqStripRange r;
  r.first = std::min(first, beats.size());
  r.count = std::min<std::size_t>(320, beats.size() - r.first);
  r.rrScale = rrScale;
  if (r.count > 0) {
    r.winStart = beats[r.first].nPos;
    r.winEnd = beats[r.first + r.count - 1].nPos;
  }
  const PqStripStats st = PqStatsOf(beats, r, mode);
  const char* titles[3] = {"Интервалограмма R-R   ( ", "Интервалограмма P-Q , P   ( ", "Интервалограмма Q-T , R-R   ( "};
  std::string title = titles[std::clamp(mode, 0, 2)];
  char buf[96];
  const char* n1 = mode == PqStripMode::PQ ? "P-Q ср. %d" : mode == PqStripMode::QT ? "R-R ср. %d" : "R-R ср. %d";
  std::snprintf(buf, sizeof buf, n1, st.n1 ? static_cast<int>(st.sum1 / st.n1) : 0);
  title += buf;
  if (st.n1) {
    std::snprintf(buf, sizeof buf, " ( %d - %d )", st.min1, st.max1);
    title += buf;
  }
  if (mode != PqStripMode::RR) {
    std::snprintf(buf, sizeof buf, mode == PqStripMode::PQ ? "  P ср. %d" : "  Q-T ср. %d",
                  st.n2 ? static_cast<int>(st.sum2 / st.n2) : 0);
    title += buf;
  }
  if (st.sumRR > 0) {
    std::snprintf(buf, sizeof buf, "  ЧСС %lld", static_cast<long long>(std::int64_t(st.beats) * 60000 / st.sumRR));
    title += buf;
  }
  std::snprintf(buf, sizeof buf, "  n = %d )", 320);
  title += buf;
  dc.SelectFont(Arial(36, FW_BOLD));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(20, 4, title);
  dc.SelectFont(Arial(34));
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  dc.TextOut(195, 44, mode == PqStripMode::PQ ? "300" : std::to_string(rrScale));
  dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
  dc.TextOut(195, 274, "0");
  // Bars of 5 units, 320 of them over 1595 units from x 203.
  for (std::size_t i = 0; i < r.count; ++i) {
    const PqBar bar = PqBarOf(beats[r.first + i], mode, 232, rrScale);
    if (bar.none) continue;
    const int x = 203 + static_cast<int>(i) * 1590 / 320;
    dc.FillSolidRect(x, 42 + 232 - bar.first, 4, bar.first, RGB(118, 179, 191));
    if (bar.second > 0) dc.FillSolidRect(x, 42 + 232 - bar.second, 4, bar.second, RGB(16, 16, 239));
  }
  Picture p = rec.Finish();
  p.SetPhysicalSize({18010, 2809});
  return p;
}
