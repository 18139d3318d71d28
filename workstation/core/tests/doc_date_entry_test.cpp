// Typed dates and times that move the current position, and the age norms
// chosen from the patient's birth date.

#include <gtest/gtest.h>

#include "platform/oletime.h"
#include "record_fixtures.h"
#include "workstation/core/age_norms.h"

using namespace fixtures;

namespace {

// Every test starts from a document whose record begins on 12 March 2007 at 10:00, with no file
// opened: the start time and length are set by hand. The view is attached to the document so that
// a test can see which messages a change of position sends out.
class DateEntry : public ::testing::Test {
 protected:
  DateEntry() {
    doc.m_timeStart = LocalTimeOf(2007, 3, 12, 10, 0);
    // Two days at 400 positions a second, 69 120 000 in all. Texts that fall on the next day
    // therefore stay inside the record and are not cut to its end.
    doc.m_nSamples = SampleIndex(48) * 3600 * 400;
    h.doc->AddView(&view);
  }
  // Declared before doc, which is bound to the document inside it; members are initialised in the
  // order of their declaration.
  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  FakeView view;
};

}  // namespace

TEST_F(DateEntry, AcceptedTextsMoveThePosition) {
  struct Case {
    const char* text;
    std::int64_t seconds;  // after the record start
  };
  // From 10:00 to 14:05 is 14700 seconds, which is position 5 880 000.
  const std::int64_t hm1405 = 4 * 3600 + 5 * 60;
  const Case cases[] = {
      {"  12.03.07 14:05:00  ", hm1405},
      {"14:05 12.03.07", hm1405},
      {"12.03.2007 14:05:00", hm1405},
      {"12.03.07 14:05", hm1405},      // no seconds: read as 0
      {"14:05:00", hm1405},            // the start date
      {"09:30:00", 86400 - 30 * 60},   // before the start: the next day
      {"13.03.07 10:00:01", 86401},
      {"at 12.03.07 14:05:00!", hm1405},
  };
  // The first five cases end at the same position, so a view must be told even when the typed time
  // leaves the position where it was.
  for (const Case& c : cases) {
    std::string text = c.text;
    view.received.clear();
    EXPECT_EQ(doc.ParseDateTime(text), 0) << c.text;
    EXPECT_EQ(doc.m_nCurPos, c.seconds * 400) << c.text;
    ASSERT_EQ(view.received.size(), 1u) << c.text;
    EXPECT_EQ(view.received[0].wParam, c.seconds * 400) << c.text;
  }
  EXPECT_TRUE(h.prompt.messages.empty());
  EXPECT_EQ(h.frame.positionsTyped, 8);
}

TEST_F(DateEntry, RefusedTextsTellTheUser) {
  // In order: day 32, month 13, year 89, hour 24, minute 60, digits without separators, nothing at
  // all, the wrong separators, and a valid date with an overlong tail.
  for (const char* bad : {"32.01.07 10:00:00", "12.13.07 10:00:00", "12.03.89 10:00:00", "12.03.07 24:00:00",
                          "12.03.07 10:60:00", "1234567", "", "12-03-07 10-00-00",
                          "12.03.07 10:00:00 0123456789012345678901234567890123456789012345"}) {
    std::string text = bad;
    // No accepted text above gives 77, so finding it afterwards shows that the refusal left the
    // position alone.
    doc.m_nCurPos = 77;
    h.prompt.messages.clear();
    EXPECT_EQ(doc.ParseDateTime(text), 1) << bad;
    EXPECT_EQ(doc.m_nCurPos, 77) << bad;
    ASSERT_EQ(h.prompt.messages.size(), 1u) << bad;
    EXPECT_EQ(h.prompt.messages[0].text, "Не понятный формат даты");
    EXPECT_EQ(h.prompt.messages[0].caption, "Проблема");
  }
}

TEST_F(DateEntry, AFarDateStopsAtTheRecordEnd) {
  // Year 87 is still accepted and read as 2087, while 89 is refused above. The distance is about
  // 10^12 positions, more than 32 bits hold, and must end at the record's last position instead of
  // wrapping round.
  std::string text = "12.03.87 10:00:00";  // eighty years on
  EXPECT_EQ(doc.ParseDateTime(text), 0);
  EXPECT_EQ(doc.m_nCurPos, doc.m_nSamples);
}

TEST_F(DateEntry, TheGoToTimeDialogTakesTheTypedText) {
  h.prompt.typedDateTime = "12.03.07 11:00:00";
  doc.OnGoToTime();
  EXPECT_EQ(doc.m_nCurPos, 3600 * 400);
  // An empty optional stands for the cancelled dialog; the position from the first call has to
  // survive it.
  h.prompt.typedDateTime.reset();  // cancelled
  doc.OnGoToTime();
  EXPECT_EQ(doc.m_nCurPos, 3600 * 400);
}

TEST(AgeNorms, CompletedYearsPickTheRow) {
  const std::int64_t start = LocalTimeOf(2020, 6, 15, 12, 0);
  auto born = [](int y, int m, int d) { return platform::ToOleDate(platform::DateTime{y, m, d, 0, 0, 0}); };
  // The birthday itself completes the year; born one day later, the patient is still 29.
  EXPECT_EQ(AgeInYears(start, born(1990, 6, 15)), 30);
  EXPECT_EQ(AgeInYears(start, born(1990, 6, 16)), 29);
  EXPECT_EQ(AgeInYears(start, born(1990, 7, 1)), 29);
  EXPECT_EQ(AgeInYears(start, born(1990, 5, 30)), 30);
  // Ages 0 and 1 share row 0, after that the row is the age less one, and from 18 on it stays at
  // 17.
  for (auto [age, row] : {std::pair{0, 0}, {1, 0}, {2, 1}, {17, 16}, {18, 17}, {60, 17}})
    EXPECT_EQ(AgeGroupOf(age), row) << age;

  DocHarness h;
  CQuorvelDoc& doc = *h.doc;
  doc.m_timeStart = start;
  // A value put into row 4 alone: a patient of five must get exactly this row copied into
  // m_adNorm.
  doc.theAdNorm[4].nSysDayHigh = 104;
  doc.m_patient.dtBirth = born(2015, 1, 1);
  doc.SelectAgeNorms();
  EXPECT_EQ(doc.m_nPatientAge, 5);
  EXPECT_EQ(doc.m_nAgeGroup, 4);
  EXPECT_EQ(doc.m_adNorm.nSysDayHigh, 104);
  doc.m_patient.dtBirth = born(1950, 1, 1);
  doc.SelectAgeNorms();
  EXPECT_EQ(doc.m_nAgeGroup, kAdultAgeGroup);
  EXPECT_EQ(doc.m_adNorm, doc.theAdNorm[kAdultAgeGroup]);
}
