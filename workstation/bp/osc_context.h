#pragma once
// The oscillometric measurement context: pulse detection on a cuff-pressure
// trace and the evaluation steps that turn the stored pulses into systolic
// and diastolic pressure, pulse rate and an error code.
//
// Input samples are cuff pressure in 1/8 mmHg (raw 8 = 1 mmHg) at 160
// samples a second; every window and delay is counted in samples, and the
// pulse rate is 9600 / mean pulse interval. Envelope indexes are mmHg.
//
// OscPulseDetect() is fed one sample at a time. The trace may hold two
// phases: a continuous deflation, then (after a fast pressure drop) a
// stepwise one. Pulses of phase 1 go to entries 0..63 of the pulse table,
// those of phase 2 to entries 64..95; each phase is evaluated as its own
// pass (first entry 0 or 64) and the two results are combined.
//
// All state lives in this object (one per measurement being evaluated); the
// steps are plain integer arithmetic apart from the least-squares fit.

#include <array>
#include <cstdint>
#include <span>

class OscContext {
 public:
  static constexpr int kMaxSamples = 19200;       // input beyond is ignored (120 s)
  static constexpr int kNoStop = 19200;           // stop position "none"
  static constexpr int kFilterDelay = 140;        // filtered index = n - 140
  static constexpr int kPulseEntries = 96;
  static constexpr int kPhase2First = 64;
  static constexpr int kEnvelopeSize = 300;       // mmHg 0..299
  static constexpr int kMaxFitPoints = 64;

  enum PulseState : std::uint8_t { kValid = 0, kRejected = 1, kOutlier = 2 };

  struct Pulse {
    std::int16_t nPeakPos = 0;     // filtered-buffer index of the oscillation maximum
    std::int16_t nPressure = 0;    // cuff pressure at the trough, raw (mean of 4 held samples)
    std::int16_t nTroughPos = 0;   // filtered-buffer index of the oscillation minimum
    std::int16_t nAmplitude = 0;   // maximum - minimum of the filtered signal
    std::uint8_t nState = kValid;
    std::uint8_t nStep = 0;        // step counter when the pulse was found
  };

  using Envelope = std::array<std::int16_t, kEnvelopeSize>;

  // Clears the whole context; the stop position becomes kNoStop. The output
  // buffers stay attached.
  void OscReset();

  // Optional outputs: the filtered oscillation signal and the slope energy,
  // written at index n - 140 while it lies inside the buffer.
  void SetFilteredBuffer(std::span<std::int16_t> buffer) { m_filtered = buffer; }
  void SetEnergyBuffer(std::span<std::int16_t> buffer) { m_energy = buffer; }

  void OscPulseDetect(std::int16_t x);

  // Evaluation steps; `first` is 0 (pass 1) or 64 (pass 2).
  void OscPulseRate();
  void OscRejectArtefacts();
  void OscEnvelopeFit(int first);
  void OscSysDia(int first);
  void OscMergeRuns();
  void OscCombine();
  void OscErrorCode();
  static double OscPower(double x, int k);

  // --- state read by the driver and the signal page -------------------------
  int SampleCount() const { return m_n; }
  int PulseCount() const { return m_nPulses; }
  int Phase1Count() const { return m_nPhase1; }
  int EndIndex() const { return m_nEnd; }
  int DropIndex() const { return m_nDrop; }
  int StopPosition() const { return m_nStop; }
  const std::array<Pulse, kPulseEntries>& Pulses() const { return m_pulses; }
  std::array<Pulse, kPulseEntries>& Pulses() { return m_pulses; }
  const Envelope& EnvelopeTable() const { return m_envelope; }
  const Envelope& Phase1Envelope() const { return m_envelope1; }
  int EnvelopeMax() const { return m_nEnvelopeMax; }

  // Pass boundaries, set by the driver between detection and evaluation.
  // Ends detection: the end index becomes the pulse count, and pass 1
  // covers the phase-1 entries (all entries when there was no phase 1).
  void OscSplitPasses();
  void SetPulseCount(int n) { m_nPulses = n; }
  void SetPhase1Count(int n) { m_nPhase1 = n; }
  void SetEndIndex(int n) { m_nEnd = n; }
  void ClearEnvelope();
  void SavePhase1Envelope() { m_envelope1 = m_envelope; }

  // Results (mmHg, beats a minute, samples).
  int Sys1() const { return m_nSys1; }
  int Dia1() const { return m_nDia1; }
  int Sys2() const { return m_nSys2; }
  int Dia2() const { return m_nDia2; }
  int Sys() const { return m_nSys; }
  int Dia() const { return m_nDia; }
  int Rate() const { return m_nRate; }
  int MeanInterval() const { return m_nMeanInterval; }
  int ErrorCode() const { return m_nError; }
  std::int32_t FitVariance() const { return m_nVariance; }
  int FitPoints() const { return m_nFitPoints; }

  // For the evaluation steps' own tests: set pass results directly.
  void SetPassResults(int s1, int d1, int s2, int d2) {
    m_nSys1 = s1; m_nDia1 = d1; m_nSys2 = s2; m_nDia2 = d2;
  }
  void SetFinal(int sys, int dia, int rate, std::int32_t variance) {
    m_nSys = sys; m_nDia = dia; m_nRate = rate; m_nVariance = variance;
  }

 private:
  int PassEnd(int first) const { return first == 0 ? m_nPulses : m_nEnd; }
  void StorePulse();
  double Polynomial(double x) const;
  void UpdateStop(int x, bool stored);

  std::span<std::int16_t> m_filtered;
  std::span<std::int16_t> m_energy;

  int m_n = 0;
  std::array<std::int16_t, 256> m_input{};
  std::array<std::int32_t, 256> m_held{};
  std::int32_t m_nHeldSum = 0;
  int m_nHold = 0;
  int m_nHeldValue = 0;
  std::array<std::int32_t, 16> m_ring16{};
  std::int32_t m_nSum16 = 0;
  std::array<std::int32_t, 8> m_ring8{};
  std::int32_t m_nSum8 = 0;
  std::array<std::int32_t, 64> m_f{};
  std::array<std::int32_t, 8> m_e{};
  std::int32_t m_nPrevE = 0;
  std::int32_t m_nLastRiseE = 0;
  int m_nSinceRise = 0;
  int m_nRefractory = 0;

  std::array<std::int32_t, 4> m_amp{};
  int m_nAmpIndex = 0;
  std::int32_t m_nAmpSum = 0;
  std::int32_t m_nAmpSumMax = 0;
  int m_nSincePulse = 0;
  int m_nStop = kNoStop;

  int m_nDrop = 0;
  std::uint8_t m_nStepCounter = 0;
  bool m_bDropSeen = false;
  int m_nPulses = 0;
  int m_nPhase1 = 0;
  int m_nEnd = 0;
  std::array<Pulse, kPulseEntries> m_pulses{};

  Envelope m_envelope{};
  Envelope m_envelope1{};
  int m_nEnvelopeMax = 0;
  // The last fit's polynomial (coefficients in raw pressure units) and
  // whether it produced an envelope.
  std::array<double, 6> m_coef{};
  bool m_bFitted = false;
  std::array<std::int32_t, kMaxFitPoints> m_fitX{};  // last fit's points, by pressure
  std::array<std::int32_t, kMaxFitPoints> m_fitY{};

  int m_nSys1 = 0, m_nDia1 = 0, m_nSys2 = 0, m_nDia2 = 0;
  int m_nSys = 0, m_nDia = 0;
  int m_nRate = 0;
  int m_nMeanInterval = 0;
  int m_nError = 0;
  std::int32_t m_nVariance = 0;
  bool m_bVarianceSet = false;
  int m_nFitPoints = 0;
};
