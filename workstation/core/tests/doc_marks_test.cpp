// Inserting marks among those of their type and the beat statistics of a
// mark.

#include <gtest/gtest.h>

#include "record_fixtures.h"
#include "workstation/core/doc_messages.h"

using namespace fixtures;

namespace {

// Cuts a mark down to the fields that merging changes. The defaulted comparison lets whole lists
// be compared at once.
struct Span {
  int type, start, dur;
  bool operator==(const Span&) const = default;
};

// Keeps the list's order, so the expected lists also check where a mark was inserted.
std::vector<Span> Spans(const CMarkList& list) {
  std::vector<Span> out;
  for (const MarkRecord& m : list) out.push_back({m.nType, m.nStart, m.nDur});
  return out;
}

}  // namespace

TEST(AddMark, MergesWithMarksOfItsOwnTypeOnly) {
  struct Case {
    const char* name;
    std::vector<Span> before;
    Span added;
    std::vector<Span> after;
  };
  // A merged mark runs from the smaller start to the larger end: 100..200 with 150..350 gives
  // 100..350, a length of 250. Marks that only touch, such as 100..200 and 200..250, merge as
  // well.
  const Case cases[] = {
      {"into an empty list", {}, {5, 100, 50}, {{5, 100, 50}}},
      {"before a later mark", {{5, 1000, 100}}, {5, 100, 50}, {{5, 100, 50}, {5, 1000, 100}}},
      {"overlapping an earlier mark's end", {{5, 100, 100}}, {5, 150, 200}, {{5, 100, 250}}},
      {"reaching into a later mark", {{5, 300, 100}}, {5, 100, 250}, {{5, 100, 300}}},
      {"covering two marks", {{5, 200, 10}, {5, 300, 10}}, {5, 100, 500}, {{5, 100, 500}}},
      {"right behind the last one", {{5, 100, 100}}, {5, 200, 50}, {{5, 100, 150}}},
      {"inside a mark keeps its tail", {{5, 100, 1000}}, {5, 200, 10}, {{5, 100, 1000}}},
      {"another type between",
       {{5, 100, 100}, {3, 220, 10}, {5, 400, 100}},
       {5, 150, 300},
       {{3, 220, 10}, {5, 100, 400}}},  // the merged mark takes the later one's place
      {"other types are passed over", {{3, 100, 1000}}, {5, 200, 10}, {{3, 100, 1000}, {5, 200, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocHarness h;
    // Put straight into the list, so that AddMark is first used on the mark under test and cannot
    // rearrange the starting marks.
    for (const Span& s : c.before) h.doc->m_listMarks.push_back(Mark(s.type, s.start, s.dur));
    h.doc->AddMark(Mark(c.added.type, c.added.start, c.added.dur));
    EXPECT_EQ(Spans(h.doc->m_listMarks), c.after);
  }
}

TEST(MarkRangeStats, CountsAndMarksTheBeatsInside) {
  DocHarness h;
  // Beats lie 1000 apart with the interval 700 + i and the rate 60 + i, so every statistic below
  // can be traced to one beat.
  for (int i = 0; i < 20; ++i) h.doc->m_listQRS.push_back(Beat(1000 * i, 700 + i, 60 + i));
  // Bigeminy over the beats of list indices 10..15 marks the odd ones.
  MarkRecord m = Mark(21, 9500, 5500);
  // The mark runs from 9500 to 15000 and holds beats 10 to 15, the last one exactly on its end.
  // The position of the first, 10000, is returned.
  EXPECT_EQ(h.doc->MarkRangeStats(m), 10000);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(h.doc->m_listQRS[i].nEctopy, (i == 11 || i == 13 || i == 15) ? 1 : 0) << i;
  EXPECT_EQ(m.nBeats, 6);
  EXPECT_EQ(m.nHRSum, 70 + 71 + 72 + 73 + 74 + 75);
  // The interval of beat 10, the first inside.
  EXPECT_EQ(m.nExtra, 710);
  EXPECT_EQ(m.nState, 716);  // the first beat after the mark
  // The position of the highest rate, which is 75 at beat 15.
  EXPECT_EQ(m.nMaxPos, 15000);
  EXPECT_EQ(m.nMinHR, 70);

  // A start exactly on a beat leaves that beat out; a mark over no beat
  // gets one beat and the empty extremes.
  MarkRecord tachy = Mark(10, 2000, 1000);
  h.doc->MarkRangeStats(tachy);
  EXPECT_EQ(tachy.nBeats, 1);
  EXPECT_EQ(h.doc->m_listQRS[2].nRhythm & 0x02, 0);
  EXPECT_EQ(h.doc->m_listQRS[3].nRhythm & 0x02, 0x02);
  MarkRecord none = Mark(3, 2100, 100);
  h.doc->MarkRangeStats(none);
  EXPECT_EQ(none.nBeats, 1);
  // No beat lowered the minimum, so it keeps its large starting value; readers of nMinHR must
  // expect it on a mark without beats.
  EXPECT_EQ(none.nMinHR, 268435455);
  EXPECT_EQ(none.nMaxHR, 0);
}

TEST(ResetAnalysis, KeepsOnlyBookmarksAndTellsTheViews) {
  DocHarness h;
  FakeView view;
  h.doc->AddView(&view);
  h.doc->m_listQRS.push_back(Beat(100));
  // The bookmarks of type 3 are out of time order on purpose: the reset has to keep their order
  // and not sort them.
  h.doc->m_listMarks = {Mark(3, 500, 10), Mark(10, 100, 5), Mark(3, 100, 10), Mark(2, 0, 400)};
  h.doc->m_shab[4].nCount = 9;
  h.doc->m_markTypes[10].nMarks = 4;
  h.doc->m_nCurPos = 77;
  h.doc->ResetAnalysis();
  EXPECT_EQ(Spans(h.doc->m_listMarks), (std::vector<Span>{{3, 500, 10}, {3, 100, 10}}));
  EXPECT_TRUE(h.doc->m_listQRS.empty());
  EXPECT_EQ(h.doc->m_shab[4].nCount, 0);
  EXPECT_EQ(h.doc->m_markTypes[10].nMarks, 0);
  // The views hear first of the position, which the reset leaves at 77, and then of the changed
  // beats.
  ASSERT_EQ(view.received.size(), 2u);
  EXPECT_EQ(view.received[0].code, UWM_POSITION);
  EXPECT_EQ(view.received[0].wParam, 77);
  EXPECT_EQ(view.received[1].code, UWM_BEATS_ADDED);
  EXPECT_EQ(view.received[1].lParam, 111);
}
