// Artefact ranges, the artefact marks rebuilt from the flagged beats, and
// the deletion of beats with the repair of their intervals.

#include <gtest/gtest.h>

#include "record_fixtures.h"

using namespace fixtures;

namespace {

class Edit : public ::testing::Test {
 protected:
  Edit() {
    doc.AddView(&view);
    doc.m_nSamples = 100000;
  }
  void SetBeats(std::initializer_list<std::int32_t> positions) {
    doc.m_listQRS.clear();
    for (std::int32_t p : positions) doc.m_listQRS.push_back(Beat(p));
  }
  std::vector<MarkRecord> MarksOf(int type) const {
    std::vector<MarkRecord> out;
    for (const MarkRecord& m : doc.m_listMarks)
      if (m.nType == type) out.push_back(m);
    return out;
  }
  // The beat-edit notices the views got: (refresh delay, removed flag).
  std::vector<std::pair<std::int64_t, std::int64_t>> BeatEdits() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const platform::WindowMessage& m : view.Received(UWM_BEATS_EDITED)) out.emplace_back(m.wParam, m.lParam);
    return out;
  }
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  FakeView view;
};

}  // namespace

TEST_F(Edit, RangeArtefactTakesTheBeatsStrictlyInside) {
  SetBeats({1000, 2000, 3000, 4000});
  doc.MarkRangeArtefact(1000, 3000);  // 1000 < p < 4000
  EXPECT_EQ(doc.m_listQRS[0].nFlags, 0);
  for (int i : {1, 2}) {
    EXPECT_EQ(doc.m_listQRS[i].nFlags, QrsBeatRecord::kFlagUserArtefact);
    EXPECT_EQ(doc.m_listQRS[i].nClass, BeatClass::Artefact);
    EXPECT_EQ(doc.m_listQRS[i].nShab, kShabSlotArtefact);
  }
  EXPECT_EQ(doc.m_listQRS[3].nFlags, 0);
  // One artefact mark from 32 frames before the run to 64 before the next
  // clean beat.
  const auto marks = MarksOf(MarkType::Artefact);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].nStart, 2000 - 32);
  EXPECT_EQ(marks[0].nDur, 4000 - 64 - (2000 - 32));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(BeatEdits(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{8000, 0}}));

  doc.UnmarkRangeArtefact(1000, 3000);
  EXPECT_EQ(doc.m_listQRS[1].nFlags, 0);
  EXPECT_EQ(doc.m_listQRS[1].nClass, BeatClass::NormalUnconfirmed);
  EXPECT_EQ(doc.m_listQRS[1].nShab, kShabSlotNormalUnconfirmed);
  // A beat that was no artefact keeps its class and template.
  EXPECT_EQ(doc.m_listQRS[0].nClass, BeatClass::Normal);
}

TEST_F(Edit, UnmarkRetypesByTheShapeBits) {
  SetBeats({1000, 2000, 3000});
  doc.MarkRangeArtefact(0, 5000);
  doc.m_listQRS[0].nRhythm = QrsBeatRecord::kRhythmPrematureWide;
  doc.m_listQRS[1].nRhythm = QrsBeatRecord::kRhythmPremature;
  doc.UnmarkRangeArtefact(0, 5000);
  EXPECT_EQ(doc.m_listQRS[0].nClass, BeatClass::VentricularUnconfirmed);
  EXPECT_EQ(doc.m_listQRS[0].nShab, kShabSlotVentricularUnconfirmed);
  EXPECT_EQ(doc.m_listQRS[1].nClass, BeatClass::SupraventricularUnconfirmed);
  EXPECT_EQ(doc.m_listQRS[1].nShab, kShabSlotSupraventricularUnconfirmed);
  EXPECT_EQ(doc.m_listQRS[2].nClass, BeatClass::NormalUnconfirmed);
}

TEST_F(Edit, ArtefactMarksFollowTheRunsOfFlaggedBeats) {
  struct Case {
    std::vector<std::int32_t> positions;
    std::vector<bool> flagged;
    std::vector<std::pair<std::int32_t, std::int32_t>> want;  // start, duration
  };
  const Case cases[] = {
      // The example run and its clean follower.
      {{10000, 10300, 10600, 11000}, {true, true, true, false}, {{9968, 968}}},
      // A single trailing artefact beat is covered to 32 frames after it.
      {{1000, 2000, 3000}, {false, false, true}, {{2968, 64}}},
      // A run at the record start does not begin before frame 0.
      {{10, 400, 800}, {true, false, true}, {{0, 336}, {768, 64}}},
      // No flagged beat, no mark.
      {{1000, 2000}, {false, false}, {}},
  };
  for (const Case& c : cases) {
    doc.m_listQRS.clear();
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      doc.m_listQRS.push_back(Beat(c.positions[i]));
      if (c.flagged[i]) doc.m_listQRS.back().nFlags = QrsBeatRecord::kFlagUserArtefact;
    }
    doc.m_listMarks = {Mark(MarkType::Artefact, 5, 5), Mark(MarkType::Fusion, 7, 7), Mark(MarkType::Bookmark, 9, 9)};
    doc.RebuildArtefactMarks();
    const auto marks = MarksOf(MarkType::Artefact);
    ASSERT_EQ(marks.size(), c.want.size()) << c.positions[0];
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_EQ(marks[i].nStart, c.want[i].first) << c.positions[0];
      EXPECT_EQ(marks[i].nDur, c.want[i].second) << c.positions[0];
    }
    EXPECT_TRUE(MarksOf(MarkType::Fusion).empty());
    EXPECT_EQ(MarksOf(MarkType::Bookmark).size(), 1u);
  }
}

TEST_F(Edit, DeletingABeatJoinsItsNeighboursIntervals) {
  SetBeats({600, 1000, 1200, 1400, 2000});
  doc.DeleteQrsList({2});
  ASSERT_EQ(doc.m_listQRS.size(), 4u);
  EXPECT_EQ(doc.m_listQRS[2].nPos, 1400);
  EXPECT_EQ(doc.m_listQRS[2].nRR, 1000);
  EXPECT_EQ(doc.m_listQRS[1].nRRNext, 1000);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(BeatEdits(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{3000, kBeatsRemoved}}));
  const auto templates = view.Received(UWM_TEMPLATES_EDITED);
  ASSERT_EQ(templates.size(), 1u);
  EXPECT_EQ(templates[0].wParam, doc.m_nShabSel);
}

TEST_F(Edit, DeletionEdgesAndRuns) {
  // The last beat is never deleted; the head has no beat before it.
  SetBeats({600, 1000, 1400});
  doc.DeleteQrsList({2});
  EXPECT_EQ(doc.m_listQRS.size(), 3u);
  doc.DeleteQrsList({0, 0, 7});
  ASSERT_EQ(doc.m_listQRS.size(), 2u);
  EXPECT_EQ(doc.m_listQRS[0].nPos, 1000);
  EXPECT_EQ(doc.m_listQRS[0].nRR, 800);

  // Two neighbours deleted together, given in any order: the interval
  // spans both.
  SetBeats({400, 800, 1200, 1600, 2000});
  doc.DeleteQrsList({2, 1});
  ASSERT_EQ(doc.m_listQRS.size(), 3u);
  EXPECT_EQ(doc.m_listQRS[1].nPos, 1600);
  EXPECT_EQ(doc.m_listQRS[1].nRR, 3000);
  EXPECT_EQ(doc.m_listQRS[0].nRRNext, 3000);
}

TEST_F(Edit, APrematureFollowerBecomesNormal) {
  SetBeats({400, 800, 1100, 1600});
  QrsBeatRecord& v = doc.m_listQRS[2];
  v.nClass = BeatClass::Ventricular;
  v.nRhythm = QrsBeatRecord::kRhythmPrematureWide;
  v.nShab = 4;
  doc.DeleteQrsList({1});
  const QrsBeatRecord& n = doc.m_listQRS[1];
  EXPECT_EQ(n.nPos, 1100);
  EXPECT_EQ(n.nRhythm, 0x20);
  EXPECT_EQ(n.nClass, BeatClass::NormalUnconfirmed);
  EXPECT_EQ(n.nShab, kShabSlotNormalUnconfirmed);
}

TEST_F(Edit, ListArtefactClearsOnlyAnUnlistedPrematureFollower) {
  SetBeats({400, 800, 1100, 1600, 2000});
  for (int i : {2, 3}) {
    doc.m_listQRS[i].nClass = BeatClass::Supraventricular;
    doc.m_listQRS[i].nRhythm = QrsBeatRecord::kRhythmPremature;
  }
  doc.MarkQrsListArtefact({1, 2});
  EXPECT_EQ(doc.m_listQRS[1].nClass, BeatClass::Artefact);
  EXPECT_EQ(doc.m_listQRS[2].nClass, BeatClass::Artefact);  // listed: made artefact, not normal
  EXPECT_EQ(doc.m_listQRS[3].nClass, BeatClass::NormalUnconfirmed);
  EXPECT_EQ(doc.m_listQRS[3].nRhythm, 0);
  const auto marks = MarksOf(MarkType::Artefact);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].nStart, 768);
  EXPECT_EQ(BeatEdits(), (std::vector<std::pair<std::int64_t, std::int64_t>>{{8, 0}}));
}
