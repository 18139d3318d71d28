// The analysis side of the document's edits and statistics: template
// populations follow artefact marking and deletion, the blood-pressure
// statistics of the rate summary, and the 5-minute HRV export.

#include "workstation/analysis/document_analysis.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/fileio.h"
#include "platform/text.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/document_rate_summary.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/rate_stat.h"
#include "workstation/analysis/tests/synth_fixture.h"
#include "workstation/core/tests/recording_prompt.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/bp/document_bp_statistics.h"
#include "workstation/core/quorvel_doc.h"

namespace {

// Writes a generated record to a temporary directory and opens it through the document, so the
// tests start from real samples. The beat list and measurements are then replaced by hand, which
// makes the expected numbers independent of detection.
struct Harness {
  explicit Harness(double minutes) {
    WriteRecord(dir.path() / "a.kx7", MakeSignal(minutes, 7, false).frames);
    DocumentServices s;
    s.locks = &locks;
    s.prompt = &prompt;
    s.analysis = &analysis;
    doc = std::make_unique<CQuorvelDoc>(s);
    EXPECT_TRUE(doc->OnOpenDocument(dir.path() / "a.kx7"));
  }
  // The document holds pointers to locks, prompt and analysis, so it is declared last: members are
  // destroyed in reverse order, and it goes before the objects it points to.
  TempDir dir;
  SharedLocks locks;
  RecordingPrompt prompt;
  CDocumentAnalysis analysis;
  std::unique_ptr<CQuorvelDoc> doc;
};

QrsBeatRecord Beat(std::int32_t pos, std::int32_t slot) {
  QrsBeatRecord b;
  b.nPos = pos;
  b.nRR = 800;
  b.nClass = BeatClass::Normal;
  b.nShab = slot;
  return b;
}

}  // namespace

TEST(DocumentAnalysis, TemplatePopulationsFollowTheEdits) {
  Harness h(1.0);
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS.clear();
  // Positions run 1000, 1320, 1640, 1960, 2280, 2600; the first four beats belong to slot 0, the
  // last two to slot 1.
  for (int i = 0; i < 6; ++i) doc.m_listQRS.push_back(Beat(1000 + 320 * i, i < 4 ? 0 : 1));
  h.analysis.RebuildTemplates(doc);
  ASSERT_EQ(doc.m_shab[0].nCount, 4);
  ASSERT_EQ(doc.m_shab[1].nCount, 2);

  // The range covers 1000 to 1700, yet the beat exactly at 1000 is expected to keep its slot, so
  // slot 0 falls from 4 to 2 and not to 1.
  doc.MarkRangeArtefact(1000, 700);  // beats at 1320 and 1640
  EXPECT_EQ(doc.m_shab[0].nCount, 2);
  EXPECT_EQ(doc.m_shab[kShabSlotArtefact].nCount, 2);
  EXPECT_EQ(doc.m_shab[kShabSlotArtefact].nClass, BeatClass::Artefact);

  // Index 5 is the last of six beats and its deletion is refused; index 4, at 2280, then goes,
  // leaving one member in slot 1 and five beats in the list.
  doc.DeleteQrsList({5});  // the last beat stays
  doc.DeleteQrsList({4});
  EXPECT_EQ(doc.m_shab[1].nCount, 1);
  EXPECT_EQ(doc.m_listQRS.size(), 5u);
  // Display order: populations first.
  EXPECT_EQ(doc.m_nShabOrder[0], 0);

  doc.UnmarkRangeArtefact(1000, 700);
  EXPECT_EQ(doc.m_shab[kShabSlotArtefact].nCount, 0);
  // Only the sum is checked here, so the test does not fix which slot an unmarked beat returns to,
  // just that none is lost or counted twice.
  int total = 0;
  for (const ShabTemplate& t : doc.m_shab) total += t.nCount;
  EXPECT_EQ(total, 5);
}

TEST(DocumentAnalysis, RateSummaryComputesTheBloodPressureStatistics) {
  Harness h(0.5);
  CQuorvelDoc& doc = *h.doc;
  S_AD a;
  a.nTime = 400;
  a.nSys = 120;
  a.nDia = 80;
  S_AD b = a;
  b.nTime = 8000;
  b.nSys = 140;
  doc.m_listAD = {a, b};
  doc.CalcRateSummary();
  ASSERT_TRUE(doc.m_adStat);
  EXPECT_EQ(doc.m_adStat->kind[BpStatistics::kSys].nMean[kBpAll], 130);
  // With each measurement excluded the mean falls back to 0, while the minimum record keeps its
  // starting value INT_MAX. Code that shows the minimum has to treat that as no data.
  for (S_AD& m : doc.m_listAD) m.nFlags = S_AD::kFlagExcluded;
  doc.CalcRateSummary();
  EXPECT_EQ(doc.m_adStat->kind[BpStatistics::kSys].nMean[kBpAll], 0);
  EXPECT_EQ(doc.m_adStat->kind[BpStatistics::kSys].minRecord[kBpAll].nSys, INT_MAX);
  // The reset returns the block to its cleared state.
  doc.m_listAD = {a};
  // Puts a real mean in the block first, since it already reads 0 after the excluded pass and the
  // reset check would otherwise prove nothing. The local a is still unflagged, because the loop
  // changed the list's copies.
  doc.CalcRateSummary();
  doc.ResetAnalysis();
  EXPECT_EQ(doc.m_adStat->kind[BpStatistics::kSys].nMean[kBpAll], 0);
}

TEST(DocumentAnalysis, FiveMinuteTableText) {
  auto results = std::make_unique<HrvResults>();
  results->Clear();
  results->nSegments = 2;
  results->bComputed = 1;
  // Twelve series per segment, of which the table prints ten: the entries at index 8 (99, 98) and
  // 10 (12, 11) do not appear. The ratio is stored times 100, so 167 is printed as 1.67.
  const int values[2][12] = {{41, 22, 3, 1500, 700, 500, 300, 167, 99, 825, 12, 310},
                             {45, 25, 4, 1600, 800, 520, 280, 186, 98, 850, 11, 290}};
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 12; ++k) results->series[k].values[s] = values[s][k];
  const std::string want = platform::Utf8ToCp1251(
      " n5Мин \t SDNN \t RMSSD \t pNN50 \t TP \t VLF \t LF \t HF \t LF/HF \t Mode \t Размах\r\n"
      "1 \t 41 \t 22 \t 3 \t 1500 \t 700 \t 500 \t 300 \t 1.67 \t 825 \t 310 \r\n"
      "2 \t 45 \t 25 \t 4 \t 1600 \t 800 \t 520 \t 280 \t 1.86 \t 850 \t 290 \r\n");
  EXPECT_EQ(ExportHrv5MinText(*results), want);
  // Checks the expected text itself: if the conversion left UTF-8 in place, this byte would
  // differ.
  EXPECT_EQ(static_cast<unsigned char>(want[3]), 0xCC);  // "М" in Windows-1251

  // Values that could not be computed are written as "---".
  for (int k = 0; k < 12; ++k) results->series[k].values[1] = INT_MAX;
  // A valid beat count alone does not rescue the row: segment 2 must still show dashes in all ten
  // columns. A negative total power counts as not computed too, without affecting its neighbours.
  results->series[HrvSeriesId::Beats].values[1] = 12;
  results->series[HrvSeriesId::TP].values[0] = -1;
  const std::string text = ExportHrv5MinText(*results);
  EXPECT_EQ(text.find("2147483647"), std::string::npos);
  // INT_MAX divided by 100 begins with these digits, so this catches the marker slipping through
  // the ratio column, which the search above would miss.
  EXPECT_EQ(text.find("21474836"), std::string::npos);
  EXPECT_NE(text.find("2 \t --- \t --- \t --- \t --- \t --- \t --- \t --- \t --- \t --- \t --- \r\n"),
            std::string::npos);
  EXPECT_NE(text.find("1 \t 41 \t 22 \t 3 \t --- \t 700"), std::string::npos);
}

TEST(DocumentAnalysis, FiveMinuteExportOfAShortRecord) {
  Harness h(1.0);
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS = {Beat(1000, 0), Beat(1320, 0), Beat(1640, 0)};
  h.prompt.savePath = h.dir.path() / "hrv.txt";
  OnExportHRV5Min(doc);
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_EQ(h.prompt.messages[0].text, "Запись слишком короткая.");
  EXPECT_FALSE(std::filesystem::exists(h.dir.path() / "hrv.txt"));
  // The pass counts as computed even when the record is too short, so a later request need not
  // repeat it.
  EXPECT_EQ(DocumentHrv(doc).bComputed, 1);
  // An edit of the beats makes the pass run again.
  doc.RebuildArtefactMarks();
  // Reading the results does not start the pass; it shows the invalidated block.
  EXPECT_EQ(DocumentHrv(doc).bComputed, 0);
}

TEST(DocumentAnalysis, RateSummaryFindsTheExtremesTheCommandsGoTo) {
  Harness h(2.0);
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS.clear();
  std::int32_t pos = 400;
  for (int i = 0; i < 100; ++i) {
    QrsBeatRecord b = Beat(pos, 0);
    // Two runs of twelve beats stand out from the 800 ms (75 per minute) background: 500 ms gives
    // 60000 / 500 = 120, and 1200 ms gives 50.
    b.nRR = i >= 40 && i < 52 ? 500 : (i >= 70 && i < 82 ? 1200 : 800);
    b.nHR = 60000 / b.nRR;
    pos += MsToFrames(b.nRR);
    // The position is set after adding the interval, so nRR is the interval that ends at the beat,
    // as in a calculated list.
    b.nPos = pos;
    doc.m_listQRS.push_back(b);
  }
  doc.CalcRateSummary();
  const RateSummary& s = doc.m_rateSummary;
  EXPECT_EQ(s.nFastestRate[kRateAll], 120);  // twelve beats of 500 ms
  EXPECT_EQ(s.nSlowestRate[kRateAll], 50);   // twelve of 1200 ms
  EXPECT_EQ(s.nFastestRate[kRateNight], 1111111);  // no night
  ASSERT_TRUE(doc.m_rateStat);
  EXPECT_EQ(doc.m_rateStat->m_minRR.nValue, 500);
  // Minimum and maximum R-R: the positions of a 500 and a 1200 ms beat.
  const RateExtreme minRR = doc.m_rateExtremes[4];
  const RateExtreme maxRR = doc.m_rateExtremes[5];
  auto rrAt = [&](std::int32_t p) {
    for (const QrsBeatRecord& b : doc.m_listQRS)
      if (b.nPos == p) return b.nRR;
    return 0;
  };
  EXPECT_EQ(rrAt(minRR.nPos), 500);
  // The width is in frames: 500 ms at 400 frames per second is 200.
  EXPECT_EQ(minRR.nWidth, 200);
  EXPECT_EQ(rrAt(maxRR.nPos), 1200);
  // The highest-rate window lies among the fast beats.
  EXPECT_GE(doc.m_rateExtremes[3].nPos, doc.m_listQRS[40].nPos);
  EXPECT_LE(doc.m_rateExtremes[3].nPos, doc.m_listQRS[51].nPos);

  // The command goes to the minimum R-R.
  doc.OnJumpToExtreme(32809);
  EXPECT_EQ(doc.m_nCurPos, minRR.nPos);
}

TEST(DocumentAnalysis, TrendExtremeCommands) {
  Harness h(30.0);
  CQuorvelDoc& doc = *h.doc;
  ASSERT_TRUE(doc.m_trendHRV);
  CTrendHRV& trend = *doc.m_trendHRV;
  // No ventricular maximum has been found yet, so the command is disabled; setting a count of 4
  // below enables it, while the supraventricular one stays off.
  EXPECT_FALSE(OnUpdateGoToEctopyMax(doc, ID_VENTR_MAX));
  trend.m_nSTMaxBin[1] = 3;
  trend.m_nMaxVentr = 4;
  trend.m_nMaxVentrBin = 2;
  EXPECT_TRUE(OnUpdateGoToEctopyMax(doc, ID_VENTR_MAX));
  EXPECT_FALSE(OnUpdateGoToEctopyMax(doc, ID_SUPRA_MAX));
  // 30 minutes in S-T bins of 2 minutes: 15 bins.
  const SampleIndex frames = doc.m_nSamples;
  OnGoToStExtreme(doc, ID_ST2_MAX);
  // The jump goes to the start of bin 3, rounded to the nearest frame by the + 7. With 720000
  // frames that is 144000, or minute 6.
  EXPECT_EQ(doc.m_nCurPos, (3 * frames + 7) / 15);
  // Ectopy bins of 5 minutes: the middle of bin 2 of 6.
  OnGoToStExtreme(doc, ID_VENTR_MAX);
  // Both edges of bin 2 are rounded before they are averaged: with 720000 frames they are 240000
  // and 360000, so the position is 300000.
  EXPECT_EQ(doc.m_nCurPos, ((2 * frames + 3) / 6 + (3 * frames + 3) / 6) / 2);
}
