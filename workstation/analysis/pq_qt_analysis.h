#pragma once
// The P-Q and Q-T analysis: two passes over the beat list that turn the
// per-beat interval measurements (nP, nPQ, nQT of each beat) into the
// figures of the "P-Q,P" and "Q-T" tabs: per-bin series (one minute per bin
// by default) with their extremes, means and standard deviations,
// distributions, cumulative distributions and modes.
//
// RaschetPQ handles the P wave width and the P-Q interval; RaschetQT the
// Q-T interval, the heart-rate-corrected QTc (Bazett) and the deviation of
// Q-T from the age- and sex-matched expected Q-T. Each pass runs at most
// once per document state: it returns at once while its done flag is set
// (the document's reset and every background-refresh start clear the
// flags). Both run on the interface thread and read the beat list without
// the results lock, as the views do.
//
// A bin takes a value only when a beat of a later bin arrives: bins without
// beats and the bin of the last beat keep 0. A bin where fewer than one in
// five collected beats has the key value (P wave, or QTc) gets 0. Series
// statistics count only bins above 0; the mean needs one such bin, the
// standard deviation three.

#include <cstdint>
#include <functional>
#include <vector>

#include "workstation/core/records.h"

class CQuorvelDoc;

inline constexpr int kPqQtBins = 4096;
inline constexpr std::int32_t kPqQtMinNone = 7777;  // minimum of a series without a value

struct PqQtStats {
  std::int32_t nMaxBin = 0, nMax = 0;
  std::int32_t nMinBin = 0, nMin = kPqQtMinNone;
  std::int32_t nMean = 0, nSD = 0;
};

struct PqQtSeries {
  std::int32_t values[kPqQtBins] = {};  // ms; 0 = no value
  PqQtStats stats;
};

// Indices of PqQtResults::modes.
namespace PqQtMode {
inline constexpr int P = 0, PQ = 1, QT = 2, QTc = 3, Deviation = 4;
}

// CQuorvelDoc::m_pqqt. About 100 kB: allocate it.
struct PqQtResults {
  std::int32_t nPQBinLen = 24000;  // frames per bin of the P-Q pass
  std::int32_t nQTBinLen = 24000;  // the same for the Q-T pass
  PqQtSeries p;    // mean P wave width
  PqQtSeries pq;   // mean P-Q interval
  PqQtSeries qtc;  // mean QTc
  PqQtSeries rr;   // mean R-R before the beats that have a QTc
  PqQtSeries qt;   // mean Q-T
  std::int32_t distP[128] = {};    // index = P width in frames
  std::int32_t distPQ[128] = {};   // index = P-Q in frames
  std::int32_t cumP[128] = {};     // percent
  std::int32_t cumPQ[128] = {};
  std::int32_t distQT[256] = {};   // index = Q-T in frames
  std::int32_t distQTc[256] = {};  // index = QTc in frames
  std::int32_t distDev[256] = {};  // index = Q-T minus expected Q-T in frames, plus 128
  std::int32_t cumQTc[256] = {};
  std::int32_t cumDev[256] = {};
  std::int32_t nPTotal = 0;    // beats entered in the P distribution
  std::int32_t nQTcTotal = 0;  // beats entered in the QTc distribution
  std::int32_t modes[5][2] = {};  // per PqQtMode: index of the largest count, that count
  std::int32_t bPQDone = 0;
  std::int32_t bQTDone = 0;

  // The state after the document's reset (bin lengths 24000, all else 0).
  void Clear() { *this = PqQtResults{}; }
};

// Hands the statistics text of a finished pass to the tab's graph view.
using PqQtStatTextFn = std::function<void(const PqQtResults&)>;

// Expected Q-T table entry i (R-R = 200 ms + i frames), 0..1023.
std::int32_t ExpectedQTEntry(int i);
// Factor K of the expected Q-T from the patient's age in completed years
// and sex code (1 = male); an unknown age (below 0) gives the adults' 385.
std::int32_t ExpectedQTFactor(int ageYears, int sexCode);
// The patient's age in completed years at the record start; -1 when the
// birth date is not valid or cannot be read.
int PatientAgeYears(const CQuorvelDoc& doc);

// The passes over a beat list.
void RaschetPQ(const std::vector<QrsBeatRecord>& beats, PqQtResults& r, const PqQtStatTextFn& writeStatText = {});
void RaschetQT(const std::vector<QrsBeatRecord>& beats, int ageYears, int sexCode, PqQtResults& r,
               const PqQtStatTextFn& writeStatText = {});

// The passes over the document's beat list into doc.m_pqqt (created when
// missing); the Q-T pass takes the age and sex from the patient.
void RaschetPQ(CQuorvelDoc& doc, const PqQtStatTextFn& writeStatText = {});
void RaschetQT(CQuorvelDoc& doc, const PqQtStatTextFn& writeStatText = {});
