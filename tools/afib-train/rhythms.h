#pragma once
// Generated R-R rhythms for training and checking the atrial-fibrillation
// detector. Each recipe draws a series of R-R intervals (ms) with random
// parameters; windows of 16 consecutive intervals are the samples.
//
// The generator uses its own uniform and normal draws over std::mt19937
// (whose output sequence is fixed by the standard), so a seed gives the
// same data with every standard library.

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "workstation/analysis/afib_features.h"

namespace afibtrain {

enum class Rhythm {
  Sinus,            // sinus rhythm with respiratory and slower variability
  SinusPremature,   // sinus with frequent premature beats
  Bigeminy,         // every other beat premature
  FlutterFixed,     // atrial flutter, fixed 2:1 .. 4:1 conduction
  FlutterVariable,  // atrial flutter, conduction changing between 2:1 and 4:1
  SinusArrhythmia,  // sinus rhythm with a strong respiratory swing (young adults)
  AFSlow,           // atrial fibrillation, mean R-R 850..1300 ms
  AFNormal,         // 600..850 ms
  AFFast,           // 350..600 ms
};
inline constexpr int kRhythmCount = 9;
std::string_view RhythmName(Rhythm r);
inline bool IsAF(Rhythm r) { return r == Rhythm::AFSlow || r == Rhythm::AFNormal || r == Rhythm::AFFast; }

class Random {
 public:
  explicit Random(std::uint32_t seed) : m_engine(seed) {}
  double Uniform(double lo, double hi);  // [lo, hi)
  double Normal();                      // mean 0, SD 1
  int Below(int n);                     // 0..n-1
 private:
  std::mt19937 m_engine;
  bool m_hasSpare = false;
  double m_spare = 0;
};

// `count` consecutive R-R intervals of one episode of rhythm `r`.
std::vector<std::int32_t> MakeSeries(Rhythm r, int count, Random& rng);

struct Sample {
  AFibWindowRR rr;
  Rhythm rhythm;
};

// `perRhythm` windows of each rhythm, each from its own series.
std::vector<Sample> MakeWindows(int perRhythm, std::uint32_t seed);

}  // namespace afibtrain
