/*
 * Turns record samples and pressures into pixels for the BP view and builds the trends page from
 * them. BuildTrendChart sends its times through TimeX and its pressures through PressureY, so
 * bars, polylines, norm lines and grid share one scale. Nothing is kept between calls: results
 * depend on the arguments and on the document's list, norms and night positions.
 */
#include "workstation/bp/bp_view_model.h"

#include <algorithm>

#include "platform/arith.h"

namespace bpview {

const char* PageCaption(int page) {
  static const char* const captions[] = {"Тренды", "Нагрузка давлением", "Косинорный анализ", "Гистограммы",
                                         "Сигнал"};
  return page >= 0 && page < 5 ? captions[page] : "";
}

std::vector<Band> LayoutPages(int height, int pageCount, int selected) {
  std::vector<Band> bands;
  if (pageCount <= 0) return bands;
  const int collapsed = pageCount == 4 ? height / 9 : height / 10;
  // The selected page takes what the collapsed ones leave, including the division remainder:
  // height 905 with 4 pages gives three bands of 100 and one of 605. With `selected` out of range
  // no band is expanded and the bottom stays uncovered.
  const int expanded = height - (pageCount - 1) * collapsed;
  int top = 0;
  for (int page = 0; page < pageCount; ++page) {
    const int h = page == selected ? expanded : collapsed;
    bands.push_back({top, h});
    top += h;
  }
  return bands;
}

int TimeX(SampleIndex sample, int drawW, SampleIndex samples) {
  if (samples <= 0) return kLegendWidth;
  return kLegendWidth + static_cast<int>(sample * drawW / samples);
}

int PressureY(int value, int bandHeight) {
  value = std::clamp(value, kPressureMin, kPressureMax);
  // The scale is inverted because y grows downward: in a band 260 high, 150 mmHg lies at 260 - 130
  // = 130, and 280 at 0.
  return bandHeight - platform::MulDiv(value - kPressureMin, bandHeight, kPressureMax - kPressureMin);
}

std::string FitCaption(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& measure) {
  if (measure(text) <= maxWidth) return std::string(text);
  std::string cut(text);
  while (!cut.empty()) {
    // Drop one whole UTF-8 character from the end.
    std::size_t n = cut.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(cut[n]) & 0xC0) == 0x80) --n;
    cut.resize(n);
    const std::string shown = cut + "...";
    if (measure(shown) <= maxWidth) return shown;
  }
  // Reached when not even the dots fit, so the result can be wider than `maxWidth`.
  return "...";
}

TrendChart BuildTrendChart(const CQuorvelDoc& doc, int drawW, int bandHeight) {
  TrendChart chart;
  for (int v = 50; v <= 250; v += 50) chart.gridY.push_back(PressureY(v, bandHeight));
  const SampleIndex samples = doc.m_nSamples;
  if (samples <= 0 || drawW <= 0) return chart;
  for (const S_AD& m : doc.m_listAD) {
    const int x = TimeX(m.nTime, drawW, samples);
    chart.bars.push_back({{x, PressureY(m.nSys, bandHeight)}, {x, PressureY(m.nDia, bandHeight)}});
    if (!m.Valid()) continue;
    chart.sys.push_back({x, PressureY(m.nSys, bandHeight)});
    chart.dia.push_back({x, PressureY(m.nDia, bandHeight)});
    chart.mean.push_back({x, PressureY(m.nMean, bandHeight)});
  }
  const AdNormRow& n = doc.m_adNorm;
  const int day[4] = {n.nSysDayHigh, n.nSysDayLow, n.nDiaDayHigh, n.nDiaDayLow};
  const int night[4] = {n.nSysNightHigh, n.nSysNightLow, n.nDiaNightHigh, n.nDiaNightLow};
  const int x0 = kLegendWidth, x1 = kLegendWidth + drawW;
  const bool hasNight = doc.NightInRecord();
  // Without a night both edges sit at the right end, so the first day piece spans the full width
  // and the other two are dropped.
  const int nx0 = hasNight ? std::clamp(TimeX(doc.m_nNightBegPos, drawW, samples), x0, x1) : x1;
  const int nx1 = hasNight ? std::clamp(TimeX(doc.m_nNightEndPos, drawW, samples), x0, x1) : x1;
  for (int i = 0; i < 4; ++i) {
    std::vector<std::pair<Point, Point>> line;
    const int yd = PressureY(day[i], bandHeight), yn = PressureY(night[i], bandHeight);
    if (nx0 > x0) line.push_back({{x0, yd}, {nx0, yd}});
    if (nx1 > nx0) line.push_back({{nx0, yn}, {nx1, yn}});
    if (x1 > nx1) line.push_back({{nx1, yd}, {x1, yd}});
    chart.norms.push_back(std::move(line));
  }
  return chart;
}

int MeasurementAtPosition(const CBPList& list, SampleIndex pos) {
  if (list.empty()) return -1;
  // Expects ascending times: with 100, 200 and 300, position 150 gives index 1, and 400 falls
  // through to index 2.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].nTime >= pos) return static_cast<int>(i);
  return static_cast<int>(list.size()) - 1;
}

}  // namespace bpview
