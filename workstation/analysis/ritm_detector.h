#pragma once
// CRitmDetector: the beat-by-beat rhythm and ectopy detector.
//
// Fed the beats of a record in order, it decides from the R-R intervals, the
// QRS width and the class code whether a beat is premature, groups premature
// beats into singles, couplets, triplets, runs, bigeminy and trigeminy
// (a shift register of one bit per beat), and finds pauses, rate episodes
// (tachycardia, bradycardia, rigid rhythm) and S-T episodes. Each finding is
// appended as a MarkRecord to the owner's mark list. The calculation thread
// and the background refresh each own one.
//
// The settings blocks are read through pointers set by the owner before
// Reset(); values that would divide by zero or index past a ring are
// bounded at Reset() (a corrupt profile must not crash the engine).

#include <cstdint>
#include <vector>

#include "workstation/analysis/pair_list.h"
#include "workstation/core/doc_settings.h"
#include "workstation/core/records.h"

class CRitmDetector {
 public:
  CRitmDetector() = default;
  virtual ~CRitmDetector() = default;

  void SetOptions(const RhythmLimit* tachy, const RhythmLimit* brady, const RhythmLimit* arrhythmia,
                  const RhythmLimit* rigid, const PauseOpt* pause, const ExOpt* ex, const STOpt* st);
  void SetMarkList(std::vector<MarkRecord>* marks) { m_pMarks = marks; }
  // Switches of the main frame read at Reset(): skip the rate search, skip
  // the S-T search (the frame's "keep rhythm" and "keep S-T" settings).
  void SetFrameSwitches(int keepRate, int keepST) {
    m_bRateSwitch = keepRate;
    m_bSTSwitch = keepST;
  }

  void Reset();
  // Analyses one beat: writes its rhythm bits and averaged heart rate, may
  // append marks. Returns the spectral index of the last 16 R-R values when
  // it was computed, else 0.
  int ProcessBeat(QrsBeatRecord& record);
  // Closes open rate and S-T episodes longer than their minimum durations
  // and the open pattern group.
  void FlushEpisodes(int final);
  void AddEvent(int type, int duration, int beats);

  std::int32_t ReferenceMean() const { return m_nRefMean; }
  int PatternRegister() const { return m_nPattern; }

 private:
  struct Episode {
    std::int32_t start = 0;
    std::int32_t end = 0;      // end candidate
    std::int32_t beats = 0;
    std::int32_t pending = 0;  // beats since the end candidate
  };
  struct Criterion {
    Episode ep;
    std::int32_t onMs = 0, offMs = 0;  // rate thresholds as R-R (tachy, brady)
    std::int32_t minFrames = 0;
  };
  struct StLead {
    std::int32_t level[128] = {};
    std::int32_t slope[128] = {};
    int index = 0;
    std::int32_t levelSum = 0, slopeSum = 0;
    std::int32_t elevation = 0, depression = 0;
    Episode dep, elev;
  };

  void Append(const MarkRecord& m) {
    if (m_pMarks) m_pMarks->push_back(m);
  }
  void RateEpisodes(const QrsBeatRecord& r, bool excluded, int& spectral);
  void StEpisodes(const QrsBeatRecord& r);
  // On/off bookkeeping shared by the rate and S-T episodes; returns true
  // when an episode closed and `out` holds its extent and beats.
  bool Track(Episode& ep, bool on, bool off, std::int32_t p, std::int32_t minFrames, MarkRecord& out);
  void Pattern(const QrsBeatRecord& r, bool premature);
  void NewGroupAt(int back);
  int Wide(int back) const { return m_wide[(m_nWideIndex - back) & 7]; }
  int SpectralIndex() const;

  const RhythmLimit* m_pTachy = nullptr;
  const RhythmLimit* m_pBrady = nullptr;
  const RhythmLimit* m_pArrhythmia = nullptr;
  const RhythmLimit* m_pRigid = nullptr;
  const PauseOpt* m_pPause = nullptr;
  const ExOpt* m_pEx = nullptr;
  const STOpt* m_pST = nullptr;
  std::vector<MarkRecord>* m_pMarks = nullptr;
  int m_bRateSwitch = 0;
  int m_bSTSwitch = 0;

  // Bounded copies of the settings, taken at Reset().
  int m_nAvgBeats = 8;      // theExOpt.nAvgBeats
  int m_nRateBeats = 12;    // tachy.nAvgBeats
  int m_nSpreadBeats = 12;  // arrhythmia.nAvgBeats
  int m_nStBeats = 12;      // theSTOpt.nAvgBeats
  int m_nStMinFrames = 8000;
  int m_bRateOff = 0, m_bSTOff = 0;

  std::int32_t m_nRefMean = 700;
  int m_nSinceExcluded = 0;
  std::int32_t m_rr[32] = {};
  std::int32_t m_pos[32] = {};
  char m_letter[32] = {};
  int m_nCount = 0;
  std::int32_t m_nPrevPos = 0;
  std::int32_t m_nLastPos = 0;  // newest entry of the position ring

  std::int32_t m_nGroupStart = 0;
  std::int32_t m_nSpan = 0;
  int m_nPattern = 0;
  std::int32_t m_nMean = 700;
  int m_bNoGroup = 1;
  int m_wide[8] = {};
  int m_nWideIndex = 0;
  std::int32_t m_nCoupling = 0;
  std::int32_t m_nSecondRR = 0;   // R-R after the group's first beat
  bool m_bSecondPending = false;
  int m_nBigeminy = 0, m_nTrigeminy = 0, m_nPairRun = 0;

  std::int32_t m_rateRing[128] = {};
  std::int32_t m_spreadRing[128] = {};
  int m_nRateIndex = 0;
  std::int64_t m_nRateSum = 0, m_nSpreadSum = 0;
  std::int32_t m_nRateMean = 700;
  Criterion m_tachy, m_brady, m_rigid;
  std::int32_t m_nRigidOn = 0, m_nRigidOff = 0, m_nArrhythmiaOn = 0;
  StLead m_st[3];

  CPairList m_pairs;  // left empty by every operation
};
