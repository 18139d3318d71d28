/*
 * Draws a random beat schedule, writes it out as text and renders it as three-lead samples.
 * ScheduleBuilder walks a clock from beat to beat, and the later stages read the finished beats
 * and episodes. Renderer adds a cached sum of Gaussian bumps for each beat, then fibrillation
 * waves and artefacts, and last the baseline and noise. The wave bounds in the text come from the
 * same bumps and the same R-R rounding, so text and signal describe the same shapes. Renderer
 * keeps its position and drift between calls and moves only forward.
 */
#include "tools/ecgsynth/synth_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>
#include <utility>

namespace ecgsynth {

namespace {

constexpr double kAdcPerMv = 200.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Extent of one beat's waveform around its R peak, in frames.
constexpr int kShapeBefore = 120;  // 300 ms (P wave)
constexpr int kShapeAfter = 240;   // 600 ms (T wave at long R-R)
constexpr int kShapeLength = kShapeBefore + kShapeAfter;

SampleIndex Frames(double seconds) { return static_cast<SampleIndex>(std::llround(seconds * kSampleRate)); }

// Draws the rhythm beat by beat: sinus rhythm with slow rate changes and
// respiratory arrhythmia, and now and then an event.
class ScheduleBuilder {
 public:
  // The 32-bit seed is widened to 64 bits before the multiplication, which wraps. The order of the
  // random draws is part of the result: adding or moving one changes the record that a seed gives.
  explicit ScheduleBuilder(const Options& o)
      : m_o(o), m_rng(o.seed * 0x9E3779B97F4A7C15ull + 17) {
    // A negative length counts as 0 frames, and Build() then draws no beats.
    m_s.frames = Frames(std::max(0.0, o.minutes) * 60.0);
  }

  // Good for one call, since the schedule is moved out at the end. m_t is the time in seconds of
  // the latest beat.
  Schedule Build() {
    const double total = static_cast<double>(m_s.frames) / kSampleRate;
    m_t = 0.6 + Uniform(0.0, 0.3);
    double lastEvent = 0.0;
    if (m_o.rhythmEpisodes && total >= 600.0) {
      m_s.sleepStart = Frames(total * 0.55);
      m_s.sleepLength = Frames(total * 0.3);
      AddEpisode(EpisodeKind::SLEEP, m_s.sleepStart, m_s.sleepStart + m_s.sleepLength);
    }
    double nextRhythmEpisode = 60.0 + Uniform(0.0, 60.0);
    while (m_t < total - 1.5) {
      // The 200 s left at the end make room for the longest kind, 150 s, and the 30 sinus beats
      // around it, about 26 s at 70 a minute.
      if (m_o.rhythmEpisodes && m_t > nextRhythmEpisode && m_t < total - 200.0) {
        RhythmEpisode();
        lastEvent = m_t;
        nextRhythmEpisode = m_t + Uniform(150.0, 300.0);
        continue;
      }
      const double rr = SinusRR();
      const bool room = m_t - lastEvent > 8.0 && m_t > 12.0 && m_t < total - 20.0;
      // The chance is taken per beat, so it grows with the R-R: at 1 event a minute and 0.75 s it
      // is 1 * 0.75 / 60 * 2 = 0.025. Without room no number is drawn.
      if (m_o.events && room && Uniform(0.0, 1.0) < m_o.eventsPerMinute * rr / 60.0 * 2.0) {
        Event(rr);
        lastEvent = m_t;
      } else {
        Beat(rr, kClassNormal);
      }
    }
    // The last beat drawn may lie past the end.
    while (!m_s.beats.empty() && m_s.beats.back().pos >= m_s.frames - Frames(0.7)) m_s.beats.pop_back();
    PlaceNoiseBursts(total);
    // Noise bursts are appended last, so the list has to be sorted here: Render() stops at the
    // first episode that starts past its piece. Equal starts keep the order in which they were
    // added.
    std::stable_sort(m_s.episodes.begin(), m_s.episodes.end(),
                     [](const Episode& a, const Episode& b) { return a.start < b.start; });
    return std::move(m_s);
  }

 private:
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(m_rng); }
  int UniformInt(int a, int b) { return std::uniform_int_distribution<int>(a, b)(m_rng); }

  // The rate swings by 12 over 90 minutes and by 8 over a day, plus a random walk held within 10.
  // At time 0 it is 70 + 8 * sin(1.3) = 77.7 a minute, an R-R of 0.77 s before breathing and
  // jitter.
  double SinusRR() {
    const double hr = 70.0 + 12.0 * std::sin(kTwoPi * m_t / 5400.0) +
                      8.0 * std::sin(kTwoPi * m_t / 86400.0 + 1.3) + m_hrWalk;
    m_hrWalk = std::clamp(m_hrWalk + Uniform(-0.4, 0.4), -10.0, 10.0);
    double rr = 60.0 / std::clamp(hr, 45.0, 120.0);
    // The stretch comes after the clamp, so in sleep the slowest basic rate is 45 / 1.2 = 37.5 a
    // minute.
    if (m_s.sleepLength > 0 && Now() >= m_s.sleepStart && Now() < m_s.sleepStart + m_s.sleepLength) rr *= 1.2;
    rr *= 1.0 + 0.03 * std::sin(kTwoPi * m_t / 4.0);
    rr += Uniform(-0.015, 0.015);
    return rr;
  }

  // `rr` is the interval before the new beat. The clock stays in unrounded seconds and only the
  // stored position is rounded, so rounding errors don't add up over a long record.
  void Beat(double rr, int cls, bool af = false, float st = 0.0f) {
    m_t += rr;
    m_s.beats.push_back({Frames(m_t), cls, af, st});
  }

  // One of the rate or S-T episodes, in turn, with sinus rhythm around it.
  void RhythmEpisode() {
    const double rr = SinusRR();
    for (int i = 0; i < 15; ++i) Beat(rr, kClassNormal);  // a settled rate before it
    const SampleIndex start = Now();
    // The kinds are taken in table order and start again after the fifth. The default case below
    // treats whatever has no case of its own as an S-T episode, so a new kind in the table needs
    // its own case.
    const EpisodeKind kind = kRhythmKinds[m_nextRhythmKind++ % std::size(kRhythmKinds)];
    switch (kind) {
      case EpisodeKind::TACHY: {  // 115-135 a minute for 40-70 s
        const double cycle = 60.0 / Uniform(115.0, 135.0);
        const double end = m_t + Uniform(40.0, 70.0);
        while (m_t < end) Beat(cycle * (1.0 + Uniform(-0.02, 0.02)), kClassNormal);
        break;
      }
      case EpisodeKind::BRADY: {  // 40-46 a minute for 40-70 s
        const double cycle = 60.0 / Uniform(40.0, 46.0);
        const double end = m_t + Uniform(40.0, 70.0);
        while (m_t < end) Beat(cycle * (1.0 + Uniform(-0.02, 0.02)), kClassNormal);
        break;
      }
      case EpisodeKind::RIGID: {  // R-R fixed to the frame for 90-150 s
        // Rounding the cycle to whole frames keeps the gaps equal: 0.8012 s is 320.48 frames,
        // which would give a mix of 320 and 321, while the rounded cycle gives 320.
        const double cycle = static_cast<double>(Frames(Uniform(0.7, 0.9))) / kSampleRate;
        const double end = m_t + Uniform(90.0, 150.0);
        while (m_t < end) Beat(cycle, kClassNormal);
        break;
      }
      default: {  // S-T depression or elevation for 60-120 s
        const float st = kind == EpisodeKind::STDOWN ? -0.2f : 0.35f;
        const double end = m_t + Uniform(60.0, 120.0);
        while (m_t < end) Beat(SinusRR(), kClassNormal, false, st);
        break;
      }
    }
    AddEpisode(kind, start, Now());
    for (int i = 0; i < 15; ++i) Beat(SinusRR(), kClassNormal);
  }
  static constexpr EpisodeKind kRhythmKinds[] = {EpisodeKind::TACHY, EpisodeKind::STDOWN, EpisodeKind::BRADY,
                                                 EpisodeKind::RIGID, EpisodeKind::STUP};
  SampleIndex Now() const { return Frames(m_t); }
  // `end` is exclusive, and the length is at least 1 frame. Callers that want the last beat's own
  // frame inside pass Now() + 1.
  void AddEpisode(EpisodeKind kind, SampleIndex start, SampleIndex end) {
    m_s.episodes.push_back({kind, start, std::max<SampleIndex>(1, end - start), 0, 0.0});
  }

  // The limits are cumulative, so a branch's share is the difference to the limit before it: 0.47
  // - 0.22 gives single ventricular beats 25 %. An event adds all its beats at once and leaves m_t
  // at the last of them.
  void Event(double rr) {
    const double pick = Uniform(0.0, 1.0);
    if (pick < 0.22) {  // single supraventricular premature beat
      Beat(rr, kClassNormal);
      Beat(rr * Uniform(0.6, 0.7), kClassSupra);
      Beat(rr, kClassNormal);
    } else if (pick < 0.47) {  // single ventricular premature beat, compensatory pause
      Beat(rr, kClassNormal);
      // The early beat and the pause add up to two sinus intervals, so the next normal beat falls
      // where it would have been: with rr 0.8 and a factor of 0.6 they are 0.48 s and 1.12 s.
      const double c = std::max(0.36, rr * Uniform(0.55, 0.65));
      Beat(c, kClassVentricular);
      Beat(2.0 * rr - c, kClassNormal);
    } else if (pick < 0.55) {  // couplet
      Beat(rr, kClassNormal);
      const int cls = Uniform(0.0, 1.0) < 0.7 ? kClassVentricular : kClassSupra;
      Beat(std::max(0.36, rr * 0.6), cls);
      const SampleIndex first = Now();
      Beat(Uniform(0.38, 0.45), cls);
      AddEpisode(EpisodeKind::COUPLET, first, Now() + 1);
      Beat(rr * 1.3, kClassNormal);
    } else if (pick < 0.61) {  // run of 3 to 7 premature beats
      Beat(rr, kClassNormal);
      const int cls = Uniform(0.0, 1.0) < 0.6 ? kClassVentricular : kClassSupra;
      const int n = UniformInt(3, 7);
      // The first premature beat is coupled to the sinus beat before it; the other n - 1 follow at
      // this cycle, 143 to 167 a minute.
      const double cycle = Uniform(0.36, 0.42);
      Beat(std::max(0.36, rr * 0.6), cls);
      const SampleIndex first = Now();
      for (int i = 1; i < n; ++i) Beat(cycle, cls);
      AddEpisode(EpisodeKind::RUN, first, Now() + 1);
      Beat(rr * 1.3, kClassNormal);
    } else if (pick < 0.69) {  // ventricular bigeminy
      const int cycles = UniformInt(6, 15);
      Beat(rr, kClassNormal);
      SampleIndex first = 0;
      // One cycle is a ventricular and a normal beat and lasts 2 * rr. The episode runs from the
      // first to the last ventricular beat, so `last` is taken before the closing normal beat
      // moves the clock.
      for (int i = 0; i < cycles; ++i) {
        const double c = std::max(0.36, rr * 0.6);
        Beat(c, kClassVentricular);
        if (i == 0) first = Now();
        const SampleIndex last = Now();
        Beat(2.0 * rr - c, kClassNormal);
        if (i == cycles - 1) AddEpisode(EpisodeKind::BIGEMINY, first, last + 1);
      }
    } else if (pick < 0.75) {  // ventricular trigeminy
      const int cycles = UniformInt(5, 10);
      Beat(rr, kClassNormal);
      SampleIndex first = 0;
      // Each cycle is normal, ventricular, normal and lasts 3 * rr, which leaves two normal beats
      // between neighbouring ventricular ones.
      for (int i = 0; i < cycles; ++i) {
        Beat(rr, kClassNormal);
        const double c = std::max(0.36, rr * 0.6);
        Beat(c, kClassVentricular);
        if (i == 0) first = Now();
        const SampleIndex last = Now();
        Beat(2.0 * rr - c, kClassNormal);
        if (i == cycles - 1) AddEpisode(EpisodeKind::TRIGEMINY, first, last + 1);
      }
    } else if (pick < 0.85) {  // sinus pause
      Beat(rr, kClassNormal);
      const SampleIndex start = Now();
      Beat(Uniform(1.8, 3.6), kClassNormal);
      AddEpisode(EpisodeKind::PAUSE, start, Now());
    } else if (pick < 0.90) {  // atrial fibrillation stretch
      const double length = Uniform(60.0, 240.0);
      const double mean = Uniform(0.55, 0.75);
      Beat(rr, kClassNormal);
      // The fibrillation waves begin 0.1 s after the last sinus beat, clear of its complex, and
      // run 0.2 s past the last irregular one.
      const SampleIndex start = Now() + Frames(0.1);
      const double end = m_t + length;
      while (m_t < end) Beat(std::max(0.33, mean * Uniform(0.62, 1.38)), kClassNormal, true);
      AddEpisode(EpisodeKind::AF, start, Now() + Frames(0.2));
      Beat(rr * 1.2, kClassNormal);
    } else {  // sinus rhythm with a short acceleration
      // The rate rises by a quarter, as from 75 to about 94 a minute. No episode is recorded for
      // it.
      for (int i = 0; i < 10; ++i) Beat(rr * 0.8, kClassNormal);
    }
  }

  void PlaceNoiseBursts(double total) {
    if (!m_o.events || m_o.noiseBurstsPerHour <= 0.0) return;
    // Gaps are exponential with the rate per second: 6 bursts an hour give a mean of 600 s. The
    // distribution needs a positive rate, hence the return above.
    std::exponential_distribution<double> gap(m_o.noiseBurstsPerHour / 3600.0);
    double t = 20.0 + gap(m_rng);
    while (t < total - 20.0) {
      const double length = Uniform(2.0, 8.0);
      Episode e;
      e.kind = EpisodeKind::NOISE;
      e.start = Frames(t);
      e.length = Frames(length);
      // From 1 to 7, so at least one lead is hit.
      e.leads = UniformInt(1, 7);
      e.level = Uniform(40.0, 140.0);
      m_s.episodes.push_back(e);
      t += length + 10.0 + gap(m_rng);
    }
  }

  Options m_o;
  std::mt19937_64 m_rng;
  Schedule m_s;
  double m_t = 0.0;
  double m_hrWalk = 0.0;
  std::size_t m_nextRhythmKind = 0;
};

// One Gaussian: at time t it adds amp * exp(-0.5 * ((t - centre) / sigma)^2).
struct Bump {
  double amp;    // mV
  double centre; // s from the R peak
  double sigma;  // s
};

// Per-lead scale of the complex (a ventricular focus changes the axis).
constexpr double kNormalLead[kLeads] = {1.0, 0.75, 0.55};
constexpr double kVentricularLead[kLeads] = {1.0, -0.85, 0.65};

// A small, fast generator for the per-sample noise (xorshift64*).
struct FastRng {
  // Must not start at 0, since the shifts would keep it there and every output would be 0.
  std::uint64_t s;
  std::uint64_t Next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 0x2545F4914F6CDD1Dull;
  }
  // Roughly normal (sum of four uniforms), unit variance.
  double Gauss() {
    const std::uint64_t r = Next();
    const double sum = static_cast<double>(r & 0xFFFF) + static_cast<double>((r >> 16) & 0xFFFF) +
                       static_cast<double>((r >> 32) & 0xFFFF) + static_cast<double>(r >> 48);
    return (sum / 65535.0 - 2.0) * 1.7320508;
  }
};

}  // namespace

std::string_view EpisodeName(EpisodeKind kind) {
  switch (kind) {
    case EpisodeKind::AF: return "AF";
    case EpisodeKind::PAUSE: return "PAUSE";
    case EpisodeKind::COUPLET: return "COUPLET";
    case EpisodeKind::RUN: return "RUN";
    case EpisodeKind::BIGEMINY: return "BIGEMINY";
    case EpisodeKind::TRIGEMINY: return "TRIGEMINY";
    case EpisodeKind::NOISE: return "NOISE";
    case EpisodeKind::TACHY: return "TACHY";
    case EpisodeKind::BRADY: return "BRADY";
    case EpisodeKind::RIGID: return "RIGID";
    case EpisodeKind::STDOWN: return "STDOWN";
    case EpisodeKind::STUP: return "STUP";
    case EpisodeKind::SLEEP: return "SLEEP";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

Schedule MakeSchedule(const Options& options) { return ScheduleBuilder(options).Build(); }

std::string FormatTruth(const Schedule& schedule) {
  std::string out;
  out.reserve(schedule.beats.size() * 12 + schedule.episodes.size() * 32);
  for (const TruthBeat& b : schedule.beats) {
    out += std::to_string(b.pos);
    out += ' ';
    out += std::to_string(b.cls);
    out += '\n';
  }
  for (std::size_t i = 0; i < schedule.beats.size(); ++i) {
    const TruthBeat& b = schedule.beats[i];
    const WaveBounds w = BeatWaves(schedule.beats, i);
    // The marker is tested before the position is added, or a missing P wave would come out as a
    // frame number. For a beat at 1000, offset -84 prints 916.
    const auto frame = [&](int offset) {
      return offset == WaveBounds::kNoWave ? std::string("-") : std::to_string(b.pos + offset);
    };
    out += "wave " + std::to_string(b.pos) + ' ' + frame(w.pOn) + ' ' + frame(w.pOff) + ' ' + frame(w.qrsOn) +
           ' ' + frame(w.qrsOff) + ' ' + frame(w.tEnd) + '\n';
  }
  for (const Episode& e : schedule.episodes) {
    out += "episode ";
    out += EpisodeName(e.kind);
    out += ' ';
    out += std::to_string(e.start);
    out += ' ';
    out += std::to_string(e.length);
    out += '\n';
  }
  return out;
}

// One sampled waveform (all leads) for a class, P wave presence and R-R.
struct Renderer::Shape {
  float v[kLeads][kShapeLength];
};

namespace {

using ShapeKey = int;  // class * 1000 + af * 500 + R-R bucket

// The bumps of one beat in drawing order: the P wave (when there is one),
// the complex, and last the T wave.
struct BeatBumps {
  // Later code goes by index: the last bump is taken as the T wave, and the first as the P wave
  // when hasP is set.
  std::vector<Bump> bumps;
  bool hasP = false;
  const double* lead = kNormalLead;
};

BeatBumps MakeBumps(int cls, bool af, double rr) {
  BeatBumps b;
  // Q-T follows the R-R as in the heart (about 410 ms x sqrt(R-R in s)),
  // and P-Q shortens a little at fast rates, so that the T wave ends
  // before the next P wave up to about 140 beats a minute.
  const double r = std::clamp(rr, 0.35, 2.5);
  // An R-R of 1 s puts the T peak at 0.41 - 0.125 = 0.285 s. The clamp keeps it between about
  // 0.118 s and 0.523 s.
  const double tPeak = 0.41 * std::sqrt(r) - 0.125;
  // The P wave lies 170 ms before the R peak from an R-R of 0.8 s up, and moves to 149 ms at 0.45
  // s and below.
  const double pCentre = -0.17 + 0.06 * (0.8 - std::clamp(rr, 0.45, 0.8));
  if (cls == kClassVentricular) {
    b.lead = kVentricularLead;
    b.bumps = {{1.35, 0.0, 0.021}, {-0.45, 0.055, 0.02}, {-0.45, tPeak + 0.03, 0.06}};
  } else {
    if (!af) {
      b.hasP = true;
      // A supraventricular beat gets an inverted P wave 40 ms closer to the complex.
      if (cls == kClassSupra)
        b.bumps.push_back({-0.09, pCentre + 0.04, 0.02});
      else
        b.bumps.push_back({0.12, pCentre, 0.022});
    }
    b.bumps.insert(b.bumps.end(), {{-0.08, -0.028, 0.007}, {1.3, 0.0, 0.0095}, {-0.25, 0.024, 0.008},
                                   {0.3, tPeak, 0.045}});
  }
  return b;
}

// R-R before a beat (s) as the shapes are drawn: in steps of 25 ms.
int RRBucket(double rr) { return std::clamp(static_cast<int>(rr * 40.0), 0, 120); }

// The leads lie one after another, kShapeLength values each, in ADC units; index kShapeBefore is
// the R peak.
std::unique_ptr<float[]> MakeShape(int cls, bool af, double rr) {
  const BeatBumps beat = MakeBumps(cls, af, rr);
  const std::vector<Bump>& bumps = beat.bumps;
  const double* lead = beat.lead;
  auto shape = std::make_unique<float[]>(kLeads * kShapeLength);
  for (int l = 0; l < kLeads; ++l) {
    for (int j = 0; j < kShapeLength; ++j) {
      const double t = static_cast<double>(j - kShapeBefore) / kSampleRate;
      double v = 0.0;
      for (std::size_t b = 0; b < bumps.size(); ++b) {
        // The T wave keeps its sign in every lead; the complex follows the axis.
        const double scale = (b + 1 == bumps.size()) ? std::abs(lead[l]) : lead[l];
        const double x = (t - bumps[b].centre) / bumps[b].sigma;
        v += scale * bumps[b].amp * std::exp(-0.5 * x * x);
      }
      shape[l * kShapeLength + j] = static_cast<float>(v * kAdcPerMv);
    }
  }
  return shape;
}

// First and last frame (from the R peak) where the sum of bumps [first,
// last) on lead 1 reaches the visibility threshold.
std::pair<int, int> WaveExtent(const BeatBumps& beat, std::size_t first, std::size_t last) {
  constexpr double kVisibleMv = 0.02;
  // Both stay 0 when nothing reaches the threshold. The scan runs over the whole window, so the
  // zero crossings inside a complex don't end it.
  int on = 0, off = 0;
  bool seen = false;
  for (int j = -kShapeBefore; j < kShapeAfter; ++j) {
    const double t = static_cast<double>(j) / kSampleRate;
    double v = 0.0;
    for (std::size_t b = first; b < last; ++b) {
      const double x = (t - beat.bumps[b].centre) / beat.bumps[b].sigma;
      v += beat.bumps[b].amp * std::exp(-0.5 * x * x);
    }
    if (std::abs(v * std::abs(beat.lead[0])) >= kVisibleMv) {
      if (!seen) on = j;
      off = j;
      seen = true;
    }
  }
  return {on, off};
}

WaveBounds MakeWaves(int cls, bool af, double rr) {
  const BeatBumps beat = MakeBumps(cls, af, rr);
  WaveBounds w;
  const std::size_t n = beat.bumps.size();
  // A normal beat has five bumps: P is 0, the complex 1 to 3, T is 4. Without a P wave the complex
  // starts at 0, and pOn and pOff keep kNoWave. At an R-R of 0.8 s the P wave spans frames -84 to
  // -52.
  std::size_t qrsFirst = 0;
  if (beat.hasP) {
    std::tie(w.pOn, w.pOff) = WaveExtent(beat, 0, 1);
    qrsFirst = 1;
  }
  std::tie(w.qrsOn, w.qrsOff) = WaveExtent(beat, qrsFirst, n - 1);
  w.tEnd = WaveExtent(beat, n - 1, n).second;
  return w;
}

class ShapeCache {
 public:
  // The cache owns the returned array. It stays valid as the map grows, because map nodes don't
  // move and nothing is erased.
  const float* Get(int cls, bool af, double rr) {
    const int bucket = RRBucket(rr);
    // The bucket is at most 120, so it can't run into the 500 of the fibrillation flag: class 1
    // with fibrillation at 0.61 s gives 1000 + 500 + 24 = 1524.
    const ShapeKey key = cls * 1000 + (af ? 500 : 0) + bucket;
    auto it = m_shapes.find(key);
    // Drawn for the bucket's lower edge, not for `rr` itself, so the shape doesn't depend on which
    // beat asked first.
    if (it == m_shapes.end()) it = m_shapes.emplace(key, MakeShape(cls, af, bucket / 40.0)).first;
    return it->second.get();
  }

 private:
  std::map<ShapeKey, std::unique_ptr<float[]>> m_shapes;
};

ShapeCache& Shapes() {
  // One cache per thread needs no lock, but its arrays go away with the thread.
  thread_local ShapeCache cache;
  return cache;
}

// R-R before beat `index` as the renderer takes it, s.
double RRBefore(const std::vector<TruthBeat>& beats, std::size_t index) {
  // The first beat has no predecessor and is drawn as if 0.8 s had passed.
  return index > 0 ? static_cast<double>(beats[index].pos - beats[index - 1].pos) / kSampleRate : 0.8;
}

}  // namespace

WaveBounds BeatWaves(const std::vector<TruthBeat>& beats, std::size_t index) {
  thread_local std::map<ShapeKey, WaveBounds> cache;
  const TruthBeat& beat = beats[index];
  // Bucket and key must be formed as in ShapeCache::Get(), or the bounds would belong to another
  // shape than the drawn one. `index` must be in range.
  const int bucket = RRBucket(RRBefore(beats, index));
  const ShapeKey key = beat.cls * 1000 + (beat.af ? 500 : 0) + bucket;
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, MakeWaves(beat.cls, beat.af, bucket / 40.0)).first;
  return it->second;
}

// The schedule is held by reference and must outlive the renderer; the options are copied.
Renderer::Renderer(const Schedule& schedule, const Options& options)
    : m_schedule(schedule), m_options(options), m_rng(options.seed * 7919ull + 3) {}

void Renderer::AddBeat(const TruthBeat& beat, double rrBefore, SampleIndex begin, SampleIndex end,
                       std::vector<double>& acc) {
  const float* shape = Shapes().Get(beat.cls, beat.af, rrBefore);
  // Respiration modulates the amplitude a little.
  const double t = static_cast<double>(beat.pos) / kSampleRate;
  // Taken at the R peak, so one factor holds for the whole beat, even when two pieces share it.
  const double scale = 1.0 + 0.06 * std::sin(kTwoPi * t / 4.0);
  // Only the part inside [begin, end) is added. A beat at 1000 covers frames 880 to 1239; a piece
  // ending at 1000 draws the first 120, and the next piece draws the rest.
  const SampleIndex first = std::max(begin, beat.pos - kShapeBefore);
  const SampleIndex last = std::min(end, beat.pos + kShapeAfter);
  for (SampleIndex p = first; p < last; ++p) {
    const int j = static_cast<int>(p - beat.pos + kShapeBefore);
    double* out = &acc[static_cast<std::size_t>(p - begin) * kLeads];
    for (int l = 0; l < kLeads; ++l) out[l] += scale * shape[l * kShapeLength + j];
  }
  if (beat.st == 0.0f) return;
  // An S-T shift: from the J point (rising over 15 ms) to the T peak,
  // back to the baseline over the T wave's downslope, alike on every lead.
  const double tPeak = MakeBumps(beat.cls, beat.af, rrBefore).bumps.back().centre;
  const double rise = 0.035, full = rise + 0.015, fallEnd = tPeak + 0.09;
  for (SampleIndex p = first; p < last; ++p) {
    const double dt = static_cast<double>(p - beat.pos) / kSampleRate;
    // Weight of the shift. An elevation of 0.35 mV adds 70 units at 50 ms and 35 at the T peak,
    // then fades out over 90 ms. The earliest T peak, 118 ms, lies after `full`, so the divisor
    // stays positive.
    double w = 0.0;
    if (dt > rise && dt < full)
      w = (dt - rise) / (full - rise);
    else if (dt >= full && dt <= tPeak)
      // An elevation is coved: it falls to half by the T peak, so that the
      // rising T wave leaves the segment level.
      w = beat.st > 0.0f ? 1.0 - 0.5 * (dt - full) / (tPeak - full) : 1.0;
    else if (dt > tPeak && dt < fallEnd)
      w = (beat.st > 0.0f ? 0.5 : 1.0) * (fallEnd - dt) / (fallEnd - tPeak);
    if (w == 0.0) continue;
    double* out = &acc[static_cast<std::size_t>(p - begin) * kLeads];
    for (int l = 0; l < kLeads; ++l) out[l] += w * beat.st * kAdcPerMv;
  }
}

// Each call continues where the last one ended. Everything is summed in m_acc as doubles and
// rounded once at the end.
void Renderer::Render(std::span<std::int16_t> frames) {
  const SampleIndex count = static_cast<SampleIndex>(frames.size() / kLeads);
  const SampleIndex begin = m_pos;
  const SampleIndex end = begin + count;
  m_acc.assign(static_cast<std::size_t>(count) * kLeads, 0.0);

  const auto& beats = m_schedule.beats;
  while (m_firstBeat < beats.size() && beats[m_firstBeat].pos + kShapeAfter <= begin) ++m_firstBeat;
  // The list is in position order, so the first beat whose shape starts at or past `end` ends the
  // loop. m_firstBeat stays on beats that reach into the next piece, which draws their remainder.
  for (std::size_t b = m_firstBeat; b < beats.size() && beats[b].pos - kShapeBefore < end; ++b) {
    AddBeat(beats[b], RRBefore(beats, b), begin, end, m_acc);
  }

  // Episodes that shape the signal itself: fibrillation waves and artefacts.
  const auto& episodes = m_schedule.episodes;
  // A long episode such as SLEEP holds this index back. Later episodes that are already over then
  // give first >= last below, and their loops don't run.
  while (m_nextEpisode < episodes.size() &&
         episodes[m_nextEpisode].start + episodes[m_nextEpisode].length <= begin)
    ++m_nextEpisode;
  // The added 1 keeps the state from being 0 for seed 0 at frame 0.
  FastRng fast{m_options.seed * 0x100000001B3ull + static_cast<std::uint64_t>(begin) * 2654435761ull + 1};
  for (std::size_t e = m_nextEpisode; e < episodes.size() && episodes[e].start < end; ++e) {
    const Episode& ep = episodes[e];
    const SampleIndex first = std::max(begin, ep.start);
    const SampleIndex last = std::min(end, ep.start + ep.length);
    if (ep.kind == EpisodeKind::AF) {
      for (SampleIndex p = first; p < last; ++p) {
        const double t = static_cast<double>(p) / kSampleRate;
        // A 10-unit wave whose frequency sways between 5.1 and 6.3 Hz. It depends on the absolute
        // frame alone, so it runs on without a jump between pieces.
        const double f = 0.05 * kAdcPerMv * std::sin(kTwoPi * 5.7 * t + 2.0 * std::sin(kTwoPi * 0.3 * t));
        double* out = &m_acc[static_cast<std::size_t>(p - begin) * kLeads];
        out[0] += f;
        out[1] += 0.6 * f;
        out[2] += 0.4 * f;
      }
    } else if (ep.kind == EpisodeKind::NOISE) {
      // Muscle noise (white noise through a one-pole low-pass) and electrode pops.
      double state[kLeads] = {0, 0, 0};
      for (SampleIndex p = first; p < last; ++p) {
        double* out = &m_acc[static_cast<std::size_t>(p - begin) * kLeads];
        for (int l = 0; l < kLeads; ++l) {
          if (!(ep.leads & (1 << l))) continue;
          // The filter settles at an rms of about 0.84 * level: level 100 gives some 84 units, or
          // 0.42 mV.
          state[l] = 0.7 * state[l] + 0.3 * fast.Gauss() * ep.level * 2.0;
          out[l] += state[l];
          // Ten zero bits come up once in 1024 draws, about every 2.6 s on a lead; at level 100
          // the pop is 800 units, or 4 mV.
          if ((fast.Next() & 0x3FF) == 0) out[l] += ep.level * 8.0;
        }
      }
    }
  }

  // Baseline wander, drift, mains hum and white noise on every lead.
  FastRng noise{m_rng()};
  const double wander = m_options.wanderMv * kAdcPerMv;
  for (SampleIndex p = begin; p < end; ++p) {
    const double t = static_cast<double>(p) / kSampleRate;
    const double resp = std::sin(kTwoPi * 0.22 * t);
    const double slow = std::sin(kTwoPi * 0.037 * t + 0.7);
    const double hum = std::sin(kTwoPi * 50.0 * t);
    double* out = &m_acc[static_cast<std::size_t>(p - begin) * kLeads];
    std::int16_t* dst = &frames[static_cast<std::size_t>(p - begin) * kLeads];
    for (int l = 0; l < kLeads; ++l) {
      // The drift takes a step every 64 frames (0.16 s) and stays within 60 units, 0.3 mV. m_walk
      // outlives the call, so the baseline doesn't jump at a piece boundary.
      if ((p & 63) == 0) m_walk[l] = std::clamp(m_walk[l] + noise.Gauss() * 0.8, -60.0, 60.0);
      const double v = out[l] + wander * (0.6 * resp * (1.0 - 0.3 * l) + 0.4 * slow) + m_walk[l] +
                       1.2 * hum + m_options.noiseRms * noise.Gauss();
      // Clamped before the narrowing, so that strong artefacts saturate instead of wrapping round.
      dst[l] = static_cast<std::int16_t>(std::clamp(std::lround(v), -32768l, 32767l));
    }
  }
  m_pos = end;
}

std::vector<std::int16_t> RenderAll(const Schedule& schedule, const Options& options, SampleIndex pieceFrames) {
  std::vector<std::int16_t> frames(static_cast<std::size_t>(schedule.frames) * kLeads);
  Renderer r(schedule, options);
  // A piece size below 1 counts as 1. Chunks are whole frames, and the last may be shorter: 60000
  // frames in pieces of 24000 give 24000, 24000 and 12000.
  const std::size_t chunk = std::size_t(std::max<SampleIndex>(pieceFrames, 1)) * kLeads;
  for (std::size_t off = 0; off < frames.size(); off += chunk)
    r.Render(std::span<std::int16_t>(frames).subspan(off, std::min(chunk, frames.size() - off)));
  return frames;
}

}  // namespace ecgsynth
