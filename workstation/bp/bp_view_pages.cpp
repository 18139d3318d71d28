// Geometry of the BP view's load, histogram, cosinor and signal pages.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/arith.h"
#include "platform/oletime.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/core/units.h"

namespace bpview {

namespace {

std::string Printf(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

std::string Message(const std::function<std::string(int)>& messages, int n) {
  return messages ? messages(n) : std::string();
}

struct Limits {
  int dayHigh, dayLow, nightHigh, nightLow;
};

// Quantities other than SBP and DBP take the mean-pressure limits, held in nReserved in the order
// day high, day low, night high, night low; they must be filled in before a chart is built.
Limits LimitsOf(const AdNormRow& n, int quantity) {
  if (quantity == kBpSys) return {n.nSysDayHigh, n.nSysDayLow, n.nSysNightHigh, n.nSysNightLow};
  if (quantity == kBpDia) return {n.nDiaDayHigh, n.nDiaDayLow, n.nDiaNightHigh, n.nDiaNightLow};
  return {n.nReserved[0], n.nReserved[1], n.nReserved[2], n.nReserved[3]};
}

// Mean pressure is DBP plus a third of the pulse pressure in whole numbers: 120/80 gives 80 + 40 /
// 3 = 93.
std::int32_t ValueOf(const S_AD& m, int quantity) {
  if (quantity == kBpSys) return m.nSys;
  if (quantity == kBpDia) return m.nDia;
  return m.nDia + (m.nSys - m.nDia) / 3;
}

// A limit line at the day value outside the night x range and at the night
// value inside it.
std::vector<Segment> LimitLine(int day, int night, const NightX& nx, int drawW, int h) {
  std::vector<Segment> line;
  const int x0 = kLegendWidth, x1 = kLegendWidth + drawW;
  const int yd = PressureY(day, h), yn = PressureY(night, h);
  // A night of no width gives one day line over the full band; this covers both a missing night
  // and one clamped to a single edge.
  if (nx.x1 <= nx.x0) {
    line.push_back({{x0, yd}, {x1, yd}});
    return line;
  }
  if (nx.x0 > x0) line.push_back({{x0, yd}, {nx.x0, yd}});
  line.push_back({{nx.x0, yn}, {nx.x1, yn}});
  if (x1 > nx.x1) line.push_back({{nx.x1, yd}, {x1, yd}});
  return line;
}

}  // namespace

NightX NightPositions(const CQuorvelDoc& doc, int drawW) {
  if (doc.m_nNightEndPos <= doc.m_nNightBegPos || doc.m_nSamples <= 0) return {};
  const int x0 = kLegendWidth, x1 = kLegendWidth + drawW;
  // Clamping cuts a night that reaches past the record to the drawn part. One lying wholly outside
  // collapses to x0 == x1, which LimitLine and Inside both treat as no night.
  return {std::clamp(TimeX(doc.m_nNightBegPos, drawW, doc.m_nSamples), x0, x1),
          std::clamp(TimeX(doc.m_nNightEndPos, drawW, doc.m_nSamples), x0, x1)};
}

LoadChart BuildLoadChart(const CQuorvelDoc& doc, int quantity, int drawW, int bandHeight) {
  LoadChart chart;
  if (doc.m_nSamples <= 0 || drawW <= 0 || bandHeight <= 0) return chart;
  const Limits lim = LimitsOf(doc.m_adNorm, quantity);
  const NightX nx = NightPositions(doc, drawW);
  chart.upper = LimitLine(lim.dayHigh, lim.nightHigh, nx, drawW, bandHeight);
  chart.lower = LimitLine(lim.dayLow, lim.nightLow, nx, drawW, bandHeight);
  bool havePrev = false;
  int px = 0, pv = 0;
  for (const S_AD& m : doc.m_listAD) {
    // Skipped without clearing havePrev, so the fill runs straight across an invalid measurement
    // between its valid neighbours.
    if (!m.Valid()) continue;
    const int x = TimeX(m.nTime, drawW, doc.m_nSamples), v = ValueOf(m, quantity);
    chart.line.push_back({x, PressureY(v, bandHeight)});
    // Measurements sharing a pixel column have no width between them to fill, and the test also
    // keeps the interpolation from dividing by 0.
    if (havePrev && x > px) {
      for (int c = px; c < x; ++c) {
        // Linear between the two measurements: from 130 at column 100 to 150 at column 110, column
        // 105 gets 130 + 20 * 5 / 10 = 140, so a limit of 135 is exceeded there. Column x is left
        // to the next pair, which avoids filling it twice.
        const int value = pv + (v - pv) * (c - px) / (x - px);
        const bool night = nx.Inside(c);
        const int high = night ? lim.nightHigh : lim.dayHigh, low = night ? lim.nightLow : lim.dayLow;
        const int y = PressureY(value, bandHeight);
        if (value > high) chart.above.push_back({{c, PressureY(high, bandHeight)}, {c, y}});
        if (value < low) chart.below.push_back({{c, y}, {c, PressureY(low, bandHeight)}});
      }
    }
    havePrev = true;
    px = x;
    pv = v;
  }
  return chart;
}

std::vector<std::string> LoadLegend(const BpLoad& g, int bandHeight) {
  std::vector<std::string> rows;
  if (g.nSeconds == 0) return rows;
  // Dividing by 3600 turns pressure times seconds into pressure times hours, while dividing by
  // nSeconds gives the average per analysed second: an area of 36000 over 7200 seconds shows 10.0
  // and 5.0. The last row has its own divisor, tested separately because it can be 0 while
  // nSeconds is not.
  const std::string values[4] = {
      "Ин.Пл. " + Printf("%.1f", g.nArea / 3600.0),
      "Ин.Пл.N " + Printf("%.1f", double(g.nArea) / g.nSeconds),
      "Ин.Вр. " + Printf("%.1f%%", g.nSecondsBeyond * 100.0 / g.nSeconds),
      "Ин.Изм. " + (g.nMeasurements ? Printf("%.1f%%", g.nMeasurementsBeyond * 100.0 / g.nMeasurements)
                                    : std::string("----"))};
  for (int i = 0; i < 4 && bandHeight > 15 + 12 * i; ++i) rows.push_back(values[i]);
  return rows;
}

std::vector<Point> ValueLine(const CQuorvelDoc& doc, std::int32_t S_AD::*field, int offset, int range, int drawW,
                             int h) {
  std::vector<Point> points;
  if (doc.m_nSamples <= 0 || range <= 0) return points;
  for (const S_AD& m : doc.m_listAD) {
    if (!m.Valid()) continue;
    const int v = std::clamp(m.*field - offset, 0, range);
    points.push_back({TimeX(m.nTime, drawW, doc.m_nSamples), h - platform::MulDiv(v, h, range)});
  }
  return points;
}

std::vector<HistogramBox> LayoutHistograms(const BpAnalysisBlock& block, const AdNormRow& norm, bool night,
                                           int drawW, int bandHeight,
                                           const std::function<std::string(int)>& messages) {
  std::vector<HistogramBox> boxes;
  const int periods = night ? 3 : 1;
  const bool threeRows = night && bandHeight >= 90;
  const int count = 3 * periods;
  const int cols = threeRows ? 3 : count, rows = threeRows ? 3 : 1;
  const int captionH = bandHeight >= 40 ? 16 : 0;
  const int cellW = drawW / std::max(1, cols);
  const int rowH = (bandHeight - captionH) / rows;
  if (cellW < 8 || rowH < 6) return boxes;
  for (int i = 0; i < count; ++i) {
    HistogramBox b;
    // The grid has one quantity per row and one period per column; the single row runs through the
    // three quantities of a period before the next period starts.
    b.quantity = threeRows ? i / 3 : i % 3;
    b.period = threeRows ? i % 3 : i / 3;
    const int col = threeRows ? b.period : i, row = threeRows ? b.quantity : 0;
    b.x = kLegendWidth + col * cellW + 4;
    b.w = cellW - 8;
    b.y = captionH + row * rowH + 2;
    b.h = rowH - 4;
    const Limits lim = LimitsOf(norm, b.quantity);
    const int high = b.period == kLoadNight ? lim.nightHigh : lim.dayHigh;
    const int low = b.period == kLoadNight ? lim.nightLow : lim.dayLow;
    constexpr int kBins = BpAnalysisBlock::kBins;
    // Bin edges are computed from the frame, not by adding up widths, so rounding does not
    // accumulate and the last edge meets the frame's right side. Norm limits use 5 mmHg per bin:
    // 135 falls at edge 27.
    auto binX = [&](int bin) { return b.x + std::clamp(bin, 0, kBins) * b.w / kBins; };
    b.normX0 = binX(low / 5);
    b.normX1 = binX(high / 5);
    const std::int32_t* hist = block.nHist[b.quantity][b.period];
    const int peak = std::max(1, *std::max_element(hist, hist + kBins));
    for (int bin = 0; bin < kBins; ++bin) {
      const int y = b.y + b.h - platform::MulDiv(hist[bin], b.h, peak);
      b.steps.push_back({binX(bin), y});
      b.steps.push_back({binX(bin + 1), y});
    }
    const int n = block.nHistCount[b.period];
    char text[64];
    if (threeRows && n != 0) {
      // nBeyond holds two counters per period, first those below the lower limit, then those above
      // the upper one. Percentages are cut, not rounded: 5 of 30 shows 16%.
      std::snprintf(text, sizeof text, "%d%% (>%d)", block.nBeyond[b.quantity][2 * b.period + 1] * 100 / n, high);
      b.above = text;
      std::snprintf(text, sizeof text, "%d%% (<%d)", block.nBeyond[b.quantity][2 * b.period] * 100 / n, low);
      b.below = text;
    }
    if (captionH > 0) {
      if (threeRows && row == 0) {
        const int msg[3] = {11, 9, 10};
        std::snprintf(text, sizeof text, " (N = %d)", n);
        b.caption = Message(messages, msg[b.period]) + text;
      } else if (!threeRows && i < 3) {
        // In one row only the first three boxes are captioned, by quantity, and the count shown is
        // that of the whole record.
        std::snprintf(text, sizeof text, "САД (N = %d)", block.nHistCount[kLoadWhole]);
        b.caption = i == 0 ? std::string(text) : i == 1 ? Message(messages, 6) : std::string("СрАД");
      }
    }
    boxes.push_back(std::move(b));
  }
  return boxes;
}

std::vector<CosinorSeries> BuildCosinor(const CQuorvelDoc& doc, const BpAnalysisBlock& block, int drawW,
                                        int bandHeight, const std::function<std::string(int)>& messages) {
  std::vector<CosinorSeries> out;
  if (doc.m_nSamples <= 0 || drawW <= 0 || bandHeight <= 0) return out;
  const int n = bandHeight > 139 ? 3 : 1;
  // names[] further down repeats this order, so both have to change together.
  const int order[3] = {kBpSys, kBpMean, kBpDia};
  const int h = bandHeight / n;
  const SampleIndex minutes = doc.m_nSamples / (kSampleRate * 60);
  for (int s = 0; s < n; ++s) {
    CosinorSeries c;
    c.quantity = order[s];
    c.top = s * h;
    c.height = h;
    for (const S_AD& m : doc.m_listAD)
      if (m.Valid()) c.measured.push_back({TimeX(m.nTime, drawW, doc.m_nSamples), c.top + PressureY(ValueOf(m, c.quantity), h)});
    const std::int32_t* fit = block.nCosinor[c.quantity];
    int lastX = -1;
    for (SampleIndex minute = 0; minute <= minutes; ++minute) {
      const int x = TimeX(minute * kSampleRate * 60, drawW, doc.m_nSamples);
      // Several minutes can fall on one pixel column; keeping the first bounds the curve to one
      // point per column. A 24-hour record has 1441 minute steps, but with drawW 600 at most 601
      // points.
      if (x == lastX) continue;
      lastX = x;
      // In tenths of mmHg, as the fit's own scale.
      const double tenths =
          fit[0] * 10.0 + fit[1] * 10.0 * std::cos(std::numbers::pi * double(minute + fit[2]) / 720.0);
      const int v10 = std::clamp(static_cast<int>(tenths), kPressureMin * 10, kPressureMax * 10);
      // The same 20..280 scale as PressureY, ten times finer, so the curve overlays the measured
      // points without steps of a whole mmHg.
      c.fitted.push_back({x, c.top + h - platform::MulDiv(v10 - kPressureMin * 10, h, (kPressureMax - kPressureMin) * 10)});
    }
    if (bandHeight > 140) {
      const std::string names[3] = {Message(messages, 5), "СрАД", Message(messages, 6)};
      char text[64];
      c.texts.push_back(names[s]);
      std::snprintf(text, sizeof text, "  %d", fit[0]);
      c.texts.push_back(Message(messages, 149) + text);
      std::snprintf(text, sizeof text, "  %d", fit[1]);
      c.texts.push_back(Message(messages, 150) + text);
      // With a positive fit[1] the cosine peaks where minute + fit[2] is 0, so the clock time of
      // the peak is the record start minus fit[2] minutes: a start at 10:00 and fit[2] = -300 read
      // 15:00.
      c.texts.push_back(Message(messages, 38) +
                        platform::FormatLocalTime(doc.m_timeStart - std::int64_t(fit[2]) * 60, "%H:%M"));
    }
    out.push_back(std::move(c));
  }
  return out;
}

int SignalX(int s, int drawW, int length) {
  return length > 0 ? kSignalX + platform::MulDiv(s, drawW, length) : kSignalX;
}

int SignalY(int p, int rawMin, int rawMax, int h) {
  // A flat trace has no span to scale by; its points lie on the bottom edge.
  if (rawMax <= rawMin) return h;
  return h - platform::MulDiv(std::clamp(p, rawMin, rawMax) - rawMin, h, rawMax - rawMin);
}

SignalChart BuildSignalChart(const std::vector<std::int16_t>& trace, const OscContext& ctx,
                             const OscDisplay& display, const std::vector<std::int16_t>& filtered, bool error,
                             int drawW, int bandHeight, const std::function<std::string(int)>& messages) {
  SignalChart c;
  c.bError = error;
  const int len = static_cast<int>(trace.size());
  const int h = bandHeight;
  if (len < 2 || drawW <= 0 || h <= 0) return c;
  const auto [mn, mx] = std::minmax_element(trace.begin(), trace.end());
  const int rawMin = *mn, rawMax = *mx;
  auto X = [&](int s) { return SignalX(s, drawW, len); };
  auto Y = [&](int p) { return SignalY(p, rawMin, rawMax, h); };

  char text[64];
  const int seconds = len / kTraceRate;
  std::snprintf(text, sizeof text, "Время %02d:%02d", seconds / 60, seconds % 60);
  c.texts.push_back(text);
  // Raw trace values are eighths of a mmHg: 1440 shows as 180. The markers multiply a result by 8
  // for the same reason.
  std::snprintf(text, sizeof text, "P макс %d", rawMax / 8);
  c.texts.push_back(text);
  c.sys = ctx.Sys();
  c.dia = ctx.Dia();
  // A result of 0 means none and shows dashes. The lambda writes into the shared `text` buffer,
  // whose earlier contents were already copied into c.texts.
  auto result = [&](int n, int v) {
    if (v != 0)
      std::snprintf(text, sizeof text, "%d ", v);
    else
      std::snprintf(text, sizeof text, "---  ");
    return Message(messages, n) + " " + text;
  };
  c.texts.push_back(result(5, c.sys));
  c.texts.push_back(result(6, c.dia));

  // The pulses of the table, as vertical lines and on the envelope plot;
  // the envelope plot's largest amplitude stands at a third of the width.
  const bool twoPhases = ctx.EndIndex() > OscContext::kPhase2First;
  const OscContext::Envelope& env1 = ctx.Phase1Envelope();
  const OscContext::Envelope& env2 = ctx.EnvelopeTable();
  // Starting at 1 keeps the divisions by envMax defined when the tables are empty. The second
  // table counts only when a second phase exists, so what is not drawn cannot shrink the plot.
  int envMax = 1;
  for (int k = 0; k < OscContext::kEnvelopeSize; ++k) {
    envMax = std::max<int>(envMax, env1[static_cast<std::size_t>(k)]);
    if (twoPhases) envMax = std::max<int>(envMax, env2[static_cast<std::size_t>(k)]);
  }
  const int third = drawW / 3;
  const auto& pulses = ctx.Pulses();
  const int end = std::min<int>(ctx.EndIndex(), OscContext::kPulseEntries);
  for (int i = 0; i < end; ++i) {
    const OscContext::Pulse& p = pulses[static_cast<std::size_t>(i)];
    // With two phases, entries from Phase1Count up to kPhase2First belong to neither.
    if (twoPhases && i >= ctx.Phase1Count() && i < OscContext::kPhase2First) continue;
    const int x = X(p.nTroughPos), y = Y(p.nPressure);
    const bool valid = p.nState == OscContext::kValid;
    c.pulses.push_back({{x, h}, {x, y}});
    c.pulseValid.push_back(valid);
    if (!valid) continue;
    c.validLevels.push_back({{x, y}, {kSignalX, y}});
    // With drawW 600 and envMax 400, an amplitude of 100 lies at 99 + 100 * 200 / 400 = 149;
    // amplitudes above envMax stop at the third.
    const Point circle{kSignalX + platform::MulDiv(std::min<int>(p.nAmplitude, envMax), third, envMax), y};
    (i < OscContext::kPhase2First ? c.circles1 : c.circles2).push_back(circle);
  }
  auto envelope = [&](const OscContext::Envelope& e, std::vector<Point>& out) {
    // The table index is the pressure in mmHg, so 8 * k puts each entry on the trace's raw scale;
    // entries of 0 leave no point.
    for (int k = 0; k < OscContext::kEnvelopeSize; ++k)
      if (e[static_cast<std::size_t>(k)] > 0)
        out.push_back({kSignalX + platform::MulDiv(e[static_cast<std::size_t>(k)], third, envMax), Y(8 * k)});
  };
  envelope(env1, c.envelope1);
  if (twoPhases) envelope(env2, c.envelope2);
  // The results: a line at the pressure to where the trace first exceeds
  // it, then down.
  auto marker = [&](int value, int first, std::vector<Point>& out) {
    if (value <= 0) return;
    const int y = Y(value * 8);
    const int x = X(first);
    out = {{kSignalX + 1, y}, {x, y}, {x, h}};
  };
  marker(c.sys, display.nFirstAboveSys, c.sysMarker);
  marker(c.dia, display.nFirstAboveDia, c.diaMarker);
  if (ctx.StopPosition() >= 0 && ctx.StopPosition() < len) c.stopX = {X(ctx.StopPosition()), X(ctx.StopPosition()) + 2};

  // The trace and the filtered signal, averaged per pixel column.
  const int fMin = display.nFilteredMin, fMax = display.nFilteredMax;
  for (int col = 0; col < drawW; ++col) {
    const int s0 = static_cast<int>(std::int64_t(col) * len / drawW);
    // Each column averages its own run of samples, 16 for 9600 samples on 600 columns. When the
    // trace has fewer samples than the band has columns, s0 + 1 still gives each column one
    // sample, so neighbours repeat it.
    const int s1 = std::max(s0 + 1, static_cast<int>(std::int64_t(col + 1) * len / drawW));
    std::int64_t sum = 0, fsum = 0;
    int fn = 0;
    for (int s = s0; s < s1 && s < len; ++s) {
      sum += trace[static_cast<std::size_t>(s)];
      if (s < static_cast<int>(filtered.size())) {
        fsum += filtered[static_cast<std::size_t>(s)];
        ++fn;
      }
    }
    const int n = std::max(1, std::min(s1, len) - s0);
    c.pressure.push_back({kSignalX + col, Y(static_cast<int>(sum / n))});
    // The filtered signal may be shorter than the trace or flat; those columns get no point. The
    // rest use the bottom third of the band.
    if (fn > 0 && fMax > fMin) {
      const int f = static_cast<int>(fsum / fn);
      c.filtered.push_back({kSignalX + col, h - platform::MulDiv(std::clamp(f, fMin, fMax) - fMin, h / 3, fMax - fMin)});
    }
  }
  return c;
}

std::vector<std::string> ListRowTexts(const S_AD& m, int row, std::int64_t recordStart) {
  std::vector<std::string> cells(7);
  cells[0] = std::to_string(row);
  // nTime counts samples, so it is turned into whole seconds before being added to the start time.
  cells[1] = platform::FormatLocalTime(recordStart + m.nTime / kSampleRate, "%H:%M   %d.%m.%y");
  cells[2] = m.nSys ? std::to_string(m.nSys) + " " : "---";
  cells[3] = "/";
  cells[4] = m.nDia ? std::to_string(m.nDia) + " " : "---";
  cells[5] = m.nPulse ? "ЧСС " + std::to_string(m.nPulse) : "      ---";
  cells[6] = m.Comment();
  return cells;
}

}  // namespace bpview
