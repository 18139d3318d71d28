/*
 * Feeds synthetic three-lead complexes to the template matcher and checks the slot, class and
 * population that result. Fixture owns the sample buffer and the slot array and the matcher works
 * on both in place, so a test draws shapes, makes beat records over them and reads the slots
 * directly. Classify builds on the slots left by earlier calls, which makes the order of beats
 * part of a test's expectation. SortTemplates is tested apart from the matcher, on a bare slot
 * array.
 */
#include "workstation/analysis/shab_matcher.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A record of `count` frames holding one complex shape per beat position.
struct Fixture {
  std::vector<std::int16_t> frames;
  std::unique_ptr<std::array<ShabTemplate, kShabSlots>> slots = std::make_unique<std::array<ShabTemplate, kShabSlots>>();
  CShabMatcher matcher;

  explicit Fixture(int count = 40000) : frames(std::size_t(count) * 3, 0) {
    matcher.SetSettings(ShabOpt{});
    matcher.Reset();
    matcher.BindSlots(slots->data());
    // Put draws into the buffer after this call and the matcher still sees it, so frames must not
    // be resized later: a reallocation would leave the matcher with a dangling pointer.
    matcher.SetSamples(frames.data(), count);
  }
  // A complex whose fiducial point (position - 256) is at `fiducial`;
  // `width` in frames, `scale` per lead.
  void Put(int fiducial, double width, std::array<double, 3> scale, double tilt = 0.0) {
    // Covers frames fiducial - 60 to fiducial + 99 with no bounds check, so the caller must keep
    // that stretch inside the record. Samples are overwritten, not summed.
    for (int j = -60; j < 100; ++j) {
      const double x = j / width;
      for (int l = 0; l < 3; ++l)
        frames[std::size_t(fiducial + j) * 3 + l] =
            static_cast<std::int16_t>(scale[l] * (300.0 * std::exp(-0.5 * x * x) + tilt * j));
    }
  }
  QrsBeatRecord Beat(int fiducial, int rhythm = 0, int flags = 0) {
    QrsBeatRecord r;
    r.nPos = fiducial + 256;
    r.nRhythm = rhythm;
    r.nFlags = flags;
    return r;
  }
};

}  // namespace

TEST(ShabMatcher, SameShapeJoinsItsSlotOtherShapeOpensOne) {
  Fixture f;
  f.Put(1000, 6, {1, 0.8, 0.6});
  f.Put(2000, 6, {1, 0.8, 0.6});
  // Three times as wide, inverted in leads 1 and 3 and sloped, so it is too unlike slot 0 to join
  // it.
  f.Put(3000, 18, {-1, 0.5, -0.6}, 2.0);
  QrsBeatRecord a = f.Beat(1000), b = f.Beat(2000), c = f.Beat(3000);
  f.matcher.Classify(a);
  f.matcher.Classify(b);
  f.matcher.Classify(c);
  EXPECT_EQ(a.nShab, 0);
  EXPECT_EQ(b.nShab, 0);
  EXPECT_EQ(c.nShab, 1);
  EXPECT_EQ(a.nClass, BeatClass::Normal);
  EXPECT_EQ((*f.slots)[0].nCount, 2);
  EXPECT_EQ(f.matcher.BeatCount(), 3);
  // A ventricular candidate of the first shape does not join the normal slot.
  QrsBeatRecord v = f.Beat(2000, QrsBeatRecord::kRhythmPrematureWide);
  f.matcher.Classify(v);
  EXPECT_EQ(v.nShab, 2);
  EXPECT_EQ(v.nClass, BeatClass::Ventricular);
  EXPECT_EQ((*f.slots)[2].nClass, BeatClass::Ventricular);
}

TEST(ShabMatcher, FlatLeadCorrelatesZero) {
  Fixture f;
  f.Put(1000, 6, {1, 0.8, 0});  // lead 3 flat
  QrsBeatRecord a = f.Beat(1000);
  ShabTemplate work;
  f.matcher.BuildBeatWindow(a, work);
  ShabTemplate slot = work;
  EXPECT_EQ(f.matcher.Correlate(slot, work, 0), 100);
  EXPECT_EQ(f.matcher.Correlate(slot, work, 2), 0);
  // With the flat lead's threshold at 0 (a blocked lead) the shape still
  // matches its own slot.
  f.matcher.SetThreshold(2, 0);
  // Copied before Classify fills in a, so b arrives without a slot or class.
  QrsBeatRecord b = a;
  f.matcher.Classify(a);
  f.matcher.Classify(b);
  EXPECT_EQ(b.nShab, 0);
}

TEST(ShabMatcher, FlaggedBeatsGoToFixedSlotsUncounted) {
  struct Case {
    int rhythm, flags, slot, cls;
  };
  // A noisy beat of plain rhythm goes to 38, while rhythms 33 and 1 pick 35 and 36. Flags 0x10 and
  // 0x20 lead to 39, and 0x10 does so even with rhythm 33.
  for (const Case k : {Case{0, 1, 38, 20}, Case{33, 2, 35, 18}, Case{1, 4, 36, 19}, Case{33, 0x10, 39, 16},
                       Case{0, 0x20, 39, 16}}) {
    Fixture f;
    f.Put(1000, 6, {1, 1, 1});
    QrsBeatRecord r = f.Beat(1000, k.rhythm, k.flags);
    f.matcher.Classify(r);
    EXPECT_EQ(r.nShab, k.slot) << k.flags;
    EXPECT_EQ(r.nClass, k.cls) << k.flags;
    EXPECT_EQ(f.matcher.BeatCount(), 0);
    EXPECT_EQ((*f.slots)[0].nCount, 0);
  }
}

TEST(ShabMatcher, FullLearnedSlotsSendNewShapesToFixedSlots) {
  Fixture f;
  f.Put(1000, 6, {1, 1, 1});
  // A nonzero count marks a learned slot as taken, and the unknown class keeps the beats below
  // from joining it although their shape is never compared with a real one.
  for (int s = 0; s < kShabLearnedSlots; ++s) {
    (*f.slots)[s].nCount = 1;
    (*f.slots)[s].nClass = 99;  // no kind matches
  }
  struct Case {
    int rhythm, slot, cls;
  };
  for (const Case k : {Case{0, 37, 17}, Case{1, 36, 19}, Case{33, 35, 18}}) {
    QrsBeatRecord r = f.Beat(1000, k.rhythm);
    f.matcher.Classify(r);
    EXPECT_EQ(r.nShab, k.slot);
    EXPECT_EQ(r.nClass, k.cls);
  }
}

TEST(ShabMatcher, PopulationAbove128FreezesTheShape) {
  Fixture f;
  f.Put(1000, 6, {1, 1, 1});
  f.Put(2000, 30, {1, 1, 1});
  ShabTemplate& slot = (*f.slots)[0];
  ShabTemplate work;
  f.matcher.BuildBeatWindow(f.Beat(1000), work);
  // Brings the count to 129, the first value above the limit, so the differently shaped beat added
  // next may raise the count but not alter the sums.
  for (int i = 0; i < 129; ++i) f.matcher.AddToTemplate(slot, work);
  const ShabTemplate before = slot;
  f.matcher.BuildBeatWindow(f.Beat(2000), work);
  f.matcher.AddToTemplate(slot, work);
  EXPECT_EQ(slot.nCount, 130);
  for (int j = 0; j < ShabTemplate::kSamplesUsed; ++j) ASSERT_EQ(slot.nAccum[0][j], before.nAccum[0][j]);
  // Removal scales the first 16 members' sum back.
  ShabTemplate small;
  f.matcher.AddToTemplate(small, work);
  f.matcher.AddToTemplate(small, work);
  // Two equal beats give a sum of 2w; removing one scales it by 1/2, which leaves exactly w.
  f.matcher.RemoveFromTemplate(small);
  EXPECT_EQ(small.nCount, 1);
  EXPECT_EQ(small.nAccum[0][96], work.nAccum[0][96]);
}

TEST(ShabMatcher, WindowOutsideTheRecordReadsTheFirstSample) {
  Fixture f(1000);
  ShabTemplate work;
  QrsBeatRecord r = f.Beat(900);  // window reaches past the end
  f.frames[0] = 7;
  f.matcher.BuildBeatWindow(r, work);
  EXPECT_EQ(work.nAccum[0][ShabTemplate::kSamplesUsed - 1], 0);
}

TEST(SortTemplates, OrdersByPopulationAndAlwaysShowsSlot39) {
  auto slots = std::make_unique<std::array<ShabTemplate, kShabSlots>>();
  int order[kShabSlots];
  EXPECT_EQ(SortTemplates(slots->data(), order), 3);
  EXPECT_EQ(order[0], 0);
  EXPECT_EQ(order[1], 1);
  EXPECT_EQ(order[2], 39);

  (*slots)[0].nCount = 5;
  (*slots)[1].nCount = 9;
  (*slots)[2].nCount = 5;
  (*slots)[3].nCount = 12;
  (*slots)[36].nCount = 1;
  EXPECT_EQ(SortTemplates(slots->data(), order), 6);
  // Populations 12, 9, 5, 5 and 1 in descending order; slots 0 and 2 tie at 5 and keep their index
  // order. Slot 39 comes last with no beats at all.
  EXPECT_EQ((std::vector<int>(order, order + 6)), (std::vector<int>{3, 1, 0, 2, 36, 39}));
  EXPECT_EQ((*slots)[36].nClass, BeatClass::SupraventricularUnconfirmed);
}
