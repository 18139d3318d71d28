/*
 * Checks the edits that can be made to a finished measurement list: excluding and restoring a
 * record, entering new pressures, shifting the list by a correction and stepping from record to
 * record. The cases build S_AD records in memory, call the editing functions directly and read the
 * fields back. Records are changed in place, so later checks in a case often build on values that
 * earlier calls left behind.
 */
#include <gtest/gtest.h>

#include "workstation/bp/bp_editing.h"

namespace {

// The time is stored unscaled, and the fields not set here stay at their defaults.
S_AD At(std::int32_t time, bool excluded = false) {
  S_AD m;
  m.nTime = time;
  m.nSys = 120;
  m.nDia = 80;
  if (excluded) m.nFlags = S_AD::kFlagExcluded;
  return m;
}

}  // namespace

TEST(BpEditing, ExcludeAndRestoreRoundTrip) {
  S_AD m;
  m.SetComment("Артефакт движения. ");
  ToggleMeasurementExclusion(m);
  EXPECT_FALSE(m.Valid());
  EXPECT_EQ(m.Comment(), "Исключен. Артефакт движения. ");
  ToggleMeasurementExclusion(m);
  EXPECT_TRUE(m.Valid());
  EXPECT_EQ(m.Comment(), "Артефакт движения. ");

  // 92 characters grow to 95: the prefix pushes the end out.
  S_AD full;
  full.SetComment(std::string(92, 'a'));
  ToggleMeasurementExclusion(full);
  // The mark with its blank takes 10 characters, which leaves room for 85 of the 92 letters.
  EXPECT_EQ(full.Comment(), "Исключен. " + std::string(85, 'a'));

  // Restoring removes the first mark anywhere in the comment.
  S_AD marked;
  marked.nFlags = S_AD::kFlagExcluded;
  marked.SetComment("врач: Исключен.   повтор");
  ToggleMeasurementExclusion(marked);
  // The mark goes without the blanks around it: one before and three after remain as four. At the
  // start of a comment, as in the round trip above, the blank after it goes too.
  EXPECT_EQ(marked.Comment(), "врач:    повтор");
  S_AD plain;
  plain.nFlags = S_AD::kFlagExcluded;
  plain.SetComment("  без пометки");
  ToggleMeasurementExclusion(plain);
  // With no mark to remove, the text keeps even its leading blanks.
  EXPECT_EQ(plain.Comment(), "  без пометки");
}

TEST(BpEditing, EditDefaultsAndApply) {
  S_AD failed;
  const S_AD shown = EditDefaults(failed);
  EXPECT_EQ(shown.nSys, 120);
  EXPECT_EQ(shown.nDia, 80);
  S_AD inverted;
  inverted.nSys = 90;
  inverted.nDia = 95;
  EXPECT_EQ(EditDefaults(inverted).nDia, 55);

  S_AD m = At(0);
  m.nPulse = 60;
  // Equal pressures are refused as well as inverted ones.
  EXPECT_EQ(ApplyMeasurementEdit(m, 130, 130, 70), BpEditError::SysNotAboveDia);
  EXPECT_EQ(ApplyMeasurementEdit(m, 301, 80, 70), BpEditError::SysRange);
  EXPECT_EQ(ApplyMeasurementEdit(m, 130, 19, 70), BpEditError::DiaRange);
  EXPECT_EQ(ApplyMeasurementEdit(m, 130, 80, 281), BpEditError::PulseRange);
  EXPECT_EQ(m.nSys, 120);  // nothing written on a failed check
  EXPECT_EQ(ApplyMeasurementEdit(m, 140, 90, 75), BpEditError::None);
  EXPECT_EQ(m.nSys, 140);
  EXPECT_EQ(m.nPulsePressure, 50);
  // 75 * 140 / 100: derived again from the new pulse and systolic.
  EXPECT_EQ(m.nProduct, 105);
  EXPECT_EQ(m.nMean, 0);  // not filled in before, left empty
}

TEST(BpEditing, CorrectionByThePhysiciansReadings) {
  BpCorrection c;
  c.nDeviceSys[0] = 150;
  c.nDeviceSys[1] = 140;
  c.nDoctorSys[0] = 140;
  c.nDoctorSys[1] = 130;
  c.nDeviceDia[0] = 18;  // shown as it came, below the DBP range
  c.nDeviceDia[1] = 90;
  c.nDoctorDia[0] = 35;
  c.nDoctorDia[1] = 85;
  c.nNewDia[0] = 77;
  // Replaces the 77 put in by hand: a new value is the device reading minus the delta, so 18 + 6 =
  // 24 and 90 + 6 = 96.
  c.Recompute();
  EXPECT_EQ(c.DeltaSys(), 10);
  EXPECT_EQ(c.nNewSys[0], 140);
  EXPECT_EQ(c.nNewSys[1], 130);
  EXPECT_EQ(c.DeltaDia(), -6);  // -12 / 2
  EXPECT_EQ(c.nNewDia[0], 24);
  EXPECT_EQ(c.nNewDia[1], 96);
  // The sums differ by 108 - 111 = -3, and halving truncates toward zero to -1.
  c.nDoctorDia[0] = 26;         // delta -1: 18 + 1 leaves the range
  c.Recompute();
  EXPECT_EQ(c.nNewDia[0], 24);  // keeps its value
  EXPECT_EQ(c.nNewDia[1], 91);
  c.nDoctorSys[0] = 141;
  EXPECT_EQ(c.DeltaSys(), 9);  // (290 - 271) / 2
  c.nDoctorSys[0] = 142;
  EXPECT_EQ(c.DeltaSys(), 9);  // 17 / 2 truncates
  c.nDoctorSys[0] = 180;
  c.nDoctorSys[1] = 180;
  EXPECT_EQ(c.DeltaSys(), -35);  // -70 / 2
  c.Recompute();
  EXPECT_EQ(c.nNewSys[0], 185);
  EXPECT_EQ(c.nNewSys[1], 175);

  std::vector<S_AD> list = {At(0), At(1, true), At(2)};
  list[2].nSys = 0;  // a failed measurement keeps its zero
  list[0].nDia = 30;
  // The shifts are subtracted, and each pressure is checked on its own: the first record takes 120
  // - 10 although its diastolic is left alone.
  EXPECT_TRUE(ApplyCorrectionToAll(list, 10, 15));
  EXPECT_EQ(list[0].nSys, 110);
  EXPECT_EQ(list[0].nDia, 30);  // 15 would leave the range
  EXPECT_EQ(list[1].nSys, 110);  // excluded ones too
  EXPECT_EQ(list[1].nDia, 65);
  EXPECT_EQ(list[1].nPulsePressure, 45);
  EXPECT_EQ(list[2].nSys, 0);
  EXPECT_FALSE(ApplyCorrectionToAll(list, 0, 0));
}

TEST(BpEditing, StepAndFollowThePosition) {
  const std::vector<S_AD> list = {At(100), At(200, true), At(300), At(400)};
  // The search starts strictly after the given time, so the record at 100 does not find itself.
  EXPECT_EQ(NextValidMeasurement(list, 100), 2u);      // 200 is excluded
  EXPECT_EQ(NextValidMeasurement(list, 0), 0u);
  EXPECT_FALSE(NextValidMeasurement(list, 400));
  EXPECT_EQ(PreviousValidMeasurement(list, 300), 0u);
  EXPECT_FALSE(PreviousValidMeasurement(list, 100));
  EXPECT_EQ(MeasurementRowForPosition(list, 250), 2);  // between two: the later
  EXPECT_EQ(MeasurementRowForPosition(list, 200), 1);
  // Past the last record the last row is given. Excluded records count as rows here, while the
  // stepping functions pass over them.
  EXPECT_EQ(MeasurementRowForPosition(list, 999), 3);
  EXPECT_EQ(MeasurementRowForPosition({}, 0), -1);
}
