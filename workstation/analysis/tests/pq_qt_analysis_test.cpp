#include "workstation/analysis/pq_qt_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/oletime.h"
#include "workstation/core/quorvel_doc.h"

namespace {

QrsBeatRecord Beat(std::int32_t pos, std::int32_t p, std::int32_t pq, std::int32_t qt = 0, std::int32_t rr = 800,
                   std::int32_t cls = BeatClass::Normal) {
  QrsBeatRecord b;
  b.nPos = pos;
  b.nP = p;
  b.nPQ = pq;
  b.nQT = qt;
  b.nRR = rr;
  b.nRRNext = rr;
  b.nClass = cls;
  return b;
}

constexpr std::int32_t kMin = 24000;  // one bin

TEST(PqQtAnalysis, EmptyListGivesEmptySeriesAndStillWritesTheText) {
  auto r = std::make_unique<PqQtResults>();
  int texts = 0;
  RaschetPQ({}, *r, [&](const PqQtResults&) { ++texts; });
  RaschetQT({}, 30, 1, *r, [&](const PqQtResults&) { ++texts; });
  EXPECT_EQ(texts, 2);
  for (const PqQtSeries* s : {&r->p, &r->pq, &r->qtc, &r->rr, &r->qt}) {
    EXPECT_EQ(s->stats.nMax, 0);
    EXPECT_EQ(s->stats.nMin, kPqQtMinNone);
    EXPECT_EQ(s->stats.nSD, 0);
  }
  EXPECT_EQ(r->nPTotal, 0);
  EXPECT_EQ(r->nQTcTotal, 0);
  EXPECT_EQ(r->cumP[127], 0);
  EXPECT_EQ(r->bPQDone, 1);
  EXPECT_EQ(r->bQTDone, 1);
}

TEST(PqQtAnalysis, BinNeedsOneInFiveBeatsWithAPWave) {
  // Table: beats collected in bin 0, two of them with P 40 / P-Q 60.
  for (const auto& [beats, expectP] : {std::pair{12, 0}, std::pair{11, 100}}) {
    std::vector<QrsBeatRecord> list;
    for (int i = 0; i < beats; ++i) list.push_back(i < 2 ? Beat(100 + i, 40, 60) : Beat(100 + i, 0, 0));
    list.push_back(Beat(kMin + 5, 0, 0));  // closes bin 0
    auto r = std::make_unique<PqQtResults>();
    RaschetPQ(list, *r);
    EXPECT_EQ(r->p.values[0], expectP) << beats;
    EXPECT_EQ(r->pq.values[0], expectP ? 150 : 0) << beats;
    EXPECT_EQ(r->distP[40], 2) << beats;  // distributions take every beat
    EXPECT_EQ(r->nPTotal, 2);
    EXPECT_EQ(r->cumP[40], 100);
    EXPECT_EQ(r->modes[PqQtMode::PQ][0], 60);
  }
}

TEST(PqQtAnalysis, QtWorkedExampleAndExpectedTable) {
  EXPECT_EQ(ExpectedQTEntry(0), 431);
  EXPECT_EQ(ExpectedQTEntry(240), 940);
  EXPECT_EQ(ExpectedQTEntry(1023), 1451);
  EXPECT_EQ(ExpectedQTFactor(30, 0), 385);
  EXPECT_EQ(ExpectedQTFactor(14, 1), 375);
  EXPECT_EQ(ExpectedQTFactor(45, 1), 380);
  EXPECT_EQ(ExpectedQTFactor(60, 0), 390);

  std::vector<QrsBeatRecord> list{Beat(100, 0, 0, 160), Beat(kMin + 100, 0, 0, 160)};
  auto r = std::make_unique<PqQtResults>();
  RaschetQT(list, 30, 1, *r);
  EXPECT_EQ(r->distQTc[178], 2);
  EXPECT_EQ(r->distQT[160], 2);
  EXPECT_EQ(r->distDev[144], 2);  // 160 - 361 x 2 / 5 + 128
  EXPECT_EQ(r->qtc.values[0], 445);
  EXPECT_EQ(r->rr.values[0], 800);
  EXPECT_EQ(r->qt.values[0], 400);
  EXPECT_EQ(r->qtc.values[1], 0);  // the last bin is never closed
  EXPECT_EQ(r->modes[PqQtMode::QTc][0], 178);
  EXPECT_EQ(r->cumQTc[178], 100);
  EXPECT_EQ(r->qtc.stats.nMean, 445);  // one bin: a mean, no SD
  EXPECT_EQ(r->qtc.stats.nSD, 0);
}

TEST(PqQtAnalysis, StatisticsOverBinsAndWalkLimits) {
  // Bins 0..3 with P 40, 41, 42 (100, 102, 105 ms) and an artefact-only
  // bin 3 that closes bin 2; the beat beyond bin 4095 ends the walk.
  std::vector<QrsBeatRecord> list;
  for (int bin = 0; bin < 3; ++bin) list.push_back(Beat(bin * kMin + 1, 40 + bin, 60));
  list.push_back(Beat(3 * kMin + 1, 90, 90, 0, 800, BeatClass::Artefact));
  list.push_back(Beat(4 * kMin + 1, 40, 60));
  list.push_back(Beat(kPqQtBins * kMin, 50, 60));  // bin 4096
  list.push_back(Beat(kPqQtBins * kMin + 1, 50, 60));
  auto r = std::make_unique<PqQtResults>();
  RaschetPQ(list, *r);
  EXPECT_EQ(r->p.values[3], 0);
  EXPECT_EQ(r->p.stats.nMax, 105);
  EXPECT_EQ(r->p.stats.nMaxBin, 2);
  EXPECT_EQ(r->p.stats.nMin, 100);
  EXPECT_EQ(r->p.values[4], 0);      // the walk stopped before closing bin 4
  EXPECT_EQ(r->p.stats.nMean, 102);  // (100 + 102 + 105) / 3
  EXPECT_EQ(r->p.stats.nSD, 2);      // exact sums: sqrt(38 / 6)
  EXPECT_EQ(r->distP[90], 0);        // the artefact is skipped
  EXPECT_EQ(r->nPTotal, 4);          // bin 4096 is not walked

  // A pass with its done flag set touches nothing.
  r->p.values[0] = 1;
  RaschetPQ({}, *r);
  EXPECT_EQ(r->p.values[0], 1);
}

// The patient's age for the expected Q-T; a birth date that cannot be
// read gives the adults' factor, as it gives the adults' age norms.
TEST(PqQtAnalysis, UnreadableBirthDateGivesTheAdultsFactor) {
  SharedLocks locks;
  DocumentServices services;
  services.locks = &locks;
  CQuorvelDoc doc(services);
  doc.m_timeStart = platform::MakeLocalTime({2024, 3, 12, 9, 0, 0}).value_or(0);
  doc.m_patient.dtBirth = platform::ToOleDate({2012, 6, 1, 0, 0, 0});
  EXPECT_EQ(PatientAgeYears(doc), 11);
  EXPECT_EQ(ExpectedQTFactor(PatientAgeYears(doc), 1), 375);
  for (const double unreadable : {std::nan(""), 1e300, -1e300}) {
    doc.m_patient.dtBirth = unreadable;
    EXPECT_EQ(PatientAgeYears(doc), -1);
    EXPECT_EQ(ExpectedQTFactor(PatientAgeYears(doc), 1), 385);
  }
  doc.m_patient.dtBirth = platform::ToOleDate({2012, 6, 1, 0, 0, 0});
  doc.m_patient.nBirthStatus = 1;  // no valid birth date entered
  EXPECT_EQ(ExpectedQTFactor(PatientAgeYears(doc), 0), 385);
}

}  // namespace
