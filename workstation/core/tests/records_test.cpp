// Byte layouts of the analysis records, the patient block and the
// blood-pressure record, and the mark-type table.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/archive.h"
#include "platform/text.h"
#include "record_fixtures.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/patient_record.h"
#include "workstation/core/records.h"
#include "workstation/core/s_ad.h"

using namespace platform;

// The expected numbers are the file format itself, so moving, resizing or renumbering a field
// breaks reading of stored records even where Encode and Decode still agree with each other.
TEST(Records, BeatFieldsSitAtTheirFileOffsets) {
  QrsBeatRecord b;
  b.nPos = 1000;
  b.nRR = 800;
  b.nRhythm = 0x21;
  b.nIso[2] = -7;
  b.nST[0] = 33;
  b.nFlags = 0x20;
  b.nClass = BeatClass::VentricularUnconfirmed;
  b.nShab = QrsBeatRecord::kShabNone;
  // Offset 36 is element 3 of a run of 4-byte words that starts at byte 24: 24 + 3 * 4.
  b.nReserved24[3] = 0x12345678;
  std::uint8_t bytes[QrsBeatRecord::kSize];
  b.Encode(bytes);
  EXPECT_EQ(LoadI32(bytes + 0), 1000);
  EXPECT_EQ(LoadI32(bytes + 4), 800);
  EXPECT_EQ(LoadI32(bytes + 36), 0x12345678);  // kept, not interpreted
  EXPECT_EQ(LoadI32(bytes + 52), 0x21);
  EXPECT_EQ(LoadI32(bytes + 64), -7);
  EXPECT_EQ(LoadI32(bytes + 80), 33);
  EXPECT_EQ(LoadI32(bytes + 100), 0x20);
  EXPECT_EQ(LoadI32(bytes + 120), 18);
  EXPECT_EQ(LoadI32(bytes + 124), INT_MAX);
  EXPECT_EQ(QrsBeatRecord::Decode(bytes), b);
}

TEST(Records, MarkFieldsSitAtTheirFileOffsets) {
  MarkRecord m = fixtures::Mark(36, 5000, 4000);
  m.nMinHR = 55;
  m.nExtra = -3;
  m.nState = 700;
  std::uint8_t bytes[MarkRecord::kSize];
  m.Encode(bytes);
  EXPECT_EQ(LoadI32(bytes + 0), 5000);
  EXPECT_EQ(LoadI32(bytes + 4), 4000);
  EXPECT_EQ(LoadI32(bytes + 32), 55);
  // The expected 36 is the fixture's first argument and equals the offset only by chance.
  EXPECT_EQ(LoadI16(bytes + 36), 36);
  EXPECT_EQ(LoadI16(bytes + 38), -3);
  EXPECT_EQ(LoadI16(bytes + 40), 700);
  EXPECT_EQ(MarkRecord::Decode(bytes), m);
}

TEST(Records, TemplateSlotRoundTripsAndHasItsFixedClasses) {
  auto t = std::make_unique<ShabTemplate>();
  t->nAccum[2][263] = -99;
  t->nCachedSumSq[1] = 1LL << 40;
  t->nCount = 12;
  t->nClass = BeatClass::Normal;
  std::vector<std::uint8_t> bytes(ShabTemplate::kSize);
  t->Encode(bytes.data());
  // Element 1 of the 8-byte sums lies at 6160 + 8 = 6168; three such sums end at 6184, where the
  // count begins.
  EXPECT_EQ(LoadI64(bytes.data() + 6160 + 8), 1LL << 40);
  EXPECT_EQ(LoadI32(bytes.data() + 6184), 12);
  EXPECT_EQ(ShabTemplate::Decode(bytes.data()), *t);
  EXPECT_EQ(FixedShabClass(35), 18);
  EXPECT_EQ(FixedShabClass(36), 19);
  EXPECT_EQ(FixedShabClass(37), 17);
  EXPECT_EQ(FixedShabClass(38), 20);
  EXPECT_EQ(FixedShabClass(39), 16);
  EXPECT_EQ(BeatClassShortName(19), "?SVEC");
}

TEST(Records, PatientBlockIs156BytesWithTheDoubleAt104) {
  PatientRecord p = DocumentDefaultPatient();
  // The name is given in UTF-8 and stored in Windows-1251, one byte a character: 11 bytes here
  // instead of 21.
  p.SetName("Иванов Иван");
  p.nStartTime = 1234567;
  p.nHeight = 181;
  p.SetStudyNumber("123456");  // cut to 4 characters
  p.recorderBytes[0] = 0x42;
  p.nSleepEnd = -5;
  std::uint8_t bytes[PatientRecord::kSize];
  p.Encode(bytes);
  EXPECT_EQ(Cp1251ToUtf8(reinterpret_cast<const char*>(bytes)), "Иванов Иван");
  EXPECT_EQ(LoadI32(bytes + 100), 1234567);
  EXPECT_DOUBLE_EQ(LoadF64(bytes + 104), p.dtBirth);
  EXPECT_EQ(bytes[116], 181);
  // Four characters and a zero fill bytes 134 to 138, right up to the recorder byte at 139; a
  // longer number would run into it.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 134)), "1234");
  EXPECT_EQ(bytes[139], 0x42);
  EXPECT_EQ(LoadI32(bytes + 152), -5);
  EXPECT_EQ(PatientRecord::Decode(bytes), p);
  EXPECT_EQ(p.nHeight, 181);
  EXPECT_EQ(DocumentDefaultPatient().nWeight, 75);
}

TEST(Records, UnterminatedPatientTextsAreReadBounded) {
  std::uint8_t bytes[PatientRecord::kSize];
  // No byte is zero, so a read that relied on a terminator would run past the end of the field.
  std::memset(bytes, 'A', sizeof bytes);
  PatientRecord p = PatientRecord::Decode(bytes);
  EXPECT_EQ(p.Name().size(), 32u);
  p.TerminateTexts();
  // The terminator takes the last of the 32 bytes, which costs one character; only after this step
  // may strlen be used, as on the next line.
  EXPECT_EQ(p.Name().size(), 31u);
  EXPECT_EQ(std::strlen(p.szStudyNumber), 4u);
}

TEST(Records, BloodPressureRecordKeepsItsCommentAt36) {
  S_AD a = fixtures::Measurement(4000, 130, 85);
  a.nFlags = S_AD::kFlagMotion;
  a.SetComment(std::string(200, 'x'));
  std::uint8_t bytes[S_AD::kSize];
  a.Encode(bytes);
  EXPECT_EQ(LoadI32(bytes + 4), 130);
  EXPECT_EQ(LoadI32(bytes + 32), 0x40);
  EXPECT_EQ(a.Comment().size(), 95u);
  // The 200 characters are cut to 95, so that the terminator lands in the 96th byte, 36 + 95 =
  // 131.
  EXPECT_EQ(bytes[36 + 95], 0);
  EXPECT_EQ(S_AD::Decode(bytes), a);
}

TEST(Records, LongListsUseTheCountEscape) {
  std::vector<QrsBeatRecord> beats(70000);
  std::vector<std::uint8_t> z2 = SerializeAnalysisState(beats, {});
  ASSERT_GE(z2.size(), 6u);
  // 70000 does not fit a 16-bit count, so FF FF announces a 32-bit little-endian one: 70000 =
  // 0x00011170, stored as 70 11 01 00.
  const std::uint8_t head[] = {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00};
  EXPECT_EQ(std::memcmp(z2.data(), head, 6), 0);
  // Six bytes of count, 128 for each beat and a 16-bit zero count for the empty mark list: 8960008
  // in all.
  EXPECT_EQ(z2.size(), 6 + 70000 * 128 + 2);
  AnalysisStateLoad back = ParseAnalysisState(z2);
  EXPECT_FALSE(back.damaged);
  EXPECT_EQ(back.state.beats.size(), 70000u);
  EXPECT_TRUE(back.state.marks.empty());

  AnalysisStateLoad empty = ParseAnalysisState(std::vector<std::uint8_t>{0, 0, 0, 0});
  EXPECT_FALSE(empty.damaged);
  EXPECT_TRUE(empty.state.beats.empty());
}

TEST(MarkTypes, TableHoldsNamesGroupsAndRows) {
  MarkTypeTable t;
  MarkTypeNaming naming;
  naming.leadNames = {"V1", "V5", "aVF"};
  InitMarkTypes(t, naming);
  EXPECT_EQ(t[15].strShort, "Пауза1700");
  EXPECT_EQ(t[16].strLong, "Пауза3000");
  // Lead names are handed out by position, so lead 1 ("V5") names both noise type 7 and ST type
  // 37, and lead 2 names ST type 38.
  EXPECT_EQ(t[6].strShort, "Шум V1");
  EXPECT_EQ(t[37].strShort, "S-T V5");
  EXPECT_EQ(t[38].strLong, "Эпизод ST aVF");
  EXPECT_EQ(t[26].strShort, "R на Т");  // Cyrillic
  EXPECT_EQ(t[34].strShort, "R на T");  // Latin
  EXPECT_NE(t[26].strShort, t[34].strShort);
  EXPECT_EQ(t[5].nParent, 4);
  EXPECT_EQ(t[5].bByCount, 0);
  EXPECT_EQ(t[27].bGroup, 1);
  EXPECT_EQ(t[27].nRowState, 1);
  EXPECT_EQ(t[18].strShort, "...");
  EXPECT_EQ(t[44].nId, 44);
  EXPECT_EQ(t[44].nRowHeight, 18);

  NameStLeadTypes(t, {"A", "B", "C"}, "Эпизод ST ");
  EXPECT_EQ(t[37].strShort, "S-T B");
  EXPECT_EQ(t[7].strShort, "Шум V5");  // noise types keep their names
}
