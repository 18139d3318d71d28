/*
 * Works out which beats the interval strip shows and turns them into bar heights, window figures,
 * texts and click targets. CalcVisibleRange comes first: the range it returns feeds PqStatsOf and
 * PqLocate, and its rrScale sets the height of R-R and Q-T bars. The functions hold no state, so
 * the last range is passed back in as `previous` to keep the strip still while the position moves.
 * Beats must be sorted by nPos.
 */
#include "workstation/views/pq_strip_model.h"

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"

using platform::MulDiv;

namespace {

// The first beat at or after `pos`, or the last beat when `pos` lies past them. An empty list also
// gives 0, so rule that out before indexing.
std::size_t BeatAt(std::span<const QrsBeatRecord> beats, SampleIndex pos) {
  auto it = std::lower_bound(beats.begin(), beats.end(), pos,
                             [](const QrsBeatRecord& b, SampleIndex p) { return b.nPos < p; });
  if (it == beats.end()) return beats.empty() ? 0 : beats.size() - 1;
  return static_cast<std::size_t>(it - beats.begin());
}

// 2.5 ms per frame, multiplied before dividing: 33 frames give 165 / 2 = 82 ms.
int Ms(std::int32_t frames) { return frames * 5 / 2; }

}  // namespace

PqStripRange CalcVisibleRange(std::span<const QrsBeatRecord> beats, SampleIndex curPos, SampleIndex window,
                              SampleIndex samples, int n, const PqStripRange& previous, bool keep) {
  PqStripRange r = previous;
  r.winStart = std::max<SampleIndex>(0, curPos - window / 2);
  r.winEnd = r.winStart + window;
  if (r.winEnd > samples) {
    r.winEnd = samples;
    r.winStart = std::max<SampleIndex>(0, samples - window);
  }
  const std::size_t N = static_cast<std::size_t>(std::max(0, n));
  if (beats.empty() || N == 0) {
    r = PqStripRange{};
    r.winStart = std::max<SampleIndex>(0, curPos - window / 2);
    r.winEnd = r.winStart + window;
    return r;
  }
  const bool inside = previous.count > 0 && r.winStart >= previous.shownStart && r.winEnd <= previous.shownEnd;
  // An index past the end of a shorter list is dropped even under `keep`. With N 320 and beat 1000
  // at the position, first becomes 840.
  if (!(keep || inside) || previous.first >= beats.size()) {
    const std::size_t at = BeatAt(beats, curPos);
    r.first = at > N / 2 ? at - N / 2 : 0;
  }
  if (beats.size() <= N) {
    r.first = 0;
  } else if (r.first + N > beats.size()) {
    r.first = beats.size() - N;
  }
  r.count = std::min(N, beats.size() - r.first);
  r.shownStart = beats[r.first].nPos;
  // With the whole list on the strip the range runs to the record's end, so a window reaching past
  // the last beat can still count as inside.
  r.shownEnd = beats.size() <= N ? samples : beats[r.first + r.count - 1].nPos;
  int maxRR = 0;
  for (std::size_t i = r.first; i < r.first + r.count; ++i) {
    const QrsBeatRecord& b = beats[i];
    if (b.nClass == BeatClass::Normal || b.nClass == BeatClass::NormalUnconfirmed) maxRR = std::max(maxRR, b.nRR);
  }
  r.rrScale = maxRR > 1700 ? 1800 : 1600;
  return r;
}

PqBar PqBarOf(const QrsBeatRecord& b, int mode, int D, int rrScale) {
  PqBar bar;
  if (b.nClass == BeatClass::Artefact) {
    bar.none = true;
    return bar;
  }
  const auto lim = [D](int v) { return std::clamp(v, 0, std::max(0, D)); };
  switch (mode) {
    case PqStripMode::PQ:
      bar.first = lim(MulDiv(Ms(b.nPQ), D, 300));
      bar.second = lim(MulDiv(Ms(b.nP), D, 300));
      break;
    case PqStripMode::QT:
      // An R-R equal to the scale reaches D - 5: with D 60, 1600 of 1600 gives 55.
      bar.first = lim(MulDiv(b.nRR, D - 5, rrScale));
      bar.second = lim(MulDiv(Ms(b.nQT), D, rrScale));
      break;
    default:
      bar.first = lim(MulDiv(b.nRR, D - 5, rrScale));
      break;
  }
  return bar;
}

PqStripStats PqStatsOf(std::span<const QrsBeatRecord> beats, const PqStripRange& r, int mode) {
  PqStripStats s;
  const auto add = [](int v, int& n, std::int64_t& sum, int& lo, int& hi) {
    if (v <= 0) return;
    if (n == 0 || v < lo) lo = v;
    if (n == 0 || v > hi) hi = v;
    ++n;
    sum += v;
  };
  for (std::size_t i = r.first; i < r.first + r.count && i < beats.size(); ++i) {
    const QrsBeatRecord& b = beats[i];
    if (b.nPos < r.winStart || b.nPos > r.winEnd) continue;
    const int v1 = mode == PqStripMode::PQ ? Ms(b.nPQ) : b.nRR;
    // `add` skips 0, so n2 stays 0 in R-R mode.
    const int v2 = mode == PqStripMode::PQ ? Ms(b.nP) : mode == PqStripMode::QT ? Ms(b.nQT) : 0;
    add(v1, s.n1, s.sum1, s.min1, s.max1);
    add(v2, s.n2, s.sum2, s.min2, s.max2);
    // R-R is summed apart from the first value because the rate is needed in P-Q mode too.
    if (b.nRR > 0) {
      ++s.beats;
      s.sumRR += b.nRR;
    }
  }
  return s;
}

std::string PqMeanText(const char* name, std::int64_t sum, int n) {
  char buf[64];
  if (n <= 0)
    std::snprintf(buf, sizeof buf, "%s -- ms", name);
  else
    std::snprintf(buf, sizeof buf, "%s %lld ms", name, static_cast<long long>(sum / n));
  return buf;
}

std::string PqRangeText(int lo, int hi, int n) {
  if (n <= 0) return "--";
  return std::to_string(lo) + "-" + std::to_string(hi);
}

std::string PqRateText(const PqStripStats& s) {
  if (s.beats <= 0 || s.sumRR <= 0) return "ЧСС: --";
  return "ЧСС: " + std::to_string(std::int64_t(s.beats) * 60000 / s.sumRR);
}

std::size_t PqLocate(int x, int labelW, int barStep, int n, const PqStripRange& r) {
  if (r.count == 0) return r.first;
  // A click on the labels gives k 1; the next line lowers it to 0 when a single beat is shown.
  int k = std::clamp((x - labelW) / std::max(1, barStep), 1, std::max(1, n - 2));
  k = std::min(k, static_cast<int>(r.count) - 1);
  return r.first + static_cast<std::size_t>(k);
}
