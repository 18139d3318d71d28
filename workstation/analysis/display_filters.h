#pragma once
// Display filters of the ECG views: each view keeps one filter per lead and
// passes every sample it draws through it, in order.
//
// CFilterIsoMio stabilises the baseline (subtracts the mean of the last 511
// inputs) and smooths muscle noise (mean of 8 samples); either way its
// output lags the input by 251 samples, so a view that switches a filter on
// or off does not shift the trace. CFilterNone passes samples through.

#include <cstdint>
#include <span>

class CFilterIsoMio {
 public:
  static constexpr int kRing = 1024;
  static constexpr int kLag = 251;

  CFilterIsoMio() = default;
  virtual ~CFilterIsoMio() = default;

  // baseline: subtract the moving baseline; muscle: smooth over 8 samples;
  // third: kept for the callers, not used by Process().
  void Setup(int baseline, int muscle, int third) {
    m_bBaseline = baseline;
    m_bMuscle = muscle;
    m_nThird = third;
  }
  void Reset();
  int Process(std::int16_t x) {
    const int n = m_nIndex;
    m_ring[n] = x;
    m_nIndex = (n + 1) & (kRing - 1);
    m_nLongSum += x - m_ring[(n - 511) & (kRing - 1)];
    const int lagged = m_ring[(n - kLag) & (kRing - 1)];
    m_nShortSum += lagged - m_ring[(n - 259) & (kRing - 1)];
    int out = m_bMuscle ? (m_nShortSum >> 3) : lagged;
    if (m_bBaseline) out -= static_cast<std::int16_t>(m_nLongSum >> 9);
    return out;
  }

  int Baseline() const { return m_bBaseline; }
  int Muscle() const { return m_bMuscle; }
  int Third() const { return m_nThird; }

 private:
  int m_bBaseline = 0;
  int m_bMuscle = 0;
  int m_nThird = 0;
  int m_nLongSum = 0;   // the last 511 inputs
  int m_nShortSum = 0;  // inputs n-258 .. n-251
  int m_nIndex = 0;
  std::int16_t m_ring[kRing] = {};
};

class CFilterNone {
 public:
  virtual ~CFilterNone() = default;
  int Process(std::int16_t x) const { return x; }
};

// The live ECG view's 100-byte filter state block.
inline constexpr std::size_t kLiveFilterStateSize = 100;
void ResetFilterState(std::span<std::uint8_t, kLiveFilterStateSize> block);
