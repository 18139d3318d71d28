#pragma once
// CAFibDetector: decides beat by beat whether the last 16 R-R intervals of
// usable beats look like atrial fibrillation, and turns runs of positive
// decisions into marks of type 12.
//
// A window of R-R values is repaired for one outlier, reduced to 12
// features (afib_features.h) and fed to a 12-12-1 logistic network trained
// by tools/afib-train on real beat series with the experts' rhythm episodes
// (records of an AF database), with generated rhythms that they hold too
// little of (frequent premature beats, bigeminy, atrial flutter with fixed
// and variable conduction, strong sinus arrhythmia, fast fibrillation).
// Consecutive positive windows open an episode at the window's oldest
// beat; an episode is dropped when it is shorter than 16 s at its first
// negative window, and closed 28 s after its end candidate when it lasted
// longer than the minimum episode length.
//
// The calculation thread owns one per run (through the per-beat analysers).

#include <cstdint>

#include "workstation/analysis/afib_features.h"
#include "workstation/core/records.h"

class CAFibDetector {
 public:
  CAFibDetector();

  // Loads the trained network.
  void InitWeights();
  void InitWeights(const AFibWeights& weights) { m_weights = weights; }
  // Clears the state (window, ring, decision, episode).
  void Reset();
  // Only a window of 16 is supported; the call is kept for the owner's
  // set-up order.
  void SetWindow(int beats) { m_nWindow = beats == kAFibWindow ? beats : kAFibWindow; }
  void SetMinEpisodeSeconds(int seconds) { m_nMinEpisodeSec = seconds > 0 ? seconds : 6; }

  // One analysed beat, in list order. `markOut` is cleared (beat count 1);
  // its type is 12 when an episode was closed, else 0.
  void AddBeat(const QrsBeatRecord& record, MarkRecord& markOut);
  // Closes an open episode at the end of the record; same output rule.
  void Finish(MarkRecord& markOut);

  // Decision (0/1) for one window; the window is repaired on a copy.
  int Evaluate(const AFibWindowRR& rr) const;
  int Decision() const { return m_nDecision; }

  static bool IsUsable(const QrsBeatRecord& r) {
    return r.nClass == BeatClass::Normal || r.nClass == BeatClass::NormalUnconfirmed ||
           r.nClass == BeatClass::ArtefactUnconfirmed;
  }

 private:
  void Report(MarkRecord& markOut);

  AFibWeights m_weights{};
  int m_nWindow = kAFibWindow;
  int m_nMinEpisodeSec = 6;

  AFibWindowRR m_rr{};
  std::int32_t m_pos[kAFibWindow] = {};
  int m_nCollected = 0;
  std::uint8_t m_unusable[32] = {};
  int m_nUnusable = 0;  // unusable beats among the last 16
  int m_nBeat = 0;
  int m_nDecision = 0;
  bool m_bPrevUsable = false;
  bool m_bOpen = false;
  bool m_bEnd = false;
  std::int32_t m_nStart = 0;
  std::int32_t m_nEnd = 0;
};
