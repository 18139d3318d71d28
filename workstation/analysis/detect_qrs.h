#pragma once
// CDetectQRS: finds QRS complexes in a three-lead record, one sample frame
// at a time.
//
// Per lead it tracks signal quality from the block sums of the derivative
// (32-sample blocks, a history of 16) and holds a lead as noisy for 50
// blocks after a step or a noisy block (noise marks of types 6, 7, 8); it
// normalises each lead with an adaptive gain, combines the leads into two
// detection functions weighted by quality (a slope energy and a product of
// four successive slopes), and locates a complex with an adaptive
// threshold on their running sums. All arithmetic is integer; products that
// can exceed 32 bits on saturating artefacts are formed in 64 bits and
// clamped, which gives the same result wherever 32 bits suffice.
//
// The position returned by Step() lies kFiducialDelay frames after the
// fiducial point of the complex (the template classifier reads its window
// relative to it). The detector owns no lock: the noise marks it finds are
// kept until the owner takes them with TakeMarks(), which the calculation
// thread does under its results lock before each beat step, so the marks
// reach the list in the order they were found.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "workstation/analysis/detect_filters.h"
#include "workstation/core/records.h"

class CDetectQRS {
 public:
  static constexpr int kRing = 2048;            // sample ring
  static constexpr int kFiducialDelay = 256;    // stored position - fiducial point
  static constexpr int kBlock = 32;             // samples per quality block
  static constexpr int kHoldBlocks = 50;        // noise hold after a step or noisy block

  CDetectQRS();
  virtual ~CDetectQRS();

  // Clears all state: gain 1000, quality ratio 150, block maximum 2000 per
  // lead, every lead noisy until its history fills.
  void Reset();
  // A blocked lead (value not 0) is fed to the detector as 0.
  void SetBlockedLeads(const std::int32_t blocked[3]);

  // Processes one frame (three int16 samples); returns the position of a
  // newly accepted complex, or 0.
  int Step(const std::int16_t* frame);

  // The beat record of the last accepted complex (position = its onset).
  void GetBeat(QrsBeatRecord& record) const { record = m_beat; }

  // End of record: a noise mark with its true start for each lead still in
  // a noise episode.
  void Finish();

  // Moves the noise marks found so far to the end of `out`.
  template <class List>
  void TakeMarks(List& out) {
    for (const MarkRecord& m : m_marks) out.push_back(m);
    m_marks.clear();
  }
  const std::vector<MarkRecord>& PendingMarks() const { return m_marks; }

  // Sample counter: index of the next frame.
  int SampleCount() const { return m_n; }
  int Gain(int lead) const { return m_lead[lead].gain; }
  int QualityRatio(int lead) const { return m_lead[lead].ratio; }
  bool Held(int lead) const { return m_lead[lead].hold > 0; }

 private:
  struct Lead {
    int rise = 0;        // countdown after a steep rise
    int fall = 0;        // countdown after a steep fall
    int step = 0;        // a one-sided jump was seen
    int hold = 0;        // noise hold, in blocks
    int noisy = 0;       // noise state (hold > 0 at the last block)
    int noiseStart = 0;  // sample index of the noise onset, 0 = none
    int blockSum = 0;    // sum of abs(derivative) in the current block
    int blockMax = 2000;
    int ratio = 150;
    int gain = 1000;     // 1024 = unity
    // The gain came out unchanged from the block maximum: it stays so until
    // the next block's maximum, and the per-sample update can be skipped.
    bool gainSettled = false;
  };

  void EndOfBlock();
  void SetDivisor(int d);
  // x / SumQ for 0 <= x < 2^31.
  int Divide(int x) const { return static_cast<int>((std::uint64_t(x) * m_nDivMagic) >> m_nDivShift); }
  void UpdateGains();
  void Search(int& position);
  void AddNoiseMark(int lead, int start, int duration);

  std::int16_t m_samples[kRing][3];
  // Quality weight of each lead at the current sample (0 while the lead is
  // held as noisy). Only the current value is ever read, so no ring is kept.
  int m_quality[3] = {0, 0, 0};
  // Exact division by SumQ as a multiplication: SumQ changes at most once
  // a block, the divisions come every sample.
  int m_nDivisor = 0;
  std::uint64_t m_nDivMagic = 0;
  int m_nDivShift = 0;
  Lead m_lead[3];
  int m_history[3][16];
  int m_sorted[3][16];  // the same values in ascending order
  int m_historyIndex = 0;
  int m_allNoisy = 1;

  int m_v[16][3];  // scaled filtered values
  int m_s[16][3];  // scaled slopes
  int m_k = 0;

  int m_e[256];
  int m_r1[256];
  int m_b[256];
  int m_r2[256];
  int m_index8 = 0;
  int m_sumE = 0;
  int m_sumB = 0;
  int m_peak = 0;
  int m_countdown = 0;

  int m_n = 0;
  int m_sinceBeat = 0;
  int m_lastOnset = 0;
  QrsBeatRecord m_beat;
  std::int32_t m_blocked[3] = {0, 0, 0};

  CFilterMovingSum m_sum[3];
  CFilterHighPass m_highPass[3];
  std::vector<MarkRecord> m_marks;
};

inline void CDetectQRS::UpdateGains() {
  for (Lead& ld : m_lead) {
    if (ld.noiseStart != 0 || ld.gainSettled) continue;
    const std::int64_t b = std::int64_t(ld.blockMax) * ld.gain / 1024;
    // Branch-free: b hovers around the band, so branches would mispredict.
    int g = ld.gain + int(b < 6500) + int(b < 5500) + 2 * int(b < 4500);
    g = std::min(g, 10000);
    g -= int(b > 7000) + int(b > 8000) + 2 * int(b > 9000);
    ld.gainSettled = g == ld.gain;
    ld.gain = g;
  }
}
