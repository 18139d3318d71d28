/*
 * Computes the placement, panel contents and wording for the P-Q and Q-T graphs from finished
 * analysis results, without drawing anything. The layout functions compare two arrangements and
 * take the one with the wider panels. The panel functions describe each histogram, and the mode
 * texts are then made from those descriptions. The statistics functions build sentences from
 * numbered catalogue texts. Histogram indices are steps of 2.5 ms throughout, which is why index *
 * 5 / 2 gives milliseconds.
 */
#include "workstation/views/pq_graphs_model.h"

#include <algorithm>
#include <cstdio>

#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/core/text_catalogue.h"

namespace {

std::string Msg(int n) { return g_arrMessages[static_cast<std::size_t>(n)]; }

// The catalogue keeps only texts whose conversions match the built-in
// ones, so the joined texts take exactly these arguments.
template <typename... Args>
std::string Format(const std::string& format, Args... args) {
  // The first pass only measures. The buffer gets one extra byte for the terminator that the
  // second pass writes, and resize removes it again. An error or an empty result gives an empty
  // string.
  const int n = std::snprintf(nullptr, 0, format.c_str(), args...);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), format.c_str(), args...);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Cuts to a whole percent, so 2 of 3 gives 66, and returns 0 instead of dividing by an empty
// whole.
int Percent(int part, int whole) { return whole > 0 ? static_cast<int>(std::int64_t(part) * 100 / whole) : 0; }

// The sentences of a series' extremes; none when the series has no value.
void Extremes(std::vector<std::string>& out, const PqQtStats& s, int maxMsg, int minMsg, std::int32_t binLen,
              const PqTimeText& time, const char* after) {
  // Turns a bin number into a time in the record; without a time function the sentence gets an
  // empty text in that place.
  const auto at = [&](std::int32_t bin) { return time ? time(std::int64_t(bin) * binLen) : std::string(); };
  // The trailing line breaks are still added when there are no extremes, so the following
  // sentences keep their spacing.
  if (s.nMin == kPqQtMinNone || s.nMax <= 0) {
    if (*after) out.push_back(after);
    return;
  }
  out.push_back(Format(Msg(maxMsg) + " " + Msg(258) + " ", s.nMax, at(s.nMaxBin).c_str()));
  // With minMsg 0 there is no sentence for the minimum, and `after` is appended to the maximum
  // sentence just added.
  if (minMsg > 0)
    out.push_back(Format(" " + Msg(minMsg) + " " + Msg(258) + " ", s.nMin, at(s.nMinBin).c_str()) + after);
  else if (*after)
    out.back() += after;
}

}  // namespace

// Panels keep a 6:5 shape. The first candidate puts the text beside the two panels, the second
// below them; equal widths choose the second. For 1000 x 400 the candidates are 350 and 360 wide,
// so the text goes below, with panels of 360 x 300 at x 93 and 546.
PqGraphsLayout CalcLayoutPQ(int W, int H) {
  PqGraphsLayout l;
  l.textW = 300;
  l.textH = 100;
  int w1 = (W - 300) / 2, h1 = w1 * 5 / 6;
  if (h1 > H) {
    h1 = H;
    w1 = H * 6 / 5;
  }
  int w2 = (H - 100) * 6 / 5, h2 = H - 100;
  if (2 * w2 > W) {
    w2 = W / 2;
    h2 = (W / 2) * 5 / 6;
  }
  if (w1 > w2) {
    l.layout = 1;
    l.panelW = w1;
    l.panelH = h1;
    if (l.panelH > 100) l.textH = l.panelH;
    // Widens the text until four gaps of 8 remain, or up to 620, after which the gaps take the
    // rest. For 1200 x 300 the panels are 360 wide, the text 448, and the origins 8, 376 and 744.
    if ((W - 2 * l.panelW - 300) / 4 > 8) l.textW = std::min(W - 2 * l.panelW - 32, 620);
    const int g = (W - 2 * l.panelW - l.textW) / 4;
    const int y = (H - l.panelH) / 2;
    l.origin[0] = {g, y};
    l.origin[1] = {l.panelW + 2 * g, y};
    l.origin[2] = {2 * l.panelW + 3 * g, y};
  } else {
    l.layout = 2;
    l.panelW = w2;
    l.panelH = h2;
    l.textW = std::min(std::max(l.textW, 2 * l.panelW), 620);
    // Leaves exactly three vertical gaps of 8: above the panels, between panels and text, and
    // below the text.
    if ((H - l.textH - l.panelH) / 3 > 8) l.textH = H - l.panelH - 24;
    const int gx = (W - 2 * l.panelW) / 3, gy = (H - l.textH - l.panelH) / 3;
    l.origin[0] = {gx, gy};
    l.origin[1] = {l.panelW + 2 * gx, gy};
    l.origin[2] = {(W - l.textW) / 2, l.panelH + 2 * gy};
  }
  return l;
}

// The same choice as CalcLayoutPQ, but with three panels, so origin[3] is the text. For 1200 x 500
// the panels are 400 x 333 with the text below, 620 x 155 at (290, 341), and 4 units stay free
// under it.
PqGraphsLayout CalcLayoutQT(int W, int H) {
  PqGraphsLayout l;
  l.textW = 280;
  l.textH = 100;
  int w1 = (W - 280) / 3, h1 = w1 * 5 / 6;
  if (h1 > H) {
    h1 = H;
    w1 = H * 6 / 5;
  }
  int w2 = (H - 100) * 6 / 5, h2 = H - 100;
  if (3 * w2 > W) {
    w2 = W / 3;
    h2 = (W / 3) * 5 / 6;
  }
  if (w1 > w2) {
    l.layout = 1;
    l.panelW = w1;
    l.panelH = h1;
    if (l.panelH > 100) l.textH = l.panelH;
    if ((W - 2 * l.panelW - 280) / 4 > 4) l.textW = std::min(W - 3 * l.panelW - 20, 620);
    const int g = (W - 3 * l.panelW - l.textW) / 5;
    const int y = (H - l.panelH) / 2;
    for (int i = 0; i < 4; ++i) l.origin[static_cast<std::size_t>(i)] = {i * l.panelW + (i + 1) * g, y};
  } else {
    l.layout = 2;
    l.panelW = w2;
    l.panelH = h2;
    l.textW = std::min(W - 16, 620);
    // The text height stops at 270; beyond that, extra height goes into the gaps.
    if ((H - l.textH - l.panelH) / 3 > 4) l.textH = std::min(H - l.panelH - 12, 270);
    const int gx = (W - 3 * l.panelW) / 4, gy = (H - l.textH - l.panelH) / 3;
    for (int i = 0; i < 3; ++i) l.origin[static_cast<std::size_t>(i)] = {i * l.panelW + (i + 1) * gx, gy};
    l.origin[3] = {(W - l.textW) / 2, l.panelH + 2 * gy};
  }
  return l;
}

std::vector<PqPanelSpec> PqPanels(const PqQtResults& r) {
  // Sized up front, so the references to the elements stay valid while they are filled.
  std::vector<PqPanelSpec> out(2);
  PqPanelSpec& pq = out[0];
  pq.name = "P-Q";
  pq.dist = r.distPQ;
  pq.bins = 120;
  pq.modeIndex = r.modes[PqQtMode::PQ][0];
  pq.modeCount = r.modes[PqQtMode::PQ][1];
  pq.total = r.nPTotal;
  pq.left = "0";
  pq.right = "300 мс";
  // Bins 48 to 79 are 120 to 200 ms, the same limits as the shares below.
  pq.bandFirst = 48;
  pq.bandLength = 32;
  // The cumulative values are percentages, so the three shares add up to 100: with 10 at index 48
  // and 90 at index 80 they are 10, 10 and 80.
  pq.shares = {{">200 mc ", 100 - r.cumPQ[80]}, {"<120 mc ", r.cumPQ[48]}, {"", r.cumPQ[80] - r.cumPQ[48]}};
  PqPanelSpec& p = out[1];
  p.name = "P";
  p.dist = r.distP;
  p.bins = 120;
  p.modeIndex = r.modes[PqQtMode::P][0];
  p.modeCount = r.modes[PqQtMode::P][1];
  p.total = r.nPTotal;
  p.left = "0";
  p.right = "300 мс";
  p.bandFirst = 24;
  p.bandLength = 24;
  p.shares = {{">120 mc ", 100 - r.cumP[48]}, {"", r.cumP[48]}};
  return out;
}

std::vector<PqPanelSpec> QtPanels(const PqQtResults& r) {
  std::vector<PqPanelSpec> out(3);
  const auto common = [&r](PqPanelSpec& s) {
    s.bins = 160;
    s.total = r.nQTcTotal;
    s.qtView = true;
  };
  PqPanelSpec& qtc = out[0];
  common(qtc);
  qtc.name = "QTc";
  qtc.dist = r.distQTc;
  qtc.firstIndex = 80;
  qtc.modeIndex = r.modes[PqQtMode::QTc][0];
  qtc.modeCount = r.modes[PqQtMode::QTc][1];
  qtc.left = "200";
  qtc.right = "600 мс";
  // The band is counted from firstIndex, not from index 0: 80 + 32 = 112 is 280 ms, and 68 bins
  // further index 180 is 450 ms, the limit used in the shares.
  qtc.bandFirst = 32;
  qtc.bandLength = 68;
  qtc.shares = {{">450 mc", 100 - r.cumQTc[180], true}, {"", r.cumQTc[180]}};
  PqPanelSpec& qt = out[1];
  common(qt);
  qt.name = "Q-T";
  qt.dist = r.distQT;
  qt.firstIndex = 80;
  qt.modeIndex = r.modes[PqQtMode::QT][0];
  qt.modeCount = r.modes[PqQtMode::QT][1];
  qt.left = "200";
  qt.right = "600 мс";
  PqPanelSpec& dev = out[2];
  common(dev);
  dev.name = "Q-T - Ashman";
  dev.dist = r.distDev;
  // Deviations are stored with zero at index 128, so 48 is (48 - 128) * 2.5 = -200 ms. The band
  // then runs from index 112 to 144, that is -40 to +40 ms.
  dev.firstIndex = 48;
  dev.deviation = true;
  dev.modeIndex = r.modes[PqQtMode::Deviation][0];
  dev.modeCount = r.modes[PqQtMode::Deviation][1];
  dev.left = "-200";
  dev.right = "200 мс";
  dev.bandFirst = 64;
  dev.bandLength = 32;
  dev.shares = {{">40 mc", 100 - r.cumDev[144], true}, {"", r.cumDev[144]}};
  return out;
}

std::string PqModeText(const PqPanelSpec& p) {
  // Multiplying before halving keeps the half steps until the end: index 61 gives 152 ms, and
  // deviation index 140 gives (140 - 128) * 5 / 2 = 30 ms.
  const int ms = (p.deviation ? p.modeIndex - 128 : p.modeIndex) * 5 / 2;
  return std::to_string(ms) + (p.qtView ? "мс" : "мс,");
}

std::string PqModeShareText(const PqPanelSpec& p) {
  // Empty without any measured beats, which also avoids a division by zero. A mode count of 37 out
  // of 150 gives 24.7%.
  if (p.total <= 0) return {};
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f%%", p.modeCount * 100.0 / p.total);
  return buf;
}

std::vector<std::string> PqStatPieces(const PqQtResults& r, int n, const PqTimeText& time) {
  // Without beats, the single piece with message 265 replaces the whole text.
  if (n < 1) return {Msg(265) + "\n"};
  std::vector<std::string> out;
  out.push_back(Format(Msg(251) + " " + Msg(252) + " ", n, r.nPTotal, Percent(r.nPTotal, n)) + "\n\n");
  // The arguments go from low to high, below 120 ms, 120 to 200, above 200, unlike the order of
  // the shares in PqPanels. They have to follow the order of the conversions in the joined texts.
  out.push_back(Format(Msg(253) + " " + Msg(254) + " ", r.cumPQ[48], r.cumPQ[80] - r.cumPQ[48], 100 - r.cumPQ[80]));
  out.push_back(Format(Msg(255) + " ", r.modes[PqQtMode::PQ][0] * 5 / 2) + "\n");
  out.push_back(Format(Msg(256) + " ", r.pq.stats.nMean, r.pq.stats.nSD));
  Extremes(out, r.pq.stats, 257, 259, r.nPQBinLen, time, "\n\n");
  out.push_back(Format(Msg(260) + " ", 100 - r.cumP[48], r.cumP[48]));
  out.push_back(Format(Msg(261) + " ", r.modes[PqQtMode::P][0] * 5 / 2) + "\n");
  out.push_back(Format(Msg(262) + " ", r.p.stats.nMean, r.p.stats.nSD));
  Extremes(out, r.p.stats, 263, 264, r.nPQBinLen, time, "\n");
  return out;
}

std::vector<std::string> QtStatPieces(const PqQtResults& r, int n, const PqTimeText& time) {
  if (n < 1) return {Msg(265) + "\n"};
  std::vector<std::string> out;
  out.push_back(Format(Msg(251) + " " + Msg(266) + " ", n, r.nQTcTotal, Percent(r.nQTcTotal, n)) + "\n\n");
  out.push_back(Format(Msg(267) + " " + Msg(268) + " ", r.qt.stats.nMean, r.qt.stats.nSD));
  out.push_back(Format(Msg(269) + " ", r.modes[PqQtMode::QT][0] * 5 / 2) + "\n\n");
  out.push_back(Format(Msg(270) + " " + Msg(271) + " ", r.qtc.stats.nMean, r.qtc.stats.nSD));
  // Passes 0 for the minimum, so only the longest QTc is reported, timed with the QT bin length.
  Extremes(out, r.qtc.stats, 272, 0, r.nQTBinLen, time, "");
  out.push_back(Format(Msg(274) + " " + Msg(275) + " ", r.modes[PqQtMode::QTc][0] * 5 / 2));
  out.push_back(Format(Msg(276) + " ", 100 - r.cumQTc[180]) + "\n\n");
  out.push_back(Format(Msg(277) + " " + Msg(278) + " " + Msg(279) + " ", 100 - r.cumDev[144]));
  // Subtracting 128 restores the sign of the deviation: index 136 gives 20 ms, index 120 gives -20
  // ms.
  out.push_back(Format(Msg(274) + " " + Msg(281) + " ", (r.modes[PqQtMode::Deviation][0] - 128) * 5 / 2) + "\n");
  return out;
}
