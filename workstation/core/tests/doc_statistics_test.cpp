// The reset of the analysis results, the statistics of the beats inside a
// mark, the day/night heart-rate summary and the table per mark type.

#include <gtest/gtest.h>

#include <climits>

#include "record_fixtures.h"
#include "workstation/core/doc_messages.h"

using namespace fixtures;

namespace {

// Beats every 400 frames from 400 on; nHR = 60 + index.
std::vector<QrsBeatRecord> Beats(int n, std::int32_t rr = 1000) {
  // The spacing of 400 frames is one second and matches the default R-R of 1000 ms. Beat i lies at
  // 400 * (i + 1).
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < n; ++i) beats.push_back(Beat(400 * (i + 1), rr, 60 + i));
  return beats;
}

}  // namespace

TEST(ResetAnalysis, KeepsOnlyTheBookmarksInOrderAndTellsTheViews) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  FakeView view;
  doc.AddView(&view);
  doc.m_listQRS = Beats(5);
  // The marks of type 3 start at 900, 100 and 500, out of time order, so a reset that sorted the
  // list would show.
  doc.m_listMarks = {Mark(3, 900, 10), Mark(10, 100, 500), Mark(3, 100, 10), Mark(5, 0, 50), Mark(3, 500, 1)};
  doc.m_nTsResultKind = 2;
  doc.m_tsResult[0] = 7;
  doc.m_markStat[4][2] = 9;
  // The position and window are no analysis results: they outlive the reset and are sent to the
  // views again.
  doc.m_nCurPos = 1234;
  doc.m_nWindow = 800;
  doc.ResetAnalysis();
  ASSERT_EQ(doc.m_listMarks.size(), 3u);
  EXPECT_EQ(doc.m_listMarks[0].nStart, 900);
  EXPECT_EQ(doc.m_listMarks[1].nStart, 100);
  EXPECT_EQ(doc.m_listMarks[2].nStart, 500);
  EXPECT_TRUE(doc.m_listQRS.empty());
  EXPECT_EQ(doc.m_nTsResultKind, 0);
  EXPECT_EQ(doc.m_tsResult[0], 0);
  EXPECT_EQ(doc.m_markStat[4][2], 0);
  EXPECT_EQ(doc.m_nCurPos, 1234);
  ASSERT_EQ(view.received.size(), 2u);
  EXPECT_EQ(view.received[0].code, UWM_POSITION);
  EXPECT_EQ(view.received[0].wParam, 1234);
  EXPECT_EQ(view.received[0].lParam, 800);
  // The position goes out first, then the notice that the beats are gone.
  EXPECT_EQ(view.received[1].code, UWM_BEATS_ADDED);
  EXPECT_EQ(view.received[1].lParam, kBeatsEmptied);
}

TEST(MarkRangeStats, BigeminyMarksOddListIndicesOnly) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS = Beats(20);
  // Beats 10..15 lie at 4400..6400.
  MarkRecord m = Mark(MarkType::SvBigeminy, 4399, 2001);
  doc.MarkRangeStats(m);
  // The range takes in indices 10 to 15, as 4399 + 2001 = 6400 is the position of beat 15. Of
  // these only 11, 13 and 15 are flagged.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(doc.m_listQRS[i].nEctopy, (i == 11 || i == 13 || i == 15) ? 1 : 0) << i;
  EXPECT_EQ(m.nBeats, 6);
  // The sum is built from nHR, not from nRR, which is 1000 for every beat here.
  EXPECT_EQ(m.nHRSum, 70 + 71 + 72 + 73 + 74 + 75);
  EXPECT_EQ(m.nMinHR, 70);
  EXPECT_EQ(m.nMinPos, 4400);
  EXPECT_EQ(m.nMaxHR, 75);
  EXPECT_EQ(m.nMaxPos, 6400);
}

TEST(MarkRangeStats, BoundsAndEmptyRanges) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS = Beats(10);
  doc.m_listQRS[3].nRR = 640;  // at 1600
  doc.m_listQRS[5].nRR = 1320;  // at 2400
  // A start on a beat leaves it out; the end includes its beat.
  MarkRecord m = Mark(MarkType::Tachycardia, 1200, 800);
  // The range is 1200 < position <= 2000, so it holds the beats at 1600 and 2000. The result is
  // the position of the first one.
  EXPECT_EQ(doc.MarkRangeStats(m), 1600);
  EXPECT_EQ(m.nBeats, 2);
  // 640 is the nRR of the beat at 1600, the first inside; 1320 belongs to the beat at 2400, the
  // first one behind the range.
  EXPECT_EQ(m.nExtra, 640);
  EXPECT_EQ(m.nState, 1320);
  EXPECT_EQ(doc.m_listQRS[2].nRhythm, 0);
  EXPECT_EQ(doc.m_listQRS[3].nRhythm, 0x02);
  EXPECT_EQ(doc.m_listQRS[4].nRhythm, 0x02);
  // A mark between two beats.
  MarkRecord gap = Mark(MarkType::VSingle, 1610, 100);
  EXPECT_EQ(doc.MarkRangeStats(gap), 0);
  // An empty range counts as one beat. No rate was taken in, so the minimum stays above the
  // maximum, and neither may be read as a heart rate.
  EXPECT_EQ(gap.nBeats, 1);
  EXPECT_EQ(gap.nMinHR, 268435455);
  EXPECT_EQ(gap.nMaxHR, 0);
  // After the last beat, and with no beats at all.
  MarkRecord tail = Mark(MarkType::VSingle, 9000, 100);
  doc.MarkRangeStats(tail);
  // No beat follows the mark, yet nState gets an R-R from the list and not 0.
  EXPECT_EQ(tail.nState, 1000);
  doc.m_listQRS.clear();
  doc.MarkRangeStats(tail);
  // The same mark is used again, so the 1000 from the call before must be overwritten.
  EXPECT_EQ(tail.nState, 0);
  EXPECT_EQ(tail.nBeats, 1);
}

TEST(CalcRateSummary, WithoutANightEveryBeatIsDay) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS = Beats(10, 800);
  doc.CalcRateSummary();
  const RateSummary& s = doc.m_rateSummary;
  EXPECT_EQ(s.nDayCount, 10);
  EXPECT_EQ(s.nDaySumRR, 8000);
  EXPECT_EQ(s.nDayMeanRR, 800);
  // 60000 / 800 = 75 beats per minute.
  EXPECT_EQ(s.nDayRate, 75);
  EXPECT_EQ(s.nNightCount, 0);
  // With no night beats there is nothing to divide by; the rate and the ratio are 0.
  EXPECT_EQ(s.nNightRate, 0);
  EXPECT_EQ(s.dNightDayRatio, 0.0);
}

TEST(CalcRateSummary, SplitsDayAndNightStrictly) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  doc.m_timeStart = LocalTimeOf(2024, 3, 1, 10, 15);
  doc.m_listQRS = Beats(10, 1000);  // 400 .. 4000
  // The longer R-R is on the night beats only, so a slip at either border shows in the means: with
  // the beat at 1600 counted as night, the night mean would be 5800 / 5 = 1160.
  for (int i = 4; i < 8; ++i) doc.m_listQRS[i].nRR = 1200;  // 2000 .. 3200
  doc.m_nNightBegPos = 1600;  // the beat at 1600 is day
  doc.m_nNightEndPos = 3600;  // and so is the one at 3600
  doc.CalcRateSummary();
  const RateSummary& s = doc.m_rateSummary;
  EXPECT_EQ(s.nNightCount, 4);
  EXPECT_EQ(s.nNightMeanRR, 1200);
  EXPECT_EQ(s.nNightRate, 50);
  EXPECT_EQ(s.nDayCount, 6);
  EXPECT_EQ(s.nDayMeanRR, 1000);
  // The ratio is of the mean R-R intervals, 1200 / 1000, not of the rates, which would give 50 /
  // 60.
  EXPECT_DOUBLE_EQ(s.dNightDayRatio, 1.2);
  // 45 minutes to the first full hour.
  EXPECT_EQ(s.nFirstHourEnd, 45 * 60 * 400);
}

TEST(CalcMarkStatistics, FillsTheRowsPerType) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  doc.m_listQRS = Beats(40, 1000);  // 400 .. 16000, nHR 60..99
  doc.m_listQRS[0].nFlags = QrsBeatRecord::kFlagUserArtefact;
  doc.m_listQRS[20].nRR = 600;  // at 8400
  doc.m_listQRS[21].nRR = 1400;
  doc.m_listMarks = {
      Mark(MarkType::Tachycardia, 3999, 2001),  // beats 9..14 (nHR 69..74)
      Mark(MarkType::Tachycardia, 11999, 1201),  // beats 29..32 (nHR 89..92)
      Mark(MarkType::Pause1, 100, 700),
      Mark(MarkType::Pause1, 900, 800),
      Mark(MarkType::VSingle, 8399, 1),
      Mark(MarkType::Bookmark, 0, 0),  // no beats: rate 60
  };
  // Filled in by hand with the R-R of beats 20 and 21, as MarkRangeStats does for a range around
  // the single beat at 8400.
  doc.m_listMarks[4].nBeats = 1;
  doc.m_listMarks[4].nExtra = 600;
  doc.m_listMarks[4].nState = 1400;
  doc.CalcMarkStatistics();
  const auto& tachy = doc.m_markStat[MarkType::Tachycardia];
  EXPECT_EQ(tachy[0], 2);
  // Column 1 adds up the durations, 2001 + 1201, and column 2 the beats, 6 + 4.
  EXPECT_EQ(tachy[1], 3202);
  EXPECT_EQ(tachy[2], 10);
  EXPECT_EQ(tachy[9], 3999);  // the longest
  EXPECT_EQ(tachy[10], 2001);
  EXPECT_EQ(tachy[12], 11999);  // the fastest
  EXPECT_EQ(tachy[14], 92);
  const auto& pause = doc.m_markStat[MarkType::Pause1];
  // The shorter and the longer of the two pauses, in frames.
  EXPECT_EQ(pause[3], 700);
  EXPECT_EQ(pause[4], 800);
  const auto& v = doc.m_markStat[MarkType::VSingle];
  // With a single mark, columns 3 and 5 both hold its nExtra, and 6 and 8 both its nState.
  EXPECT_EQ(v[3], 600);
  EXPECT_EQ(v[5], 600);
  EXPECT_EQ(v[6], 1400);
  EXPECT_EQ(v[8], 1400);
  EXPECT_EQ(doc.m_markStat[MarkType::Bookmark][3], 60);
  // A type without marks has INT_MAX here, not 0, so the count in column 0 has to be checked
  // before this is shown as a rate.
  EXPECT_EQ(doc.m_markStat[MarkType::Bradycardia][14], INT_MAX);
  EXPECT_EQ(doc.m_markStat[MarkType::Quality][2], 1);
  // Row 0: the clean R-R time less the rate episodes.
  const std::int64_t rrFrames = MsToFrames(37 * 1000 + 600 + 1400);
  // The 39 beats without the artefact add up to 39000 ms or 15600 frames; less 3202 frames of
  // tachycardia that leaves 12398.
  EXPECT_EQ(doc.m_markStat[0][1], rrFrames - 3202);
  EXPECT_EQ(doc.m_markStat[0][2], 39 - 10);
  // The rate marks' beats were marked.
  EXPECT_EQ(doc.m_listQRS[10].nRhythm & 0x02, 0x02);
}
