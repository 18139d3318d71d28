/*
 * Turns a document's heart-rate-variability results and R-R trend into colour strips, a
 * spectrogram, row positions and value texts. Rebuild asks Value for the numbers, scales them to
 * the row's palette and writes pixels that stay until the next Rebuild, so new results or a new
 * width need another call. ToggleAt and ToggleGroup change flags in m_rows and then run
 * UpdateLayout, whose tops RowAt reads. INT_MAX stands for a missing value throughout. Row 0 is
 * indexed by trend step, the other rows by segment.
 */
#include "workstation/views/hrv_zebra_model.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/arith.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/quorvel_doc.h"

using platform::MulDiv;

namespace {

constexpr ScaleColour kWhite = ScaleRGB(255, 255, 255);
constexpr char kBlank[] = "            ";  // twelve spaces

// The series of HrvResults painted in each row (-1: none).
constexpr int SeriesOfRow(int row) {
  switch (row) {
    case 2: return HrvSeriesId::SDNN;
    case 3: return HrvSeriesId::RMSSD;
    case 4: return HrvSeriesId::PNN50;
    case 6: return HrvSeriesId::TP;
    case 7: return HrvSeriesId::VLF;
    case 8: return HrvSeriesId::LF;
    case 9: return HrvSeriesId::HF;
    case 10: return HrvSeriesId::LFHF;
    case 12: return HrvSeriesId::Mode;
    case 14: return HrvSeriesId::Range;
    default: return -1;
  }
}

}  // namespace

// Rows from 15 on keep the struct's defaults apart from the name, so they stay hidden. No layout
// is made here: the tops are -1 and RowAt finds nothing until UpdateLayout has run. The first
// layout has 14 shown rows of 18 pixels, 252 in all.
CHrvZebraModel::CHrvZebraModel(CQuorvelDoc* doc) : m_pDoc(doc) {
  struct Init {
    const char* name;
    int parent, group, shown;
  };
  const Init init[15] = {{"ЧСС", 0, 0, 1},   {"Врем. пар.", 0, 1, 1},   {"SDNN", 1, 0, 1},  {"RMSSD", 1, 0, 1},
                         {"pNN50", 1, 0, 1}, {"Частот. пар.", 0, 1, 1}, {"TP", 5, 0, 1},    {"VLF", 5, 0, 1},
                         {"LF", 5, 0, 1},    {"HF", 5, 0, 1},           {"LF/HF", 5, 0, 1}, {"Стат. пар.", 0, 1, 1},
                         {"Mode", 11, 0, 1}, {"A Mode", 11, 0, 0},      {"Размах", 11, 0, 1}};
  for (int r = 0; r < kRows; ++r) {
    HrvZebraRow& row = m_rows[r];
    if (r < 15) {
      row.name = init[r].name;
      row.parent = init[r].parent;
      row.group = init[r].group;
      row.groupOpen = init[r].group;
      row.shown = init[r].shown;
      // Headings 1 and 11 have no graph of their own, so ToggleAt cannot open them; heading 5 has
      // the spectrogram and gets the graph bit.
      row.state = (r == 1 || r == 11) ? 0 : 1;
    } else {
      row.name = "...";
    }
  }
  for (auto& b : m_bitmaps) b.assign(std::size_t(kBitmapW) * kBitmapH, ScaleRGB(240, 240, 240));
  m_spectrum.assign(std::size_t(kBitmapW) * kSpectrumH, kWhite);
}

int CHrvZebraModel::Segments() const {
  if (!m_pDoc || !m_pDoc->m_hrv || !m_pDoc->m_hrv->bComputed) return 0;
  return std::clamp(m_pDoc->m_hrv->nSegments, 0, kHrvMaxSegments);
}

int CHrvZebraModel::TrendSteps() const {
  if (!m_pDoc || !m_pDoc->m_trendHRV) return 0;
  // At least one minute, because the next line divides by it. An hour in steps of 5 minutes gives
  // 3600 / 60 / 5 = 12; a record shorter than one step still counts as one.
  const int stepMinutes = std::max(1, m_pDoc->m_trendHRV->RRMinutes());
  const std::int64_t steps = m_pDoc->m_nDuration / 60 / stepMinutes;
  return static_cast<int>(std::clamp<std::int64_t>(steps, 1, std::clamp(m_pDoc->m_trendHRV->m_nRRSteps, 1, 2048)));
}

std::int32_t CHrvZebraModel::Value(int row, int index) const {
  if (index < 0) return INT_MAX;
  if (row == 0) {
    if (index >= TrendSteps()) return INT_MAX;
    const std::int32_t rr = m_pDoc->m_trendHRV->m_nRRMean[index];
    // An interval of 800 gives 60000 / 800 - 20 = 55, which is 75 beats per minute. Intervals
    // above 3000 give a negative value, which Rebuild paints white.
    return rr == INT_MAX || rr <= 0 ? INT_MAX : 60000 / rr - 20;
  }
  if (index >= Segments()) return INT_MAX;
  const HrvResults& hrv = *m_pDoc->m_hrv;
  if (row == kModeCountRow) {
    const std::int32_t beats = hrv.series[HrvSeriesId::Beats].values[index];
    const std::int32_t count = hrv.series[HrvSeriesId::ModeCount].values[index];
    // A percentage cut to a whole number: 50 of 400 beats gives 12. The product is 64-bit so that
    // a large count cannot overflow before the division.
    return beats <= 0 || beats == INT_MAX || count == INT_MAX ? INT_MAX : static_cast<std::int32_t>(std::int64_t(count) * 100 / beats);
  }
  const int series = SeriesOfRow(row);
  return series < 0 ? INT_MAX : hrv.series[series].values[index];
}

void CHrvZebraModel::Rebuild(int drawW, ScaleColour window) {
  std::fill(m_spectrum.begin(), m_spectrum.end(), kWhite);
  for (auto& b : m_bitmaps) std::fill(b.begin(), b.end(), window);
  // The pictures are cleared before this test, so a document without a record shows blank rows and
  // not the previous contents.
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nSamples <= 0 || drawW <= 0) return;
  const std::int64_t n = m_pDoc->m_nSamples;
  const int cols = std::min(drawW, kBitmapW);
  const int segments = Segments();
  // Maps a range of frames to pixel columns and paints at least one, so a narrow segment does not
  // vanish; where several share a column, the last one painted wins. With 12,000,000 frames on
  // 1000 pixels, segment 3 covers columns 30 to 39. Positions scale with drawW, so an area wider
  // than kBitmapW is cut off at the right, not squeezed.
  auto span = [&](std::int64_t from, std::int64_t to, auto&& paint) {
    const int x0 = static_cast<int>(std::clamp<std::int64_t>(from * drawW / n, 0, cols));
    const int x1 = static_cast<int>(std::clamp<std::int64_t>(to * drawW / n, 0, cols));
    for (int x = x0; x < std::max(x1, x0 + 1) && x < cols; ++x) paint(x);
  };
  // Spectrogram: bin k of a segment at y = 127 - k (bin 1 at the bottom).
  if (segments > 0) {
    const HrvResults& hrv = *m_pDoc->m_hrv;
    const ColorPalette& scale = m_palettes[kPeriodogramRow];
    std::array<ScaleColour, 127> column{};
    for (int s = 0; s < segments; ++s) {
      // Power 3000 reaches 256 on the scale, and 1500 gives 128. Entry 0 of the column is not
      // used.
      for (int k = 1; k <= 126; ++k) column[k] = ColourScaleValue(scale, MulDiv(hrv.spectrum[s][k], 256, 3000));
      span(s * kSegment, (s + 1) * kSegment, [&](int x) {
        for (int k = 1; k <= 126; ++k) m_spectrum[std::size_t(127 - k) * kBitmapW + x] = column[k];
      });
    }
  }
  for (int r = 0; r < kRows; ++r) {
    // Rows skipped here keep the window colour filled in above; the periodogram row has its
    // picture in m_spectrum instead.
    if (r == 12 || (r != 0 && SeriesOfRow(r) < 0 && r != kModeCountRow)) continue;  // Mode stays white
    const ColorPalette& scale = m_palettes[r];
    const int full = scale.nFullScale > 0 ? scale.nFullScale : 1;
    const bool trend = r == 0;
    const int count = trend ? TrendSteps() : segments;
    const std::int64_t stepFrames =
        trend && m_pDoc->m_trendHRV ? m_pDoc->m_trendHRV->RRBinFrames() : kSegment;
    for (int i = 0; i < count; ++i) {
      const std::int32_t v = Value(r, i);
      // A missing or negative value is white whatever the palette. Others are scaled so that the
      // row's full scale becomes 256.
      const ScaleColour c = v == INT_MAX || v < 0 ? kWhite : ColourScaleValue(scale, MulDiv(v, 256, full));
      span(i * stepFrames, (i + 1) * stepFrames, [&](int x) {
        for (int y = 0; y < kBitmapH; ++y) m_bitmaps[r][std::size_t(y) * kBitmapW + x] = c;
      });
    }
  }
}

int CHrvZebraModel::RowHeight(int row) const {
  const int h = m_rows[row].state == 3 ? 61 : 18;
  return row == kPeriodogramRow && m_rows[row].state == 3 ? h + 68 : h;
}

// Has to run after a change of shown or state, since the tops and the total height are stored, not
// computed on demand.
int CHrvZebraModel::UpdateLayout() {
  int y = 0;
  for (int r = 0; r < kRows; ++r) {
    if (m_rows[r].shown) {
      m_rows[r].top = y;
      y += RowHeight(r);
    } else {
      m_rows[r].top = -1;
    }
  }
  return m_nTotalH = y;
}

// Only the top 18 pixels of a row count, even when it is open. With row 2 open at top 36,
// positions 36 to 53 find it, 54 to 96 give -1, and row 3 starts at 97.
int CHrvZebraModel::RowAt(int contentY) const {
  for (int r = 0; r < kRows; ++r)
    if (m_rows[r].top >= 0 && m_rows[r].top <= contentY && contentY < m_rows[r].top + 18) return r;
  return -1;
}

bool CHrvZebraModel::ToggleAt(int row, int x) {
  if (row < 0 || row >= kRows || x < 73 || x > 95) return false;
  HrvZebraRow& r = m_rows[row];
  bool changed = false;
  if (x > 83) {
    if (r.group) {
      r.groupOpen = !r.groupOpen;
      for (int c = 0; c < kRows; ++c)
        if (m_rows[c].parent == row && c != row) m_rows[c].shown = r.groupOpen;
      changed = true;
    }
  } else if (r.state & 1) {
    // Flips the open bit and keeps the graph bit, so the state alternates between 1 and 3.
    r.state = ((r.state & 2) ^ 2) | 1;
    changed = true;
  }
  // Opening group 11 shows its child row 13 as well, so it is hidden again before the layout is
  // computed.
  m_rows[kModeCountRow].shown = 0;
  if (changed) UpdateLayout();
  return changed;
}

void CHrvZebraModel::ToggleGroup(int groupRow) {
  if (groupRow < 0 || groupRow >= kRows || !m_rows[groupRow].group) return;
  HrvZebraRow& g = m_rows[groupRow];
  g.groupOpen = !g.groupOpen;
  bool first = true;
  for (int c = 0; c < kRows; ++c) {
    if (c == groupRow || m_rows[c].parent != groupRow) continue;
    m_rows[c].shown = g.groupOpen;
    if (g.groupOpen) {
      // Reopening discards the earlier open states, unlike ToggleAt, which keeps them. Group 1
      // comes back with row 2 closed and rows 3 and 4 open, 18 + 61 + 61 = 140 pixels.
      m_rows[c].state = first ? 1 : 3;
      first = false;
    }
  }
  m_rows[kModeCountRow].shown = 0;
  UpdateLayout();
}

std::string CHrvZebraModel::ValueText(int row, SampleIndex pos) const {
  if (!m_pDoc || row < 0 || row >= kRows) return kBlank;
  int index = static_cast<int>(pos / kSegment);
  if (row == 0) {
    // The heart-rate row has its own step length; zero is caught before it is used as a divisor.
    const std::int64_t stepFrames = m_pDoc->m_trendHRV ? m_pDoc->m_trendHRV->RRBinFrames() : 0;
    if (stepFrames <= 0) return kBlank;
    index = static_cast<int>(pos / stepFrames);
  }
  const std::int32_t v = Value(row, index);
  if (v == INT_MAX) return kBlank;
  char text[48];
  // Adding 20 undoes the offset from Value. Row 10 holds hundredths, so 150 is shown as 1.5.
  if (row == 0)
    std::snprintf(text, sizeof text, "%d         ", v + 20);
  else if (row == 10)
    std::snprintf(text, sizeof text, "%.1f    ", v * 0.01);
  else if ((row >= 2 && row <= 4) || (row >= 6 && row <= 9) || row == 12 || row == 13 || row == 14)
    std::snprintf(text, sizeof text, "%d         ", v);
  else
    return kBlank;
  return text;
}

SampleIndex HrvSegmentStep(SampleIndex pos, int direction, SampleIndex samples) {
  constexpr SampleIndex kSegment = CHrvZebraModel::kSegment;
  if (samples <= 0) return pos;
  // The clamp needs an upper bound of at least 0, hence the early return for an empty record. From
  // 130000 one step forward gives 250000, which the next line snaps to 2 * 120000 + 60000 =
  // 300000.
  SampleIndex p = std::clamp<SampleIndex>(pos + direction * kSegment, 0, samples - 1);
  p = p / kSegment * kSegment + kSegment / 2;
  // The middle of a short last segment can lie past the end; with 250000 samples the result is
  // 249999, not 300000.
  return std::min<SampleIndex>(p, samples - 1);
}

SampleIndex CHrvZebraModel::StepPosition(SampleIndex pos, int direction) const {
  return m_pDoc ? HrvSegmentStep(pos, direction, m_pDoc->m_nSamples) : pos;
}
