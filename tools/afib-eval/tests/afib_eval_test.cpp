#include "tools/afib-eval/afib_eval.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kMin = 60 * 400;

MarkRecord Mark(std::int64_t start, std::int64_t length) {
  MarkRecord m;
  m.nType = 12;
  m.nStart = static_cast<std::int32_t>(start);
  m.nDur = static_cast<std::int32_t>(length);
  return m;
}

TEST(AFibEval, ScoresDurationsAndEpisodesAfterTheLeadIn) {
  // 30 minutes of beats; AF from 2 to 8 min (mostly in the lead-in), 10 to
  // 12 and 20 to 21 min, and from 29 min on past the last beat; flutter is
  // not AF.
  truthfile::Truth t;
  t.beats.push_back({30 * kMin, 1});
  t.episodes = {{"SINUS", 0, 2 * kMin},       {"AF", 2 * kMin, 6 * kMin},  {"SINUS", 8 * kMin, 2 * kMin},
                {"AF", 10 * kMin, 2 * kMin},  {"AFL", 12 * kMin, 3 * kMin}, {"SINUS", 15 * kMin, 5 * kMin},
                {"AF", 20 * kMin, 1 * kMin},  {"SINUS", 21 * kMin, 8 * kMin},
                {"AF", 29 * kMin, 3 * kMin}};
  // A mark in the lead-in only (not scored), one covering 5..9 min, one on
  // half the second episode, one false mark of a minute in the flutter.
  const std::vector<MarkRecord> marks = {Mark(1 * kMin, 2 * kMin), Mark(5 * kMin, 4 * kMin),
                                         Mark(11 * kMin, kMin), Mark(13 * kMin, kMin)};
  const afibeval::Tally s = afibeval::Score(t, marks);
  EXPECT_EQ(s.af, 7 * kMin);      // 5..8, 10..12, 20..21, 29..30
  EXPECT_EQ(s.other, 18 * kMin);  // 25 scored minutes
  EXPECT_EQ(s.marked, 6 * kMin);  // 5..9, 11..12, 13..14
  EXPECT_EQ(s.hit, 4 * kMin);
  EXPECT_EQ(s.episodes, 4);
  EXPECT_EQ(s.episodesFound, 2);
  EXPECT_EQ(s.marks, 3);
  EXPECT_EQ(s.marksTrue, 2);
  EXPECT_EQ(afibeval::FormatLine("rec", s), "rec dSe=57.1 dPP=66.7 dSp=88.9 eSe=50.0 ePP=66.7");

  afibeval::Tally sum = s;
  sum += afibeval::Score(truthfile::Truth{{{30 * kMin, 1}}, {}}, {});  // sinus only, no marks
  EXPECT_EQ(afibeval::FormatLine("gross", sum, 2), "gross dSe=57.14 dPP=66.67 dSp=95.35 eSe=50.00 ePP=66.67");
  EXPECT_EQ(afibeval::FormatLine("nsr", afibeval::Score(truthfile::Truth{{{30 * kMin, 1}}, {}}, {})),
            "nsr dSe=- dPP=- dSp=100.0 eSe=- ePP=-");
}

TEST(AFibEval, TruthBeatsAreNormalBeatsWithRRFromTheirPositions) {
  truthfile::Truth t;
  t.beats = {{400, 1}, {720, 4}, {720, 1}, {1120, 3}};
  const auto beats = afibeval::TruthBeats(t);
  ASSERT_EQ(beats.size(), 2u);  // the first has no R-R; a repeated position is dropped
  EXPECT_EQ(beats[0].nPos, 720);
  EXPECT_EQ(beats[0].nRR, 800);
  EXPECT_EQ(beats[0].nRRNext, 1000);
  EXPECT_EQ(beats[1].nClass, BeatClass::Normal);
}

}  // namespace
