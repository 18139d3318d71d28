/*
 * Checks how the frame's stored settings survive a round trip through the profile and what takes
 * the place of bad ones. The profile tests write a value into a Sandbox's own profile, sound or
 * damaged, and read it back through the loader, so no test sees another's settings. The rest call
 * plain functions for the screen check, the selection, the device list, the title and the instance
 * slots.
 */
#include "workstation/mainwnd/frame_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/profile.h"
#include "workstation/mainwnd/instance_slot.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/mainwnd/tests/frame_fixture.h"

namespace fs = std::filesystem;
using namespace mainwnd_test;

TEST(FrameSettings, ScalesAndRectsAreTakenOnlyAtTheirExactSize) {
  Sandbox box;
  platform::Profile p(box.Profile());
  // With each byte 1, a block taken in spite of its size would not read as the default 6, 2, 1.
  std::vector<std::uint8_t> scales(119, 1);
  EXPECT_TRUE(p.WriteBinary("Sizes", "Mashtabes", scales.data(), scales.size()));
  EXPECT_EQ(LoadScales(p)[9], (StripScaleRecord{6, 2, 1}));
  ScaleTable stored = DefaultScales();
  stored[3] = {8, 3, 4};
  stored[4] = {1, 2, 3};   // spacing below 4
  stored[5] = {6, -1, 1};  // no such speed
  // Storing succeeds with the two bad entries in the table. After the round trip those two read as
  // the default while entry 3 keeps its values: one bad entry does not cost the others.
  EXPECT_TRUE(StoreScales(p, stored));
  EXPECT_EQ(LoadScales(p)[3], (StripScaleRecord{8, 3, 4}));
  EXPECT_EQ(LoadScales(p)[4], (StripScaleRecord{6, 2, 1}));
  EXPECT_EQ(LoadScales(p)[5], (StripScaleRecord{6, 2, 1}));

  std::vector<std::uint8_t> rect(15, 0);
  EXPECT_TRUE(p.WriteBinary("Sizes", "FrameRect", rect.data(), rect.size()));
  EXPECT_FALSE(LoadFrameRect(p, "FrameRect"));
  EXPECT_TRUE(StoreFrameRect(p, "FrameRect", {10, 20, 810, 620}));
  // The result may be empty, so this has to stop the test before the next line dereferences it.
  ASSERT_TRUE(LoadFrameRect(p, "FrameRect"));
  EXPECT_EQ(LoadFrameRect(p, "FrameRect")->Width(), 800);
}

TEST(FrameSettings, RatiosThatAreNotFractionsFallBackToTheDefaults) {
  Sandbox box;
  platform::Profile p(box.Profile());
  RatioTable stored = DefaultRatios();
  stored[1] = {0.5f, 0.5f};
  // A pair falls back as a whole: 0.3 is a good fraction but goes with its neighbour. NaN compares
  // false with everything, so a check for "below 0 or above 1" would let it through.
  stored[2] = {std::nanf(""), 0.3f};
  stored[3] = {0.7f, INFINITY};
  stored[5] = {1e30f, 0.1f};
  stored[6] = {-0.2f, 0.3f};
  stored[7] = {1.0f, 0.0f};  // pushes the second row out of view: a fraction
  EXPECT_TRUE(StoreRatios(p, stored));
  const RatioTable loaded = LoadRatios(p);
  const RatioTable defaults = DefaultRatios();
  EXPECT_EQ(loaded[1], stored[1]);
  EXPECT_EQ(loaded[7], stored[7]);
  for (int i : {2, 3, 5, 6}) EXPECT_EQ(loaded[std::size_t(i)], defaults[std::size_t(i)]) << i;
}

// Right and bottom must stay below the screen's size: 1023 passes on a width of 1024, and 1024
// does not.
TEST(FrameSettings, TheStartRectangleMustLieInsideTheScreen) {
  struct Case {
    FrameRect r;
    bool ok;
  } cases[] = {
      {{0, 0, 1023, 767}, true},
      {{0, 0, 1024, 768}, false},  // bottom-right corner on the screen's edge
      {{100, 100, 100, 500}, false},  // zero width
      {{-5, 0, 500, 500}, false},
      {{10, 10, 5, 500}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FrameRectOnScreen(c.r, 1024, 768), c.ok) << c.r.left << "," << c.r.right;
}

TEST(FrameSettings, DeviceSelectionIsClampedToTheList) {
  EXPECT_EQ(ClampCurSel(7, 3), 2);
  EXPECT_EQ(ClampCurSel(-1, 3), 0);
  EXPECT_EQ(ClampCurSel(1, 3), 1);
  // An empty list also gives 0, so the result is an index to use only after checking that the list
  // has entries.
  EXPECT_EQ(ClampCurSel(5, 0), 0);
}

TEST(FrameSettings, DeviceListRoundTripsAndRefusesATruncatedFile) {
  CBtDeviceList list;
  BtDevice d;
  std::memcpy(d.name.data(), "QUO123", 6);
  d.address = {1, 2, 3, 4, 5, 6};
  list.m_devices = {d, d, d};
  const std::vector<std::uint8_t> bytes = list.Store();
  // Two bytes come ahead of 70 for each device: 2 + 3 * 70 = 212.
  EXPECT_EQ(bytes.size(), 2u + 3 * 70);
  CBtDeviceList back;
  ASSERT_TRUE(back.Load(bytes));
  ASSERT_EQ(back.m_devices.size(), 3u);
  EXPECT_EQ(back.m_devices[2].Name(), "QUO123");
  // One byte short, 211, is refused, and the three devices loaded before are dropped rather than
  // left standing beside a failed load.
  EXPECT_FALSE(back.Load(std::span(bytes).first(bytes.size() - 1)));
  EXPECT_TRUE(back.m_devices.empty());
}

TEST(FrameSettings, AMissingSearchFolderFallsBackToTheDataFolder) {
  Sandbox box;
  platform::Profile p(box.Profile());
  const fs::path gone = box.Path() / "deleted";
  EXPECT_TRUE(p.WriteString("Settings", "PrevSearchPath", gone.string() + "/"));
  EXPECT_TRUE(p.WriteString("Settings", "FolderArhiv", "/arch/"));
  const RecordFolders f = ResolveRecordFolders(p, box.Home());
  const std::string data = (box.Home() / "Holter_DataFiles").string() + "/";
  EXPECT_EQ(f.search.string(), data);
  EXPECT_TRUE(fs::is_directory(box.Home() / "Holter_DataFiles"));
  // The fallback is written back to the profile, so the missing folder is not met again at the
  // next start. The write folder, never stored here, takes the same path.
  EXPECT_EQ(p.GetString("Settings", "PrevSearchPath"), data);
  EXPECT_EQ(f.write.string(), data);
  EXPECT_EQ(p.GetString("Settings", "FolderWrite"), data);
  EXPECT_EQ(f.arhiv.string(), "/arch/");

  // A folder that exists is kept as stored (with its separator).
  const fs::path mine = box.Path() / "mine";
  fs::create_directories(mine);
  EXPECT_TRUE(p.WriteString("Settings", "PrevSearchPath", mine.string()));
  EXPECT_EQ(ResolveRecordFolders(p, box.Home()).search.string(), mine.string() + "/");
}

// The percentage is x * 100 / total: 50 of 200 gives 25. For the long record the product is
// 6912000000, above the 4294967295 that 32 bits hold. A total of 0 counts as finished, with no
// percentage to work out.
TEST(FrameSettings, TitleShowsTheProgressUntilTheEnd) {
  bool done = false;
  EXPECT_EQ(FrameTitleText("Rec", "Расчет записи", 50, 200, done), "Rec (Расчет записи 25%)");
  EXPECT_FALSE(done);
  // A 48-hour record in frames would overflow 32 bits at x 100.
  EXPECT_EQ(FrameTitleText("Rec", "A", 69120000, 69120000 * 2, done), "Rec (A 50%)");
  EXPECT_EQ(FrameTitleText("Rec", "A", 200, 200, done), "Rec");
  EXPECT_TRUE(done);
  // Cleared again, so that the call with a total of 0 has to set it itself.
  done = false;
  EXPECT_EQ(FrameTitleText("Rec", "A", 0, 0, done), "Rec");
  EXPECT_TRUE(done);
}

// Slots count from 1, and 0 means none was free. All five objects live in one process, so the
// exclusion must work within a process too; POSIX fcntl record locks, which belong to the process,
// would not give that.
TEST(InstanceSlot, FourInstancesTakeTheFourSlotsAndAFifthNone) {
  Sandbox box;
  InstanceSlot s[5];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s[i].Acquire(box.Slots()), i + 1);
  EXPECT_EQ(s[4].Acquire(box.Slots()), 0);
  s[1].Release();
  // The freed slot 2 is taken again, by an object whose earlier attempt had failed.
  EXPECT_EQ(s[4].Acquire(box.Slots()), 2);
  EXPECT_EQ(SlotName(3), "Free");
  EXPECT_EQ(SlotRectKey(4), "FrameRect4");
}
