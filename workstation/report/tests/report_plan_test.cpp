// The section plan of the built report over hand-made mark statistics.

#include <gtest/gtest.h>

#include "workstation/core/quorvel_doc.h"
#include "workstation/report/report_plan.h"

namespace report {
namespace {

// Fixture for the section planner. Tests switch on items in m_nReportCheck and fill m_markStat by
// hand, then read the steps PlanReportSections returns.
class Plan : public ::testing::Test {
 protected:
  Plan() : doc(Services()) {
    // Everything starts switched off, so a plan holds just what the test itself chose.
    doc.m_nReportCheck.fill(0);
  }
  DocumentServices Services() {
    DocumentServices s;
    s.locks = &locks;
    return s;
  }
  // Marks of `type`; the representative mark starts at `start` and lasts `dur`.
  void Marks(int type, int count, std::int32_t start, std::int32_t dur) {
    // Positions and durations are in samples, 400 to the second. Slots 9/10 and 12/13 get the same
    // mark, so whichever pair a section reads, the expected centre is the same.
    auto& r = doc.m_markStat[static_cast<std::size_t>(type)];
    r[0] = count;
    r[1] = dur * count;
    r[2] = count * 3;
    r[9] = start;
    r[10] = dur;
    r[12] = start;
    r[13] = dur;
  }
  std::vector<StepKind> Kinds() const {
    std::vector<StepKind> k;
    for (const ReportStep& s : PlanReportSections(doc)) k.push_back(s.kind);
    return k;
  }
  // Must stay declared before doc, whose constructor receives the address of this member through
  // Services().
  SharedLocks locks;
  CQuorvelDoc doc;
};

using K = StepKind;

TEST_F(Plan, NothingChosenIsOnePageMark) {
  // Statistics alone must not open a section; the item has to be chosen as well.
  Marks(MarkType::Tachycardia, 2, 1000, 500);
  EXPECT_EQ(Kinds(), std::vector<K>{K::PageMark});
}

TEST_F(Plan, LongEpisodesGetThreeFragmentsAndShortOnesOne) {
  doc.m_nReportCheck[6] = doc.m_nReportCheck[8] = 1;
  // 8000 samples is just long enough for three fragments and 7999 is one too short. The total is 2
  // * 8000 = 16000 samples, or 40 s, the 00:00:40 expected below.
  Marks(MarkType::Tachycardia, 2, 40000, 8000);
  Marks(MarkType::Arrhythmia, 1, 100000, 7999);
  const std::vector<ReportStep> steps = PlanReportSections(doc);
  std::vector<std::pair<std::int64_t, int>> fragments;
  for (const ReportStep& s : steps)
    if (s.kind == K::Fragment) fragments.emplace_back(s.centre, s.band);
  // Start, middle (no band), end; then the short episode's middle.
  EXPECT_EQ(fragments, (std::vector<std::pair<std::int64_t, int>>{{40000, 1}, {44000, 0}, {48000, 1}, {103999, 1}}));
  // The first section follows the opening page mark without a second one.
  EXPECT_EQ(steps[0].kind, K::PageMark);
  EXPECT_EQ(steps[1].kind, K::Text);
  EXPECT_NE(steps[1].text.find("ТАХИКАРДИЧЕСКИЕ РИТМЫ (>110/мин)"), std::string::npos);
  EXPECT_NE(steps[2].text.find("Всего эпизодов - 2. Общая длительность 00:00:40"), std::string::npos);
  // The second rhythm section starts a new page.
  int marks = 0;
  // One mark opens the report and one precedes the arrhythmia section.
  for (const ReportStep& s : steps) marks += s.kind == K::PageMark;
  EXPECT_EQ(marks, 2);
}

TEST_F(Plan, SupraventricularBlockNeedsAnItemThatHasAControl) {
  Marks(MarkType::SvGroup, 3, 0, 0);
  Marks(MarkType::SvCouplet, 3, 5000, 300);
  doc.m_nReportCheck[16] = 1;  // stored, but no control edits it
  EXPECT_EQ(Kinds(), std::vector<K>{K::PageMark});
  doc.m_nReportCheck[11] = 1;
  const std::vector<ReportStep> steps = PlanReportSections(doc);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[1].text, "ГИПЕРАКТИВНЫЕ ДИЗРИТМИИ\n\n");
  EXPECT_EQ(steps[2].kind, K::Fragment);
  // Centre of the representative mark: 5000 + 300 / 2.
  EXPECT_EQ(steps[2].centre, 5150);
  EXPECT_EQ(steps[2].text, "Спаренные наджелудочковые эктопические возбуждения типа N:2. Всего: 3");
}

TEST_F(Plan, TablesSitBetweenPageMarksAndStEpisodesNameTheirLead) {
  // Item 32 asks for the tables, item 25 for the second ST lead.
  doc.m_nReportCheck[32] = doc.m_nReportCheck[25] = 1;
  Marks(MarkType::StLead2, 1, 9000, 400);
  const std::vector<ReportStep> steps = PlanReportSections(doc);
  // The mark that closes the tables also starts the ST page, so no second one follows it.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].kind, K::PageMark);
  EXPECT_EQ(steps[1].kind, K::PageMark);
  EXPECT_EQ(steps[2].kind, K::Tables);
  EXPECT_EQ(steps[3].kind, K::PageMark);
  EXPECT_EQ(steps[4].kind, K::Text);
  EXPECT_EQ(steps[5].kind, K::Fragment);
  // Leads count from 0, so StLead2 gives 1.
  EXPECT_EQ(steps[5].lead, 1);
  EXPECT_EQ(steps[5].text.rfind("Эпизод ST ", 0), 0u);
}

}  // namespace
}  // namespace report
