/*
 * Draws the interval strip on screen and as a report picture, both from the figures of PqStatsOf
 * and the bar heights of PqBarOf. On screen the texts are first laid out from measured widths,
 * which needs no drawing context of its own, and are then drawn where the layout put them,
 * followed by axes and bars. The report builds its own range and uses fixed coordinates instead of
 * the layout. Both draw the second bar over the first from the same base line, so the order of the
 * two fills matters.
 */
#include "workstation/views/pq_strip_renderer.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "platform/arith.h"

using namespace platform::gui;

namespace {

const char* Name1(int mode) { return mode == PqStripMode::PQ ? "PQ" : "RR"; }
const char* Name2(int mode) { return mode == PqStripMode::PQ ? "P" : "QT"; }

}  // namespace

namespace {

// Rows of one area stacked from `top`, groups apart by half a row.
struct Row {
  std::string text;
  COLORREF color = 0;
  bool groupStart = false;
};

// Must add up the same gaps as PlaceRows, or rows that were found to fit would be placed too low.
// Three rows at 14 px with one group start take 14 + 14 + 7 + 14 = 49.
int StackHeight(const std::vector<Row>& rows, int px) {
  int h = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) h += px + (i > 0 && rows[i].groupStart ? px / 2 : 0);
  return h;
}

// Rows at `px` from (left, top); returns the bottom.
int PlaceRows(std::vector<PqStripText>& out, const std::vector<Row>& rows, int left, int top, int px,
              const PqTextWidth& width) {
  int y = top;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i].groupStart) y += px / 2;
    out.push_back({left, y, left + width(rows[i].text, px), y + px, rows[i].text, rows[i].color, px});
    y += px;
  }
  return y;
}

constexpr int kMaxPx = 14, kMinPx = 8;
constexpr int kArrowW = 9, kArrowH = 4;
const char* const kScaleCaption = "Масштаб";

}  // namespace

// Mean and range come in pairs with the rate last; the layout relies on this order when it spaces
// the groups by index.
std::vector<std::string> PqPanelTexts(const PqStripStats& st, int mode) {
  if (mode == PqStripMode::RR)
    return {PqMeanText("RR", st.sum1, st.n1), PqRangeText(st.min1, st.max1, st.n1), PqRateText(st)};
  return {PqMeanText(Name1(mode), st.sum1, st.n1), PqRangeText(st.min1, st.max1, st.n1),
          PqMeanText(Name2(mode), st.sum2, st.n2), PqRangeText(st.min2, st.max2, st.n2), PqRateText(st)};
}

// Measures sample texts rather than current values, so the panel keeps its width as the figures
// change. The layout leaves panelW - 8 for text, so the 10 added here keeps the widest sample
// inside at 14 px with 2 to spare.
int PqPanelWidth(const PqTextWidth& width) {
  int w = 0;
  for (const char* t : {"RR 2000 ms", "QT 600 ms", "PQ 300 ms", "2000-2000", "ЧСС: 200"})
    w = std::max(w, width(t, kMaxPx));
  return w + 10;
}

// Label area and right panel each find their own font size, so the two may differ. Both try sizes
// from 14 down to 8 and leave texts out only once 8 is reached.
PqStripTexts LayoutPqStripTexts(const PqStripScreen& s, const std::string& scaleText,
                                const std::vector<std::string>& panelTexts, const PqTextWidth& width) {
  PqStripTexts out;
  const COLORREF c1 = RGB(22, 83, 95), c2 = RGB(70, 147, 159);
  const int areaBottom = s.height - 4;  // above the two bottom lines
  // --- The label area: names and the range from the top, the scale caption
  // with its arrow at the bottom, the scale value at the top right.
  {
    const int left = 3, right = s.labelW - 2;
    std::vector<std::string> names;
    std::vector<COLORREF> nameColors;
    if (s.mode == PqStripMode::RR) {
      names = {"R-R(n) мc"};
      nameColors = {RGB(0, 0, 0)};
    } else {
      names = {s.mode == PqStripMode::PQ ? "P-Q (n) мc" : "R-R (n) мc", s.mode == PqStripMode::PQ ? "P    (n) мc" : "Q-T (n) мc"};
      nameColors = {c1, c2};
    }
    // Lays out the label area at one font size. With `fitOnly` it returns nothing unless all texts
    // fit; without it, rows that do not fit are dropped. Either way it returns nothing when the
    // scale value alone is wider than the area.
    const auto build = [&](int px, bool fitOnly) -> std::optional<std::vector<PqStripText>> {
      std::vector<PqStripText> texts;
      const int scaleW = width(scaleText, px);
      if (right - scaleW < left) return std::nullopt;
      texts.push_back({right - scaleW, 2, right, 2 + px, scaleText, RGB(0, 0, 0), px});
      std::vector<Row> top;
      for (std::size_t i = 0; i < names.size(); ++i) top.push_back({names[i], nameColors[i], false});
      // The range in one line, or split after its "-".
      if (!s.rangeText.empty()) {
        const std::size_t dash = s.rangeText.find('-');
        // A text without a "-" has no place to break, so it stays whole and is judged by its width
        // below.
        if (width(s.rangeText, px) <= right - left || dash == std::string::npos) {
          top.push_back({s.rangeText, RGB(0, 0, 0), true});
        } else {
          // The "-" stays on the first line, and only that line opens a group, so the two halves
          // stand close together.
          top.push_back({s.rangeText.substr(0, dash + 1), RGB(0, 0, 0), true});
          top.push_back({s.rangeText.substr(dash + 1), RGB(0, 0, 0), false});
        }
      }
      const int captionW = width(kScaleCaption, px);
      const int captionTop = areaBottom - px;
      // Caption, a gap of 3 and the arrow have to fit on one line; they are shown or left out
      // together.
      bool fits = captionTop >= 2 && left + captionW + 3 + kArrowW <= right;
      // The first name shares its row with the scale value.
      if (!top.empty() && left + width(top[0].text, px) > right - scaleW - 4) fits = false;
      for (const Row& r : top) fits = fits && left + width(r.text, px) <= right;
      // One pixel is kept free above the caption. At height 65 with three rows and one gap, 14 px
      // needs 2 + 49 = 51 but must end by 46; 13 px needs 2 + 45 = 47 and may end at 47, so 13 is
      // taken if the widths allow it.
      if (2 + StackHeight(top, px) > captionTop - 1) {
        if (fitOnly) return std::nullopt;
        while (!top.empty() && 2 + StackHeight(top, px) > captionTop - 1) top.pop_back();
      }
      if (fitOnly && !fits) return std::nullopt;
      // Left out where a text is too wide even so.
      std::vector<Row> kept;
      for (std::size_t i = 0; i < top.size(); ++i) {
        // The first row ends 4 pixels before the scale value that stands on the same line; the
        // others may use the full width.
        const int limit = i == 0 ? right - scaleW - 4 : right;
        if (left + width(top[i].text, px) <= limit) kept.push_back(top[i]);
      }
      PlaceRows(texts, kept, left, 2, px, width);
      if (captionTop >= 2 && left + captionW + 3 + kArrowW <= right) {
        texts.push_back({left, captionTop, left + captionW, captionTop + px, kScaleCaption, RGB(0, 0, 0), px});
        out.arrow = true;
        out.arrowLeft = left + captionW + 3;
        // Centres the 4 pixel arrow on the caption's row: 5 below its top at 14 px.
        out.arrowTop = captionTop + (px - kArrowH) / 2;
      }
      return texts;
    };
    std::optional<std::vector<PqStripText>> texts;
    for (int px = kMaxPx; px >= kMinPx && !texts; --px) {
      out.arrow = false;
      texts = build(px, true);
    }
    if (!texts) {
      out.arrow = false;
      // No size held everything, so the smallest is laid out again with rows dropped as needed.
      texts = build(kMinPx, false);
    }
    if (texts) out.texts = std::move(*texts);
  }
  // --- The right panel.
  {
    const int left = s.width - s.panelW + 5, right = s.width - 3;
    std::vector<Row> rows;
    // Even indices from 2 on open a group: the second mean and the rate in the five-text modes,
    // the rate alone in R-R mode.
    for (std::size_t i = 0; i < panelTexts.size(); ++i) rows.push_back({panelTexts[i], RGB(0, 0, 0), i > 0 && i % 2 == 0});
    int px = kMaxPx;
    // Stops at 8 px without testing it; the two steps below then drop what does not fit. At a
    // larger size that passed the test they drop nothing.
    for (; px > kMinPx; --px) {
      bool fits = 2 + StackHeight(rows, px) <= areaBottom;
      for (const Row& r : rows) fits = fits && left + width(r.text, px) <= right;
      if (fits) break;
    }
    while (!rows.empty() && 2 + StackHeight(rows, px) > areaBottom) rows.pop_back();
    std::vector<Row> kept;
    for (const Row& r : rows)
      if (left + width(r.text, px) <= right) kept.push_back(r);
    PlaceRows(out.texts, kept, left, 2, px, width);
  }
  return out;
}

PqStripTexts DrawPqStrip(DrawContext& dc, std::span<const QrsBeatRecord> beats, const PqStripRange& r,
                         const PqStripScreen& s) {
  const COLORREF back = RGB(252, 255, 255);
  dc.FillSolidRect(0, 0, s.width, s.height, RGB(255, 255, 255));
  dc.FillSolidRect(1, 1, s.labelW + 1, s.height - 3, back);
  const int panelX = s.width - s.panelW;
  dc.FillSolidRect(panelX, 1, s.panelW - 1, s.height - 3, back);
  dc.SetBkMode(TRANSPARENT);
  // Measuring selects a font into the context as a side effect, which is why each text selects its
  // own font again when it is drawn.
  const PqTextWidth width = [&dc](std::string_view text, int px) {
    dc.SelectFont(Arial(px));
    return dc.GetTextExtent(text).cx;
  };
  const PqStripStats st = PqStatsOf(beats, r, s.mode);
  // The scale shown has to match the one PqBarOf uses: 300 ms in P-Q mode, rrScale otherwise.
  const PqStripTexts L = LayoutPqStripTexts(s, s.mode == PqStripMode::PQ ? "300" : std::to_string(r.rrScale),
                                            PqPanelTexts(st, s.mode), width);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  for (const PqStripText& t : L.texts) {
    dc.SelectFont(Arial(t.fontPx));
    dc.SetTextColor(t.color);
    dc.TextOut(t.left, t.top, t.text);
  }
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  if (L.arrow) {
    // Four short lines, the widest at the bottom (up, step 1) or at the top.
    for (int i = 0; i < 4; ++i) {
      const int y = L.arrowTop + (s.barStep == 1 ? i : 3 - i);
      dc.MoveTo(L.arrowLeft + 3 - i, y);
      dc.LineTo(L.arrowLeft + 5 + i, y);
    }
  }
  // Height of a full bar and also the y of the base line, so a bar limited to D starts at y 0.
  const int D = s.height - s.labelH;
  const int base = D;
  dc.MoveTo(s.labelW, s.height - s.labelH + 1);
  dc.LineTo(s.labelW, 2);
  dc.MoveTo(s.labelW, base);
  dc.LineTo(panelX, base);
  dc.LineTo(panelX, 2);

  int x = s.labelW + 2;
  // x moves on in the loop header, so an artefact that is skipped below still leaves an empty slot
  // and later beats keep the places PqLocate expects.
  for (std::size_t i = r.first; i < r.first + r.count && i < beats.size(); ++i, x += s.barStep) {
    if (x + s.barStep > panelX) break;
    const QrsBeatRecord& b = beats[i];
    const PqBar bar = PqBarOf(b, s.mode, D, r.rrScale);
    if (bar.none) continue;
    // The same inclusive bounds as in PqStatsOf, so the highlighted bars are the beats the panel's
    // figures are drawn from.
    const bool inWindow = b.nPos >= r.winStart && b.nPos <= r.winEnd;
    const COLORREF p1 = inWindow ? (s.mode == PqStripMode::RR ? RGB(16, 16, 239) : RGB(239, 144, 16)) : RGB(118, 179, 191);
    const COLORREF p2 = inWindow ? RGB(16, 16, 239) : RGB(150, 212, 223);
    dc.FillSolidRect(x, base - bar.first, s.barStep, bar.first, p1);
    // Drawn over the first bar, which shows only above it: a P-Q bar of 32 with a P bar of 20
    // leaves 12 pixels of its own colour.
    if (bar.second > 0) dc.FillSolidRect(x, base - bar.second, s.barStep, bar.second, p2);
  }
  dc.FillSolidRect(0, s.height - 2, s.width, 1, RGB(240, 240, 240));
  dc.FillSolidRect(0, s.height - 1, s.width, 1, RGB(160, 160, 160));
  return L;
}

// Fills a range by hand instead of calling CalcVisibleRange: the window is set from the first to
// the last beat drawn, so PqStatsOf covers the whole picture. The scale comes from the caller.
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
  // A `first` past the end gives an empty range: the title then shows means of 0 and no bars are
  // drawn.
  r.first = std::min(first, beats.size());
  r.count = std::min<std::size_t>(320, beats.size() - r.first);
  r.rrScale = rrScale;
  if (r.count > 0) {
    r.winStart = beats[r.first].nPos;
    r.winEnd = beats[r.first + r.count - 1].nPos;
  }
  const PqStripStats st = PqStatsOf(beats, r, mode);
  const char* titles[3] = {"Интервалограмма R-R   ( ", "Интервалограмма P-Q , P   ( ", "Интервалограмма Q-T , R-R   ( "};
  // An unknown mode still gets a title; below 0 it is the R-R one, above 2 the Q-T one.
  std::string title = titles[std::clamp(mode, 0, 2)];
  char buf[96];
  const char* n1 = mode == PqStripMode::PQ ? "P-Q ср. %d" : mode == PqStripMode::QT ? "R-R ср. %d" : "R-R ср. %d";
  // The quotient is 64-bit and is cast to match %d; without values the division is skipped and 0
  // is printed.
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
    // 232 units lie between y 42 under the title line and y 274, where the "0" label stands.
    const PqBar bar = PqBarOf(beats[r.first + i], mode, 232, rrScale);
    if (bar.none) continue;
    // Multiplying before dividing keeps rounding from adding up: beat 319 starts at 203 + 1585 =
    // 1788 and its 4 units end at 1792, inside the frame at 1798.
    const int x = 203 + static_cast<int>(i) * 1590 / 320;
    dc.FillSolidRect(x, 42 + 232 - bar.first, 4, bar.first, RGB(118, 179, 191));
    if (bar.second > 0) dc.FillSolidRect(x, 42 + 232 - bar.second, 4, bar.second, RGB(16, 16, 239));
  }
  Picture p = rec.Finish();
  p.SetPhysicalSize({18010, 2809});
  return p;
}
