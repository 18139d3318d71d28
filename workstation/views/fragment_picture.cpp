/*
 * Builds the report's ECG fragment in one pass: LayoutFragment turns a request into frame ranges
 * and band positions, then DrawFragmentPicture paints by them from top to bottom. Traces come from
 * FilteredLead, which filters a stretch of one lead, and go to DrawTrace, which fits them into a
 * band. Ticks, R-R texts and the frame in the context band take their x from the same layout
 * scales as the traces, so a change of scale must reach both. Later drawing covers earlier
 * drawing, so the order of the blocks matters.
 */
#include "workstation/views/fragment_picture.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "workstation/analysis/display_filters.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/strip_model.h"
#include "workstation/views/strip_renderer.h"

using namespace platform::gui;

namespace {

constexpr int kW = FragmentLayout::kWidth;
constexpr int kHeaderH = 50;
constexpr int kRowH = 32;        // the R-R row and each value row
constexpr int kContextH = 150;   // 15 mm
constexpr int kTextH = -26;      // character height of the texts
constexpr int kContextFactor = 4;
constexpr int kSettleFrames = CStripModel::kSettleFrames;

// Beat rows under the lanes with QRS marking: class letter, then values.
constexpr int kMarkRows = 5;

// The format must take one long long (%lld), hence the casts at the calls. Text beyond 47
// characters is cut off.
std::string Printf(const char* format, long long v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

// Texts of one row placed left to right: a text is left out where it would
// run into the one before (dense beats at a slow speed).
class RowWriter {
 public:
  RowWriter(DrawContext& dc, int y) : m_dc(dc), m_y(y) {}
  // Marks the row as taken up to `right`, for text that was drawn without Centred. It never moves
  // the limit back.
  void Reserve(int right) { m_right = std::max(m_right, right); }
  void Centred(double x, const std::string& text) {
    const int w = m_dc.GetTextExtent(text).cx;
    const int left = static_cast<int>(x) - w / 2;
    // Needs a gap of 6 units after the last drawn text and room inside the picture. A text that is
    // left out does not move m_right, so the next one still gets its chance.
    if (left < m_right + 6 || left < 0 || left + w > kW) return;
    m_dc.TextOut(left, m_y, text);
    m_right = left + w;
  }

 private:
  DrawContext& m_dc;
  int m_y;
  // Far to the left, so that the first text of a row is never refused for want of a gap.
  int m_right = -1000000;
};

// Filtered samples of `lead` over [from, to), the filter settled on the
// frames before `from` as the strip settles it.
std::vector<int> FilteredLead(const CQuorvelDoc& doc, int lead, SampleIndex from, SampleIndex to) {
  const std::span<const std::int16_t> samples = doc.Samples();
  // Samples are interleaved, three leads a frame: lead 1 of frame 10 is at index 31.
  const SampleIndex frames = static_cast<SampleIndex>(samples.size() / 3);
  // A stretch that runs past the record is cut, so the result may hold fewer than to - from
  // values, or none.
  to = std::min(to, frames);
  std::vector<int> out;
  if (from >= to) return out;
  out.reserve(static_cast<std::size_t>(to - from));
  CFilterIsoMio filter;
  filter.Setup(doc.m_bIsoFilter, doc.m_bMioFilter, 0);
  filter.Reset();
  // The outputs of the run-up are thrown away; they only bring the filter to its working state.
  // Near the start of the record the run-up is shorter, and at frame 0 there is none.
  for (SampleIndex f = std::max<SampleIndex>(0, from - kSettleFrames); f < from; ++f)
    filter.Process(samples[static_cast<std::size_t>(f * 3 + lead)]);
  for (SampleIndex f = from; f < to; ++f) out.push_back(filter.Process(samples[static_cast<std::size_t>(f * 3 + lead)]));
  return out;
}

// A line each millimetre (10 units), with a thicker, darker one each 5 mm. Rows count from `top`,
// so the grid starts with the first lane wherever that lies.
void DrawPaper(DrawContext& dc, int top, int bottom) {
  for (int x = 0; x < kW; x += 10) {
    dc.SelectPen({PS_SOLID, x % 50 == 0 ? 2 : 1, x % 50 == 0 ? RGB(245, 170, 170) : RGB(252, 222, 222)});
    dc.MoveTo(x, top);
    dc.LineTo(x, bottom);
  }
  for (int y = top; y < bottom; y += 10) {
    dc.SelectPen({PS_SOLID, (y - top) % 50 == 0 ? 2 : 1, (y - top) % 50 == 0 ? RGB(245, 170, 170) : RGB(252, 222, 222)});
    dc.MoveTo(0, y);
    dc.LineTo(kW, y);
  }
}

// One trace in the band [top, top + h): one point a frame when frames are
// fewer than units, else the low and high of each unit column.
void DrawTrace(DrawContext& dc, const std::vector<int>& v, double unitsPerFrame, double unitsPerAdc, int top, int h,
               COLORREF color) {
  if (v.empty()) return;
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  // Puts the middle of the trace's range at the middle of the band, so a constant offset in the
  // samples does not matter. With top 0, h 300, scale 0.5 and samples from -100 to 300, mid is
  // 200: the peak lands on y 50 and the trough on y 250.
  const double mid = top + h / 2.0 + (*lo + *hi) / 2.0 * unitsPerAdc;
  // The clamp keeps a trace that is too tall inside its own band: its peaks become flat instead of
  // crossing into the next lane.
  const auto y = [&](int s) {
    return static_cast<int>(std::lround(std::clamp(mid - s * unitsPerAdc, double(top + 1), double(top + h - 2))));
  };
  std::vector<Point> pts;
  if (unitsPerFrame >= 1.0) {
    pts.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      pts.push_back({static_cast<int>(std::lround(double(i) * unitsPerFrame)), y(v[i])});
  } else {
    int column = 0, cLo = v[0], cHi = v[0];
    // Runs one step past the last sample: there c is -1, which differs from any column, so the
    // last column is written too. The break then comes before v[i] would be read beyond the end.
    for (std::size_t i = 0; i <= v.size(); ++i) {
      const int c = i < v.size() ? static_cast<int>(double(i) * unitsPerFrame) : -1;
      if (c != column) {
        pts.push_back({column, y(cLo)});
        pts.push_back({column, y(cHi)});
        if (i == v.size()) break;
        column = c;
        cLo = cHi = v[i];
      }
      cLo = std::min(cLo, v[i]);
      cHi = std::max(cHi, v[i]);
    }
  }
  dc.SelectPen({PS_SOLID, 3, color});
  dc.Polyline(pts);
}

}  // namespace

// Works out the positions without drawing, each band starting where the one above ends. Speed and
// gain indices outside 0..4 are clamped before they reach the tables.
FragmentLayout LayoutFragment(const FragmentRequest& r, SampleIndex samples, int adcPerMv) {
  FragmentLayout L;
  const int speed = StripScale::kSpeedMmPerSec[std::clamp(r.speed, 0, 4)];
  const int gain = StripScale::kAmplMmPerMv[std::clamp(r.gain, 0, 4)];
  // There are 10 * speed units to a second, so at 25 mm/s the 1801 units hold 7.204 s. The minimum
  // of one frame keeps the divisions by span valid.
  L.span = std::max<SampleIndex>(1, SampleIndex(kW) * kSampleRate / (10 * speed));
  // Centres the stretch, then moves it back inside the record. With 10000 frames, a span of 2000
  // and centre 9800, the start goes from 8800 to 8000. A record no longer than the span starts at
  // 0 and leaves the rest of the width empty.
  L.start = std::max<SampleIndex>(0, r.centre - L.span / 2);
  if (samples > L.span) L.start = std::min(L.start, samples - L.span);
  else L.start = 0;
  // Millimetres per millivolt times 10 units, shared among the ADC steps of a millivolt. The lower
  // limit of 1 avoids a division by zero.
  L.unitsPerAdc = gain * 10.0 / std::max(1, adcPerMv);
  for (int s : r.leads) L.lanes += s != 0;
  // Three millivolts a lane, between 15 and 60 mm.
  L.laneH = std::clamp(gain * 30, 150, 600);
  L.rrTop = kHeaderH;
  L.lanesTop = L.rrTop + kRowH;
  L.marksTop = L.lanesTop + L.lanes * L.laneH;
  L.marksH = r.qrsMarking ? kMarkRows * kRowH + 6 : 0;
  L.contextTop = L.marksTop + L.marksH;
  L.contextH = r.context ? kContextH : 0;
  L.height = L.contextTop + L.contextH + 1;
  // Four spans, or the whole record if that is shorter, but never less than the fragment itself.
  // For a span of 2000, a record of 5000 frames gives 5000 and one of 1000 frames gives 2000.
  L.contextSpan = std::min<SampleIndex>(L.span * kContextFactor, std::max<SampleIndex>(samples, L.span));
  L.contextStart = std::max<SampleIndex>(0, L.start + L.span / 2 - L.contextSpan / 2);
  if (samples > L.contextSpan) L.contextStart = std::min(L.contextStart, samples - L.contextSpan);
  else L.contextStart = 0;
  return L;
}

Picture DrawFragmentPicture(CQuorvelDoc& doc, const FragmentRequest& r) {
  if (!doc.HasRecord()) return {};
  const SampleIndex frames = static_cast<SampleIndex>(doc.Samples().size() / 3);
  const FragmentLayout L = LayoutFragment(r, frames, doc.m_nAdcPerMv);
  if (L.lanes == 0) return {};

  PictureRecorder rec({kW, L.height});
  DrawContext& dc = rec.Dc();
  dc.FillSolidRect(0, 0, kW, L.height, RGB(255, 255, 255));
  DrawPaper(dc, L.lanesTop, L.marksTop);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.SelectFont(Arial(kTextH));
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(5, 8, StripTitleText(doc, L.start, r.gain, r.speed));

  // The beats of the stretch.
  std::vector<QrsBeatRecord> beats;
  {
    // The beats are copied under the lock and drawn after it is released, so painting does not
    // hold up other users of the results. The binary search relies on m_listQRS being ordered by
    // nPos.
    std::lock_guard lock(doc.Locks().g_csResults);
    const auto first = std::lower_bound(doc.m_listQRS.begin(), doc.m_listQRS.end(), L.start,
                                        [](const QrsBeatRecord& b, SampleIndex pos) { return b.nPos < pos; });
    for (auto it = first; it != doc.m_listQRS.end() && it->nPos < L.start + L.span; ++it) beats.push_back(*it);
  }

  // R-R values between the beats, after the caption.
  {
    RowWriter row(dc, L.rrTop + 2);
    const std::string caption = "R-R[мс]";
    dc.TextOut(5, L.rrTop + 2, caption);
    // The caption is drawn directly, so its width is reserved here to keep the first R-R value off
    // it.
    row.Reserve(5 + dc.GetTextExtent(caption).cx);
    // An R-R value belongs to the interval before its beat and stands midway between the two. The
    // first beat gets none, since the beat before it is not in the stretch.
    for (std::size_t i = 1; i < beats.size(); ++i)
      if (beats[i].nRR > 0) row.Centred((L.X(beats[i - 1].nPos) + L.X(beats[i].nPos)) / 2, std::to_string(beats[i].nRR));
  }

  // The lead lanes.
  int firstLead = -1;
  int lane = 0;
  for (int lead = 0; lead < 3; ++lead) {
    if (!r.leads[static_cast<std::size_t>(lead)]) continue;
    if (firstLead < 0) firstLead = lead;
    // Lanes are counted apart from leads, so a lead that is not chosen leaves no gap: leads 1 and
    // 3 take lanes 0 and 1.
    const int top = L.lanesTop + lane * L.laneH;
    // The horizontal scale is the one FragmentLayout::X uses, which keeps the ticks on their
    // complexes. It comes from the full span, so a short record ends early instead of being
    // stretched.
    DrawTrace(dc, FilteredLead(doc, lead, L.start, L.start + L.span), double(kW) / double(L.span), L.unitsPerAdc, top,
              L.laneH, kStripChannelColor[lead]);
    ++lane;
  }
  dc.SelectPen({PS_SOLID, 2, RGB(0, 0, 0)});
  dc.SelectBrush(Brush::Hollow());
  dc.Rectangle(0, L.lanesTop, kW, L.marksTop);

  // QRS marking: a tick over the lanes at each beat, its class letter and
  // its values in the rows below; a beat's values go as one column, left
  // out where the column would run into the one before.
  if (r.qrsMarking) {
    // The J+80 value is taken from the first drawn lead. firstLead cannot be -1 here, because a
    // request without lanes has already returned.
    const std::size_t jl = static_cast<std::size_t>(firstLead);
    RowWriter letters(dc, L.marksTop + 4);
    // Tracked apart from the letters: where beats are dense, a beat may keep its letter and lose
    // its wider column of values.
    int columnRight = -1000000;
    for (const QrsBeatRecord& b : beats) {
      const int x = static_cast<int>(std::lround(L.X(b.nPos)));
      const ClassLetter letter = StripClassLetter(b.nClass);
      dc.SelectPen({PS_SOLID, 2, letter.ownColor ? letter.color : RGB(0, 0, 0)});
      for (int k = 0; k < L.lanes; ++k) {
        dc.MoveTo(x, L.lanesTop + k * L.laneH);
        dc.LineTo(x, L.lanesTop + k * L.laneH + 30);
      }
      dc.SetTextColor(letter.ownColor ? letter.color : RGB(0, 0, 0));
      letters.Centred(x, letter.text);
      // Intervals are multiplied by 5 before they are halved, so a stored 41 reads 102. A P-Q or
      // Q-T that is not positive becomes an empty text, which leaves its row blank and the others
      // in place.
      const std::string values[4] = {
          Printf("QRS %lld", static_cast<long long>(b.nWidth) * 5 / 2),
          b.nPQ > 0 ? Printf("P-Q %lld", static_cast<long long>(b.nPQ) * 5 / 2) : std::string(),
          b.nQT > 0 ? Printf("QT %lld", static_cast<long long>(b.nQT) * 5 / 2) : std::string(),
          Printf("j80 %lld", (static_cast<long long>(b.nST[jl]) - b.nIso[jl]) * 5)};
      int w = 0;
      for (const std::string& v : values) w = std::max(w, dc.GetTextExtent(v).cx);
      // The column is as wide as its widest value and is dropped as a whole, so a beat never shows
      // only some of its values for lack of room.
      if (x - w / 2 < columnRight + 10 || x - w / 2 < 0 || x + w / 2 > kW) continue;
      columnRight = x + w / 2;
      dc.SetTextColor(RGB(0, 0, 0));
      for (int row = 0; row < 4; ++row) {
        if (values[row].empty()) continue;
        const int vw = dc.GetTextExtent(values[row]).cx;
        dc.TextOut(x - vw / 2, L.marksTop + 4 + (row + 1) * kRowH, values[row]);
      }
    }
  }
  // The lead names over everything in their lanes.
  lane = 0;
  // An opaque white background keeps the names readable over the traces, which is why they are
  // drawn after them.
  dc.SetBkMode(OPAQUE);
  dc.SetBkColor(RGB(255, 255, 255));
  dc.SetTextColor(RGB(0, 0, 0));
  for (int lead = 0; lead < 3; ++lead) {
    if (!r.leads[static_cast<std::size_t>(lead)]) continue;
    dc.TextOut(8, L.lanesTop + lane * L.laneH + 6, doc.m_strLeadName[static_cast<std::size_t>(lead)]);
    ++lane;
  }
  dc.SetBkMode(TRANSPARENT);

  // The context band: the context lead over a longer stretch, the
  // fragment framed.
  if (r.context) {
    const int lead = std::clamp(r.contextLead, 0, 2);
    const int top = L.contextTop;
    const std::vector<int> v = FilteredLead(doc, lead, L.contextStart, L.contextStart + L.contextSpan);
    // Starts at a quarter of the lane scale and only ever shrinks, until the whole swing fits with
    // 12 units to spare. At 0.5 units a step k is 0.125; a swing of 2000 steps in the 150 unit
    // band lowers it to 0.069. A flat trace skips the division.
    double k = L.unitsPerAdc / kContextFactor;
    if (!v.empty()) {
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      if (*hi > *lo) k = std::min(k, (L.contextH - 12.0) / (*hi - *lo));
    }
    DrawTrace(dc, v, double(kW) / double(L.contextSpan), k, top, L.contextH, kStripChannelColor[lead]);
    dc.SelectPen({PS_SOLID, 2, RGB(0, 0, 0)});
    dc.SelectBrush(Brush::Hollow());
    dc.Rectangle(0, top, kW, top + L.contextH);
    dc.SelectPen({PS_SOLID, 4, RGB(200, 0, 0)});
    dc.Rectangle(static_cast<int>(L.ContextX(L.start)), top + 2, static_cast<int>(L.ContextX(L.start + L.span)),
                 top + L.contextH - 2);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(8, top + 6, doc.m_strLeadName[static_cast<std::size_t>(lead)]);
    dc.SetBkMode(TRANSPARENT);
  }

  Picture picture = rec.Finish();
  // The size is given in hundredths of a millimetre, so a unit of 0.1 mm counts 10.
  picture.SetPhysicalSize({kW * 10, L.height * 10});
  return picture;
}
