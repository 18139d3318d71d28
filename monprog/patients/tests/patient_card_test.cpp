/*
 * Builds cards from one sample input and checks them byte by byte with literal offsets, so that a
 * changed offset constant shows up here and not only in the program that reads the card. The other
 * tests cover the name limit and the sex text.
 */
#include "monprog/patients/patient_card.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

PatientCardInput SampleInput() {
  PatientCardInput in;
  in.name = "Иванов Пётр";
  in.birthYear = 1956, in.birthMonth = 3, in.birthDay = 14;
  in.weightKg = 82, in.heightCm = 181;
  in.male = true;
  in.durationHours = 48;
  in.sampleRate = 800;
  in.channels = 2;
  in.bpOn = true;
  in.bpDayIntervalMin = 15, in.bpNightIntervalMin = 45;
  in.beep = true;
  in.sleepStart = std::make_pair(22, 30);
  in.writeTime = {2024, 5, 6, 7, 8, 9};
  return in;
}

TEST(PatientCard, BuildPlacesEveryFieldAtItsOffset) {
  const auto card = BuildPatientCard(SampleInput());
  ASSERT_TRUE(card);
  const auto& b = card->bytes;
  // The monitor's area stays zero; HasPatient needs byte 15 to be exactly 1, so it is false here.
  for (std::size_t i = 0; i <= 22; ++i) EXPECT_EQ(b[i], 0) << i;
  EXPECT_FALSE(card->HasPatient());
  EXPECT_EQ(b[25], 48);
  EXPECT_EQ(platform::FieldToUtf8(&b[26], 81), "Иванов Пётр");
  // Low byte first: 1956 is stored as 164, 7, since 164 + 7 * 256 = 1956.
  EXPECT_EQ(b[107] | b[108] << 8, 1956);
  EXPECT_EQ(b[109], 3);
  EXPECT_EQ(b[110], 14);
  EXPECT_EQ(b[111] | b[112] << 8, 2024);
  EXPECT_EQ(std::vector<int>(b.begin() + 113, b.begin() + 118), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(b[118] | b[119] << 8, 82);
  EXPECT_EQ(b[120] | b[121] << 8, 181);
  EXPECT_EQ(platform::FieldToUtf8(&b[203], 11), "мужской");
  EXPECT_TRUE(card->IsMale());
  EXPECT_EQ(b[457] | b[458] << 8, 800);
  EXPECT_EQ(b[459], 1);
  EXPECT_EQ(b[460], 15);
  EXPECT_EQ(b[461], 45);
  EXPECT_EQ(b[496], 1);
  EXPECT_EQ(b[497], 22);
  EXPECT_EQ(b[498], 30);
  EXPECT_EQ(b[499], 255);  // unset sleep end
  EXPECT_EQ(b[500], 255);
  EXPECT_EQ(b[501], 2);
  for (std::size_t i = 462; i < 496; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(PatientCard, NameOf31CharactersFitsAnd32AreRefused) {
  PatientCardInput in = SampleInput();
  in.name = std::string(31, 'A');
  EXPECT_TRUE(BuildPatientCard(in));
  // Counts characters, not bytes: the Cyrillic letter takes two bytes in UTF-8 but is one
  // character, which makes 32.
  in.name = "Щ" + std::string(31, 'A');
  EXPECT_FALSE(BuildPatientCard(in));
}

TEST(PatientCard, SexOtherThanMaleTextReadsFemale) {
  PatientCard card;
  EXPECT_FALSE(card.IsMale());  // empty field
  card.SetMale(false);
  EXPECT_FALSE(card.IsMale());
  card.SetMale(true);
  EXPECT_TRUE(card.IsMale());
}

}  // namespace
