#pragma once
// Synthetic three-lead ambulatory ECG at 400 frames a second.
//
// A record is made in two steps. MakeSchedule() draws the rhythm: every beat
// with its position and class (normal, supraventricular premature,
// ventricular), and the episodes laid into it (atrial fibrillation,
// pauses, couplets, runs, bigeminy, trigeminy, artefact bursts). A Renderer
// then turns the schedule into int16 samples chunk by chunk, so a 48-hour
// record never has to sit in memory at once. Both steps are deterministic
// for a given seed.
//
// Waveforms are sums of Gaussian bumps (P, Q, R, S, T) per lead; narrow
// complexes last about 50 ms, ventricular ones about 130 ms with a
// discordant T wave. Baseline wander, white noise and mains hum are added
// to every lead, so no lead is ever exactly flat.

#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/core/units.h"

namespace ecgsynth {

constexpr int kLeads = 3;

// Class codes of the beat records.
constexpr int kClassNormal = 1;
constexpr int kClassSupra = 3;
constexpr int kClassVentricular = 4;

enum class EpisodeKind {
  AF, PAUSE, COUPLET, RUN, BIGEMINY, TRIGEMINY, NOISE,
  TACHY, BRADY, RIGID, STDOWN, STUP, SLEEP  // with Options::rhythmEpisodes
};
std::string_view EpisodeName(EpisodeKind kind);

struct TruthBeat {
  SampleIndex pos = 0;  // frame of the R peak (centre of the complex)
  int cls = kClassNormal;
  bool af = false;      // no P wave, fibrillation waves around it
  float st = 0.0f;      // shift of the S-T segment, mV (all leads alike)
};

// Boundaries of the waves of one drawn beat, frames from its R peak: the
// first and last frame where the wave's own deflection on lead 1 (the
// largest lead) reaches 20 microvolts. pOn and pOff are kNoWave for a beat
// without a P wave.
struct WaveBounds {
  static constexpr int kNoWave = -100000;
  int pOn = kNoWave, pOff = kNoWave;
  int qrsOn = 0, qrsOff = 0;
  int tEnd = 0;
};
// The boundaries of beat `index` of the schedule as the renderer draws it.
WaveBounds BeatWaves(const std::vector<TruthBeat>& beats, std::size_t index);

struct Episode {
  EpisodeKind kind = EpisodeKind::AF;
  SampleIndex start = 0;
  SampleIndex length = 0;
  int leads = 0;        // NOISE: bit mask of the leads hit (1, 2, 4)
  double level = 0.0;   // NOISE: artefact amplitude, ADC units
};

struct Options {
  double minutes = 10.0;
  std::uint32_t seed = 1;
  double noiseRms = 2.5;        // white noise, ADC units (200 per mV)
  double wanderMv = 0.25;       // baseline wander amplitude
  bool events = true;           // false: sinus rhythm only
  double eventsPerMinute = 1.0; // mean rate of ectopy, pause and AF events
  double noiseBurstsPerHour = 6.0;
  // Rate episodes (tachycardia, bradycardia, rigid rhythm), S-T depression
  // and elevation episodes, and a sleep period with a slower rate.
  bool rhythmEpisodes = false;
};

struct Schedule {
  SampleIndex frames = 0;
  std::vector<TruthBeat> beats;     // in position order
  std::vector<Episode> episodes;    // in start order
  // The sleep period (Options::rhythmEpisodes), frames; length 0 for none.
  SampleIndex sleepStart = 0, sleepLength = 0;
};

Schedule MakeSchedule(const Options& options);

// Writes the truth file: one line per beat "pos class", one line per beat
// "wave pos pOn pOff qrsOn qrsOff tEnd" (absolute frames, "-" for a missing
// P wave), then one line per episode "episode KIND start length".
std::string FormatTruth(const Schedule& schedule);

// The renderer's noise depends on where its pieces begin. The record and
// the monitor-file writers render a schedule in pieces of this many frames,
// so that both give the same samples (RenderAll does when asked to).
inline constexpr SampleIndex kRecordPieceFrames = 400 * 600;

class Renderer {
 public:
  Renderer(const Schedule& schedule, const Options& options);
  // Renders the next frames.size()/3 frames (interleaved lead 1, 2, 3).
  void Render(std::span<std::int16_t> frames);
  SampleIndex Position() const { return m_pos; }

 private:
  struct Shape;
  void AddBeat(const TruthBeat& beat, double rrBefore, SampleIndex begin, SampleIndex end,
               std::vector<double>& acc);

  const Schedule& m_schedule;
  Options m_options;
  SampleIndex m_pos = 0;
  std::size_t m_firstBeat = 0;  // first beat that can still reach m_pos
  std::size_t m_nextEpisode = 0;
  std::mt19937_64 m_rng;
  std::normal_distribution<double> m_gauss{0.0, 1.0};
  std::vector<double> m_acc;
  double m_walk[kLeads] = {0, 0, 0};  // slow random drift of the baseline
};

// The whole record in memory (short records: tests and benchmarks),
// rendered in pieces of `pieceFrames`.
std::vector<std::int16_t> RenderAll(const Schedule& schedule, const Options& options,
                                    SampleIndex pieceFrames = 400 * 60);

}  // namespace ecgsynth
