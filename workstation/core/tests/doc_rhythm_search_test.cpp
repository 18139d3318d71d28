// Parasystole and sudden R-R lengthening searches over the beat list.

#include <gtest/gtest.h>

#include <algorithm>

#include "record_fixtures.h"
#include "workstation/core/rhythm_search.h"

using namespace fixtures;

namespace {

// Beats at the given times (ms); those in `ectopic` are ventricular. The
// R-R before each beat is the time since the one before it.
std::vector<QrsBeatRecord> BeatsAt(std::vector<std::int32_t> ms, const std::vector<std::int32_t>& ectopic) {
  std::sort(ms.begin(), ms.end());
  std::vector<QrsBeatRecord> beats;
  std::int32_t prev = 0;
  for (std::int32_t t : ms) {
    QrsBeatRecord b = Beat(MsToFrames(t), beats.empty() ? 1000 : t - prev);
    if (std::find(ectopic.begin(), ectopic.end(), t) != ectopic.end()) b.nClass = BeatClass::Ventricular;
    beats.push_back(b);
    prev = t;
  }
  return beats;
}

// A sinus rhythm of 800 ms with ectopic beats at `ectopic` (ms); sinus
// beats closer than 200 ms to an ectopic one are left out.
std::vector<QrsBeatRecord> WithEctopics(const std::vector<std::int32_t>& ectopic, std::int32_t untilMs) {
  std::vector<std::int32_t> ms = ectopic;
  for (std::int32_t t = 800; t < untilMs; t += 800) {
    bool near = false;
    for (std::int32_t e : ectopic) near = near || std::abs(e - t) < 200;
    if (!near) ms.push_back(t);
  }
  return BeatsAt(ms, ectopic);
}

std::vector<MarkRecord> Others(const CQuorvelDoc& doc) {
  std::vector<MarkRecord> out;
  for (const MarkRecord& m : doc.m_listMarks)
    if (m.nType == MarkType::Other) out.push_back(m);
  return out;
}

}  // namespace

TEST(MatchIntervalHarmonics, FindsTheSharedBase) {
  struct Case { std::int32_t a, b, tol, want; };
  const Case cases[] = {
      {1200, 2390, 100, 1197}, {1200, 1650, 100, 0}, {1200, 1250, 100, 1225},
      {2400, 1200, 100, 1200}, {1200, 3590, 100, 1198}, {1200, 4850, 100, 1206},
      {1200, 1300, 100, 0},  // the tolerance is strict
  };
  for (const Case& c : cases) EXPECT_EQ(MatchIntervalHarmonics(c.a, c.b, c.tol), c.want) << c.a << " " << c.b;
}

TEST(SearchParasystole, MarksARunOnOneBaseWithVaryingCoupling) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  // Ectopic beats on a base of 1500 ms (one interval doubled), then 10 s
  // of sinus rhythm.
  const std::vector<std::int32_t> ectopic = {1050, 2550, 4050, 7050, 8550, 10050};
  doc.m_listQRS = WithEctopics(ectopic, 21000);
  doc.m_listMarks = {Mark(MarkType::Other, 100, 5), Mark(MarkType::Bookmark, 50, 5)};
  FakeView view;
  doc.AddView(&view);
  doc.SearchParasystole();
  const auto marks = Others(doc);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].nStart, MsToFrames(1050));
  EXPECT_EQ(marks[0].nDur, MsToFrames(10050 - 1050));
  EXPECT_EQ(doc.m_listMarks.size(), 2u);  // the old type-39 mark went, the bookmark stayed
  EXPECT_EQ(doc.m_nTsResultKind, 1);
  EXPECT_EQ(doc.m_tsResult[0], 1);
  EXPECT_EQ(doc.m_tsResult[1], 3600);
  EXPECT_EQ(doc.m_tsResult[2], doc.m_tsResult[3]);
  EXPECT_NEAR(doc.m_tsResult[2], 1500, 5);
  EXPECT_EQ(doc.m_tsResult[5], 3600);
  EXPECT_EQ(doc.m_tsResult[6], 420);
  EXPECT_EQ(doc.m_tsResult[8], 420);

  // Again: the same marks.
  const std::vector<MarkRecord> first = doc.m_listMarks;
  doc.SearchParasystole();
  EXPECT_EQ(doc.m_listMarks, first);
  EXPECT_EQ(view.Received(UWM_MARKS_CHANGED).size(), 2u);
}

TEST(SearchParasystole, ShortBasesFewBeatsAndSteadyCouplingAreNotMarked) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  // A base of 1000 ms is not above 1100.
  doc.m_listQRS = WithEctopics({1050, 2050, 3050, 4050, 5050, 6050}, 20000);
  doc.SearchParasystole();
  EXPECT_TRUE(Others(doc).empty());
  EXPECT_EQ(doc.m_tsResult[0], -1);
  // Too few ectopic beats.
  doc.m_listQRS = WithEctopics({1050, 2550, 4050}, 20000);
  doc.SearchParasystole();
  EXPECT_EQ(doc.m_tsResult[0], -1);
  // A fixed coupling interval (bigeminy-like, variance 0).
  doc.m_listQRS = BeatsAt({800, 1200, 2400, 2800, 4000, 4400, 5600, 6000, 7200, 7600, 20000},
                          {1200, 2800, 4400, 6000, 7600});
  doc.SearchParasystole();
  EXPECT_EQ(doc.m_tsResult[0], -1);
  // No beats.
  doc.m_listQRS.clear();
  doc.SearchParasystole();
  EXPECT_EQ(doc.m_tsResult[0], -1);
}

TEST(SearchRRJumps, MarksASuddenLengthening) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 20; ++i) beats.push_back(Beat(1000000 + 320 * i, 800));
  beats[10].nRR = 1400;  // 1400 > 500 + 800
  beats[15].nRR = 1300;  // not above 500 + 800
  doc.m_listQRS = beats;
  doc.m_listMarks = {Mark(MarkType::Other, 1, 1)};
  doc.SearchRRJumps();
  const auto marks = Others(doc);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].nDur, 560);
  EXPECT_EQ(marks[0].nStart, beats[10].nPos - 560);
  EXPECT_EQ(doc.m_nTsResultKind, 2);
  EXPECT_EQ(doc.m_tsResult[0], 1);
  EXPECT_EQ(doc.m_tsResult[9], 1400);
  EXPECT_EQ(doc.m_tsResult[8], beats[10].nPos - 560);
  EXPECT_EQ(doc.m_tsResult[2], 800);
  EXPECT_EQ(doc.m_tsResult[10 + 1], 1);  // 1000000 / 720000 = bin 1
  EXPECT_EQ(doc.m_tsResult[138], 1);
}

TEST(SearchRRJumps, SkipsEctopyArtefactsAndStopsAt200) {
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  std::vector<QrsBeatRecord> beats;
  for (int i = 0; i < 30; ++i) beats.push_back(Beat(320 * (i + 1), 800));
  beats[8].nRR = 2000;
  beats[8].nClass = BeatClass::Ventricular;  // never marked
  beats[12].nFlags = QrsBeatRecord::kFlagUserArtefact;
  beats[15].nRR = 2000;  // only 3 clean beats after the artefact
  beats[25].nRR = 2000;  // marked
  doc.m_listQRS = beats;
  doc.SearchRRJumps();
  ASSERT_EQ(Others(doc).size(), 1u);
  EXPECT_EQ(Others(doc)[0].nStart, beats[25].nPos - 800);

  // 250 lengthenings, five beats apart: the first 200 are marked.
  beats.clear();
  for (int i = 0; i < 1250; ++i) beats.push_back(Beat(320 * (i + 1), i % 5 == 4 ? 2000 : 800));
  doc.m_listQRS = beats;
  doc.SearchRRJumps();
  EXPECT_EQ(doc.m_tsResult[0], 200);
  EXPECT_EQ(Others(doc).size(), 200u);

  doc.m_listQRS.clear();
  doc.SearchRRJumps();
  EXPECT_EQ(doc.m_tsResult[0], 0);
}

TEST(TimeSeqDialog, ButtonsStoreTheirFieldsAndRunTheirSearch) {
  struct DialogPrompt : RecordingPrompt {
    std::optional<TimeSeqParams> RunTimeSeqDialog(
        const TimeSeqParams& params, const std::function<void(TimeSeqSearch, const TimeSeqParams&)>& start) override {
      opened = params;
      TimeSeqParams fields{5, 7000, 90, 400};
      start(TimeSeqSearch::RRJumps, fields);
      afterJumps = kind();
      start(TimeSeqSearch::Parasystole, fields);
      return TimeSeqParams{6, 8000, 80, 300};
    }
    std::function<int()> kind;
    TimeSeqParams opened;
    int afterJumps = 0;
  };
  SharedLocks locks;
  DialogPrompt prompt;
  DocumentServices s;
  s.locks = &locks;
  s.prompt = &prompt;
  CQuorvelDoc doc(s);
  prompt.kind = [&] { return doc.m_nTsResultKind; };
  EXPECT_TRUE(doc.OnCommand(33961));
  EXPECT_EQ(prompt.opened, (TimeSeqParams{4, 6000, 100, 500}));
  EXPECT_EQ(prompt.afterJumps, 2);
  EXPECT_EQ(doc.m_nTsResultKind, 1);
  EXPECT_EQ(doc.m_nMinIEI, 6);
  EXPECT_EQ(doc.m_nCIVarThreshold, 8000);
  EXPECT_EQ(doc.m_nIEIPairTol, 80);
  EXPECT_EQ(doc.m_nRRJumpSens, 300);
}
