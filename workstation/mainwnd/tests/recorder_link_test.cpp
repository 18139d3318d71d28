// The frame's recorder link: the simulated recorder by the setting, found
// by a search and logged in the program folder.

#include <gtest/gtest.h>

#include <cstdlib>

#include "frame_fixture.h"
#include "platform/profile.h"
#include "workstation/core/user_prompt.h"
#include "workstation/mainwnd/recorder_link.h"

namespace {

TEST(RecorderLink, TheSettingPutsTheSimulatedRecorderInPlaceOfTheAntenna) {
  mainwnd_test::Sandbox box;
  platform::Profile profile(box.Profile());
  ::unsetenv("VELMORA_SIMRECORDER");
  // The variable is cleared first, so a value from the surrounding environment cannot decide this.
  EXPECT_FALSE(UseSimulatedRecorder(profile));
  ASSERT_TRUE(profile.WriteInt("Settings", "SimulatedRecorder", 1));
  EXPECT_TRUE(UseSimulatedRecorder(profile));
  ::setenv("VELMORA_SIMRECORDER", "0", 1);
  // The variable outranks the setting: "0" turns the simulation off although the profile still
  // holds 1.
  EXPECT_FALSE(UseSimulatedRecorder(profile));
  ::unsetenv("VELMORA_SIMRECORDER");

  SilentUserPrompt prompt;
  RecorderLink link(profile, box.Path(), &prompt);
  // With the variable cleared again, the stored 1 counts and the link is built on the simulated
  // recorder.
  ASSERT_TRUE(link.simulated);
  CBtDeviceList list;
  ASSERT_TRUE(link.antenna->SearchDevices(list));
  ASSERT_EQ(list.m_devices.size(), 1u);
  EXPECT_TRUE(IsOwnRecorder(list.m_devices[0]));
  EXPECT_TRUE(HasBpModule(list.m_devices[0]));
  // The search above is enough to create the log.
  EXPECT_TRUE(std::filesystem::exists(box.Path() / "screenscapture.log"));
}

}  // namespace
