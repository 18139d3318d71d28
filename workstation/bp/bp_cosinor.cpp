/*
 * Fits a 24-hour cosine to one pressure series by least squares, trying whole-number mesors,
 * amplitudes and phases instead of solving for them. A coarse grid finds the neighbourhood, and a
 * fine grid around its winner gives the result. Both passes score their candidates through one
 * cost object, whose cosine table must span the phases of both.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "workstation/bp/bp_analysis.h"

namespace {

// Grid search of M + trunc(A cos(pi (m + P) / 720)) over the measurements'
// minutes m. The cosine depends on m + P only, so it is tabled once over
// every sum the searches can reach.
class CosinorCost {
 public:
  static constexpr int kMinPhase = -10;
  static constexpr int kMaxPhase = 1449;

  explicit CosinorCost(const std::vector<BpCosinorPoint>& points) {
    int maxMinute = 0;
    for (const BpCosinorPoint& p : points) {
      const int minute = (p.nTime / kSampleRate) / 60;
      m_minutes.push_back(minute);
      m_values.push_back(p.nValue);
      maxMinute = std::max(maxMinute, minute);
    }
    const int minMinute = m_minutes.empty() ? 0 : *std::min_element(m_minutes.begin(), m_minutes.end());
    // Maps the smallest possible sum to index 0. For minutes 600 to 2000 the offset is 590 and the
    // table holds 2000 + 1449 - 590 + 1 = 2860 cosines.
    m_offset = minMinute + kMinPhase;
    m_cos.resize(std::size_t(maxMinute + kMaxPhase - m_offset + 1));
    for (std::size_t i = 0; i < m_cos.size(); ++i)
      m_cos[i] = std::cos(std::numbers::pi * double(int(i) + m_offset) / 720.0);
  }

  std::int64_t operator()(int mesor, int amplitude, int phase) const {
    std::int64_t cost = 0;
    for (std::size_t i = 0; i < m_values.size(); ++i) {
      // The phase must stay within kMinPhase..kMaxPhase or the index leaves the table; the fine
      // pass reaches -10 to 1439.
      const double c = m_cos[std::size_t(m_minutes[i] + phase - m_offset)];
      const std::int64_t model = mesor + std::int64_t(amplitude * c);
      const std::int64_t r = m_values[i] - model;
      cost += r * r;
    }
    return cost;
  }

 private:
  std::vector<int> m_minutes;
  std::vector<std::int32_t> m_values;
  std::vector<double> m_cos;
  int m_offset = 0;
};

}  // namespace

std::array<std::int32_t, 3> FitBpCosinor(const std::vector<BpCosinorPoint>& points, std::int32_t start) {
  const CosinorCost cost(points);
  std::int64_t best = INT64_MAX;
  int bestA = 0, bestM = 0, bestP = 0;
  auto consider = [&](int a, int m, int p) {
    const std::int64_t c = cost(m, a, p);
    // Strictly smaller, so a tie keeps the candidate tried first.
    if (c < best) {
      best = c;
      bestA = a;
      bestM = m;
      bestP = p;
    }
  };
  for (int a = 5; a <= 55; a += 10)
    for (int m = start; m <= start + 15; m += 5)
      for (int p = 0; p <= 1430; p += 10) consider(a, m, p);

  // Copied because consider overwrites the best values while the fine loops still need a fixed
  // centre.
  const int a0 = bestA, m0 = bestM, p0 = bestP;
  best = INT64_MAX;
  for (int a = a0 - 20; a <= a0 + 19; ++a) {
    if (a <= 0) continue;
    for (int m = m0 - 5; m <= m0 + 4; ++m)
      for (int p = p0 - 10; p <= p0 + 9; ++p) consider(a, m, p);
  }
  return {bestM, bestA, bestP};
}
