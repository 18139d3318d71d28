/*
 * Checks how a card's fields become a patient record: sleep times placed on dates, bad dates and
 * measures replaced, texts cut. Each test alters the card built by Card and passes it with the
 * fixed kNow to RecordPatientFromCard, so results don't depend on the clock.
 */
#include "recconv/record_patient.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/oletime.h"
#include "platform/text.h"
#include "tools/ecgfile/ecg_file_writer.h"

namespace {

std::int64_t Local(int y, int mo, int d, int h, int mi, int s = 0) {
  return *platform::MakeLocalTime({y, mo, d, h, mi, s});
}

PatientCard Card() {
  PatientCard card = ecgfile::DefaultCard();
  card.SetHasPatient(true);
  card.SetWriteTime({2024, 3, 31, 20, 15, 10});
  return card;
}

// Over a year after the card's date, so a fallback to kNow can't pass for a time read from the
// card.
const std::int64_t kNow = Local(2025, 7, 1, 12, 0);

TEST(RecordPatient, SleepPeriodOnTheStartDate) {
  struct Case {
    std::optional<std::pair<int, int>> start, end;
    std::int64_t sleepStart, sleepEnd;
  };
  const std::int64_t monitoringStart = Local(2024, 3, 31, 20, 15, 10);
  // An end earlier than the start moves to the next day: 22:00 to 7:00 ends on 1 April. A start of
  // 1:00 stays on 31 March although monitoring begins at 20:15. Without a start both times become
  // the monitoring start; without an end the period is empty.
  const Case cases[] = {
      {std::make_pair(22, 0), std::make_pair(7, 0), Local(2024, 3, 31, 22, 0), Local(2024, 4, 1, 7, 0)},
      {std::make_pair(1, 0), std::make_pair(6, 0), Local(2024, 3, 31, 1, 0), Local(2024, 3, 31, 6, 0)},
      {std::nullopt, std::make_pair(6, 0), monitoringStart, monitoringStart},
      {std::make_pair(23, 30), std::nullopt, Local(2024, 3, 31, 23, 30), Local(2024, 3, 31, 23, 30)},
  };
  for (const Case& c : cases) {
    PatientCard card = Card();
    card.SetSleepStart(c.start);
    card.SetSleepEnd(c.end);
    const PatientRecord p = RecordPatientFromCard(card, kNow);
    EXPECT_EQ(p.nStartTime, monitoringStart);
    EXPECT_EQ(p.nSleepStart, c.sleepStart);
    EXPECT_EQ(p.nSleepEnd, c.sleepEnd);
  }
}

TEST(RecordPatient, InvalidDatesAndOutOfRangeMeasures) {
  PatientCard card = Card();
  card.SetWriteTime({2023, 2, 29, 10, 0, 0});  // no such day
  card.SetBirthDate(1990, 13, 1);
  card.SetHeight(45);
  card.SetWeight(241);
  PatientRecord p = RecordPatientFromCard(card, kNow);
  EXPECT_EQ(p.nStartTime, kNow);
  EXPECT_EQ(p.dtBirth, platform::TimeToOleDate(kNow));
  EXPECT_EQ(p.nHeight, 170);
  EXPECT_EQ(p.nWeight, 70);

  // A real date before 1900 gives 0, not kNow as an impossible date does. Height 240 and weight 5
  // are still accepted.
  card.SetWriteTime({1899, 12, 31, 10, 0, 0});
  card.SetHeight(240);
  card.SetWeight(5);
  p = RecordPatientFromCard(card, kNow);
  EXPECT_EQ(p.nStartTime, 0);
  EXPECT_EQ(p.nHeight, 240);
  EXPECT_EQ(p.nWeight, 5);
}

TEST(RecordPatient, LongCardTextsAreCutAndTerminated) {
  PatientCard card = Card();
  std::memset(&card.bytes[PatientCard::kOffText1], 'A', 64);   // no NUL in its 64 bytes
  std::memset(&card.bytes[PatientCard::kOffText2], 'B', 32);
  std::memset(&card.bytes[PatientCard::kOffName], 'C', 80);
  const PatientRecord p = RecordPatientFromCard(card, kNow);
  EXPECT_EQ(p.Department(), std::string(31, 'A'));
  EXPECT_EQ(p.szDepartment[31], '\0');
  EXPECT_EQ(p.Anamnesis(), std::string(31, 'B'));
  EXPECT_EQ(p.Name(), std::string(31, 'C'));

  // A leading NUL makes the name empty even though the other 'C' bytes remain.
  card.bytes[PatientCard::kOffName] = 0;
  card.SetMale(false);
  const PatientRecord q = RecordPatientFromCard(card, kNow);
  EXPECT_EQ(q.Name(), "Неизвестный");
  EXPECT_EQ(q.nSex, 0);
}

}  // namespace
