/*
 * Draws artificial R-R series from per-rhythm recipes and cuts one labelled window out of each.
 * MakeWindows seeds a single Random and passes it by reference through MakeSeries and the Sinus
 * model, so each draw depends on those before it. Adding, removing or reordering a draw therefore
 * changes the data that follows for the same seed. Intervals are computed as doubles in
 * milliseconds and pass through Clamp on their way into a series.
 */
#include "tools/afib-train/rhythms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace afibtrain {

std::string_view RhythmName(Rhythm r) {
  switch (r) {
    case Rhythm::Sinus: return "sinus";
    case Rhythm::SinusPremature: return "sinus+premature";
    case Rhythm::Bigeminy: return "bigeminy";
    case Rhythm::FlutterFixed: return "flutter fixed";
    case Rhythm::FlutterVariable: return "flutter variable";
    case Rhythm::SinusArrhythmia: return "sinus arrhythmia";
    case Rhythm::AFSlow: return "AF slow";
    case Rhythm::AFNormal: return "AF normal";
    case Rhythm::AFFast: return "AF fast";
  }
  return "?";
}

// Dividing by 2^32 keeps the fraction below 1; an engine output of 2^31 with the range -1..1 gives
// 0. Each call takes one engine output.
double Random::Uniform(double lo, double hi) {
  // 32 random bits are enough resolution for the recipes.
  return lo + (hi - lo) * (static_cast<double>(m_engine()) / 4294967296.0);
}

// Marsaglia's polar method: a point drawn inside the unit circle yields two independent normal
// values. One is returned and the other kept for the next call, so only every second call advances
// the engine.
double Random::Normal() {
  if (m_hasSpare) {
    m_hasSpare = false;
    return m_spare;
  }
  double u, v, s;
  do {
    u = Uniform(-1, 1);
    v = Uniform(-1, 1);
    // Points outside the circle are redrawn, and so is the exact centre, where the logarithm and
    // the division below would break down.
    s = u * u + v * v;
  } while (s >= 1 || s == 0);
  const double f = std::sqrt(-2 * std::log(s) / s);
  m_spare = v * f;
  m_hasSpare = true;
  return u * f;
}

// `n` must be positive, as it is the divisor of the remainder.
int Random::Below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint32_t>(n)); }

namespace {

// Rounds to whole milliseconds within 250..2500, which bounds whatever drift and noise add up to.
std::int32_t Clamp(double rr) { return static_cast<std::int32_t>(std::lround(std::clamp(rr, 250.0, 2500.0))); }

// Sinus modulation: respiratory (0.15..0.4 Hz) and slower (0.06..0.13 Hz)
// waves, beat-to-beat noise and a slow random drift of the mean.
struct Sinus {
  // Members are initialised in the order declared here, and each initialiser draws from the
  // generator, so this order is part of what a seed means.
  double base, rsaAmp, rsaHz, lfAmp, lfHz, noise, phase1, phase2, drift = 0, t = 0;
  explicit Sinus(Random& rng)
      : base(rng.Uniform(500, 1200)),
        rsaAmp(rng.Uniform(2, 60)),
        rsaHz(rng.Uniform(0.15, 0.4)),
        lfAmp(rng.Uniform(2, 45)),
        lfHz(rng.Uniform(0.06, 0.13)),
        noise(rng.Uniform(2, 18)),
        phase1(rng.Uniform(0, 6.3)),
        phase2(rng.Uniform(0, 6.3)) {}
  // The waves are sampled at the time of the beat, in seconds, while the drift is a random walk
  // with steps of SD 2 ms.
  double Next(Random& rng) {
    drift += rng.Normal() * 2;
    const double s = t / 1000;
    const double rr = base + drift + rsaAmp * std::sin(2 * std::numbers::pi * rsaHz * s + phase1) +
                      lfAmp * std::sin(2 * std::numbers::pi * lfHz * s + phase2) + noise * rng.Normal();
    // The clock advances by the interval before clamping.
    t += rr;
    return rr;
  }
};

}  // namespace

// The parameters are drawn once per call and hold for the whole series, so the variety between
// windows comes from separate calls. The result has exactly `count` intervals.
std::vector<std::int32_t> MakeSeries(Rhythm r, int count, Random& rng) {
  std::vector<std::int32_t> out;
  out.reserve(static_cast<std::size_t>(count));
  switch (r) {
    case Rhythm::Sinus: {
      Sinus s(rng);
      while (static_cast<int>(out.size()) < count) out.push_back(Clamp(s.Next(rng)));
      break;
    }
    case Rhythm::SinusArrhythmia: {
      // The respiratory wave swings the R-R by 60..250 ms; breathing is not
      // quite periodic, so its rate wanders from breath to breath (the
      // phase is carried on, never jumps).
      const double base = rng.Uniform(600, 1100), amp = rng.Uniform(60, 250), noise = rng.Uniform(2, 25);
      double hz = rng.Uniform(0.15, 0.4), phase = rng.Uniform(0, 6.3), drift = 0;
      while (static_cast<int>(out.size()) < count) {
        hz = std::clamp(hz + rng.Normal() * 0.01, 0.12, 0.45);
        drift += rng.Normal() * 3;
        const double rr = base + drift + amp * std::sin(phase) + noise * rng.Normal();
        // The phase advances by the share of a breath that fits into this interval: 0.25 Hz over
        // 800 ms is 0.2 of a cycle, about 1.26 rad.
        phase += 2 * std::numbers::pi * hz * rr / 1000;
        out.push_back(Clamp(rr));
      }
      break;
    }
    case Rhythm::SinusPremature:
    case Rhythm::Bigeminy: {
      Sinus s(rng);
      // Bigeminy draws this too but does not use it.
      const double chance = rng.Uniform(0.05, 0.3);
      const double prematurity = rng.Uniform(0.55, 0.85);
      const bool compensatory = rng.Uniform(0, 1) < 0.5;  // ventricular: full pause
      bool last = false;
      while (static_cast<int>(out.size()) < count) {
        const double rr = s.Next(rng);
        // `last` forces one normal beat after a premature pair. In bigeminy it stays false, so
        // each pass emits a short interval and its pause.
        const bool premature = r == Rhythm::Bigeminy ? !last : (!last && rng.Uniform(0, 1) < chance);
        if (premature) {
          const double shortRR = rr * (prematurity + rng.Normal() * 0.02);
          out.push_back(Clamp(shortRR));
          // With rr 800 and a short interval of 560, the compensatory pause is 1040, so the pair
          // spans two normal intervals and the basic rhythm keeps its timing.
          const double pause = compensatory ? 2 * rr - shortRR : rr * rng.Uniform(1.0, 1.25);
          // The pair may straddle the end of the series, hence the second check of the count.
          if (static_cast<int>(out.size()) < count) out.push_back(Clamp(pause + rng.Normal() * 8));
          // Bigeminy: the pause is the normal beat, the next one premature again.
          last = r != Rhythm::Bigeminy;
        } else {
          out.push_back(Clamp(rr));
          last = false;
        }
      }
      break;
    }
    case Rhythm::FlutterFixed:
    case Rhythm::FlutterVariable: {
      const double cycle = rng.Uniform(190, 290);
      // Gives 2, 3 or 4.
      const int fixedRatio = 2 + rng.Below(3);
      const double jitter = rng.Uniform(2, 10);
      const double p2 = rng.Uniform(0.2, 0.6), p3 = rng.Uniform(0.1, 0.5);
      int ratio = fixedRatio;
      while (static_cast<int>(out.size()) < count) {
        if (r == Rhythm::FlutterVariable) {
          // Conduction changes in runs, as Wenckebach-like groups do.
          if (rng.Uniform(0, 1) < 0.6) {
            const double u = rng.Uniform(0, 1);
            // With p2 = 0.3 and p3 = 0.2, u below 0.3 gives 2, below 0.5 gives 3, and the rest
            // gives 4. When no new ratio is drawn the previous one stays, which forms the runs.
            ratio = u < p2 ? 2 : (u < p2 + p3 ? 3 : 4);
          }
        }
        out.push_back(Clamp(cycle * ratio + jitter * rng.Normal()));
      }
      break;
    }
    case Rhythm::AFSlow:
    case Rhythm::AFNormal:
    case Rhythm::AFFast: {
      const double mean = r == Rhythm::AFSlow ? rng.Uniform(850, 1300)
                          : r == Rhythm::AFNormal ? rng.Uniform(600, 850)
                                                  : rng.Uniform(350, 600);
      // Irregularly irregular: log-normal intervals, coefficient of
      // variation about 0.12..0.35, with a refractory floor.
      const double sigma = rng.Uniform(0.12, 0.35);
      // A fast rhythm can fall under the lower limit: 400 * 0.4 = 160 becomes 250.
      const double floor = std::max(250.0, mean * rng.Uniform(0.35, 0.55));
      while (static_cast<int>(out.size()) < count) {
        // Subtracting sigma^2 / 2 keeps the expected interval at `mean`; without it the
        // exponential would raise the average.
        const double rr = mean * std::exp(sigma * rng.Normal() - sigma * sigma / 2);
        // The random addition spreads the intervals cut off by the floor over 30 ms, so they do
        // not pile up on one value.
        out.push_back(Clamp(std::max(rr, floor + rng.Uniform(0, 30))));
      }
      break;
    }
  }
  return out;
}

std::vector<Sample> MakeWindows(int perRhythm, std::uint32_t seed) {
  Random rng(seed);
  std::vector<Sample> samples;
  samples.reserve(static_cast<std::size_t>(perRhythm) * kRhythmCount);
  for (int k = 0; k < kRhythmCount; ++k) {
    const Rhythm r = static_cast<Rhythm>(k);
    for (int i = 0; i < perRhythm; ++i) {
      // A series of its own per window, entered at a random beat.
      const std::vector<std::int32_t> series = MakeSeries(r, 48, rng);
      // The start is 0..31, so the last index read is at most 46 of 47.
      const int start = rng.Below(48 - kAFibWindow);
      Sample s;
      s.rhythm = r;
      std::copy_n(series.begin() + start, kAFibWindow, s.rr.begin());
      samples.push_back(s);
    }
  }
  return samples;
}

}  // namespace afibtrain
