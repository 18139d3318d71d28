#pragma once
// CIntervalMeter: measures, for one analysed beat, the QRS complex, the end
// of the T wave after it and the P wave before it, on the record's samples.
//
// Positions of beat records lie 256 frames after the detector's onset of
// the QRS (its fiducial point). The meter first finds the complex's own
// onset and end, where the summed 4-frame slope of the leads rises out of
// and falls back to the baseline (the detector's onset lies a few frames
// early); nQRS is that duration, the Q-T value (nQT) the distance from that
// onset to the end of the T wave, the P-Q value (nPQ) the distance from the
// P onset to it, the P value (nP) the width of the P wave, all in frames,
// 0 when not found. The energy of a lead is taken from its 16-sample
// change; noisy leads (flag bits 0..2) are left out.
//
// The T search keeps up to four candidates where the energy of the T wave
// has died down and picks the one nearest the expected Q-T (430 ms x
// sqrt(mean R-R in s)), weighted by its peak; the T end lies a fixed 48
// frames before the frame where the energy window has died down. The P
// search looks for the last peak of the energy in the stretch between the
// previous T wave and the QRS and takes the P wave where the energy stays
// above a quarter of that peak. Reads outside the record are not made (a
// beat too near an end is left unmeasured).

#include <cstdint>

#include "workstation/core/records.h"

class CQuorvelDoc;

class CIntervalMeter {
 public:
  static constexpr int kFiducialOffset = 256;

  explicit CIntervalMeter(const CQuorvelDoc* doc = nullptr);
  // Interleaved frames (3 int16 each); taken from the document otherwise.
  void SetSamples(const std::int16_t* samples, SampleIndex frames) {
    m_pSamples = samples;
    m_nFrames = frames;
  }

  void Measure(QrsBeatRecord& record);

  std::int32_t LastT() const { return m_nLastT; }

 private:
  int Energy(SampleIndex n, int leadMask, int shift) const;
  int Slope(SampleIndex n, int leadMask) const;
  void SearchP(QrsBeatRecord& record, SampleIndex fiducial, SampleIndex qrsOn, int leadMask);

  const std::int16_t* m_pSamples = nullptr;
  SampleIndex m_nFrames = 0;
  std::int32_t m_nLastT = 160;
  int m_squares[256];
};
