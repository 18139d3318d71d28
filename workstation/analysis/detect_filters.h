#pragma once
// The QRS detector's two ring filters. Each keeps the last inputs in a ring
// of 1024 ints with a running sum, so a step costs two additions whatever N
// is. Both are inline: the detector calls them for every sample of every
// lead.

#include <cstdint>

// Running sum of the last N inputs (N <= 1024).
class CFilterMovingSum {
 public:
  static constexpr int kRing = 1024;

  void Init(int n) {
    for (int& v : m_ring) v = 0;
    m_sum = 0;
    m_index = 0;
    m_n = n;
  }

  int Process(int x) {
    m_ring[m_index] = x;
    m_sum += x - m_ring[(m_index - m_n) & (kRing - 1)];
    m_index = (m_index + 1) & (kRing - 1);
    return m_sum;
  }

  int Length() const { return m_n; }

 private:
  int m_ring[kRing] = {};
  int m_index = 0;
  int m_n = 0;
  int m_sum = 0;
};

// High-pass by subtraction of the moving mean: returns the input N/2 places
// back minus the mean of the last N inputs.
class CFilterHighPass {
 public:
  static constexpr int kRing = 1024;

  void Init(int n) {
    for (int& v : m_ring) v = 0;
    m_sum = 0;
    m_index = 0;
    m_n = n;
    m_half = n / 2;
  }

  int Process(int x) {
    m_ring[m_index] = x;
    m_sum += x - m_ring[(m_index - m_n) & (kRing - 1)];
    const int delayed = m_ring[(m_index - m_half) & (kRing - 1)];
    m_index = (m_index + 1) & (kRing - 1);
    // The detector's length, 24, divides by a constant (a multiplication).
    return delayed - (m_n == 24 ? m_sum / 24 : m_sum / m_n);
  }

  int Length() const { return m_n; }

 private:
  int m_ring[kRing] = {};
  int m_index = 0;
  int m_n = 0;
  int m_half = 0;
  int m_sum = 0;
};
