/*
 * Checks how one program instance hands a command to another through a socket file per slot. A
 * listener on slot 1 collects what it accepts while the test sends to slots 1 and 2, and the waits
 * let the deliveries arrive.
 */
#include "workstation/mainwnd/slot_channel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "workstation/mainwnd/tests/frame_fixture.h"

using namespace mainwnd_test;

TEST(SlotChannel, PassesTheTwoCommandsToTheSlotBeforeAndDropsAnyOther) {
  App();
  Sandbox box;
  std::filesystem::create_directories(box.Slots());
  std::vector<int> received;
  SlotChannel first([&](int id) { received.push_back(id); });
  ASSERT_TRUE(first.Listen(box.Slots(), 1));
  struct stat st {};
  ASSERT_EQ(::stat(SlotChannel::SocketPath(box.Slots(), 1).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 077, 0u);  // the user's alone

  // Slot 1 has none before it, hence 0; the two commands then alternate.
  EXPECT_EQ(SlotChannel::CommandForPrevious(1), 0);
  EXPECT_EQ(SlotChannel::CommandForPrevious(2), SlotChannel::kElectrodesCommand);
  EXPECT_EQ(SlotChannel::CommandForPrevious(3), SlotChannel::kAboutCommand);
  EXPECT_EQ(SlotChannel::CommandForPrevious(4), SlotChannel::kElectrodesCommand);

  ASSERT_TRUE(SlotChannel::Send(box.Slots(), 1, SlotChannel::kAboutCommand));
  // Sending succeeds all the same, because the receiver does the filtering.
  ASSERT_TRUE(SlotChannel::Send(box.Slots(), 1, 32840));  // not a command one instance gives another
  ASSERT_TRUE(SlotChannel::Send(box.Slots(), 1, SlotChannel::kElectrodesCommand));
  ASSERT_TRUE(WaitUntil([&] { return received.size() >= 2; }, 5000));
  // Gives an unwanted third command 100 ms to show up.
  WaitUntil([] { return false; }, 100);
  // The order of arrival is not part of the check.
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, (std::vector<int>{SlotChannel::kElectrodesCommand, SlotChannel::kAboutCommand}));

  EXPECT_FALSE(SlotChannel::Send(box.Slots(), 2, SlotChannel::kAboutCommand));  // nobody listens there
}
