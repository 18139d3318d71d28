#include "platform/gui/timers.h"

#include "platform/gui/tests/qt_main_support.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace platform::gui {
namespace {

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::App(); }
};

// Waits (generously) until `done` holds; no assertion on the time it took.
template <typename Pred>
bool WaitFor(Pred done) {
  return QTest::qWaitFor(done, 5000);
}

TEST_F(TimersTest, FiresRepeatedlyUntilKilled) {
  std::vector<int> ticks;
  TimerSet timers([&](int id) { ticks.push_back(id); });
  timers.SetTimer(7, 10);
  ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 3; }));
  EXPECT_TRUE(timers.KillTimer(7));
  EXPECT_FALSE(timers.IsRunning(7));
  const std::size_t seen = ticks.size();
  QTest::qWait(50);
  EXPECT_EQ(ticks.size(), seen);
  EXPECT_EQ(ticks.front(), 7);
  EXPECT_FALSE(timers.KillTimer(7));
}

TEST_F(TimersTest, KillingInTheHandlerMakesAOneShot) {
  std::vector<int> ticks;
  TimerSet* self = nullptr;
  TimerSet timers([&](int id) {
    ticks.push_back(id);
    self->KillTimer(id);
  });
  self = &timers;
  timers.SetTimer(7759, 10);
  timers.SetTimer(222, 10);
  ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 2; }));
  QTest::qWait(50);
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_FALSE(timers.IsRunning(7759));
  EXPECT_FALSE(timers.IsRunning(222));
}

TEST_F(TimersTest, SettingARunningTimerRestartsIt) {
  int ticks = 0;
  TimerSet timers([&](int) { ++ticks; });
  // A long interval replaced by a short one: the short one governs.
  timers.SetTimer(1, 60000);
  timers.SetTimer(1, 10);
  ASSERT_TRUE(WaitFor([&] { return ticks >= 1; }));
  // A short interval replaced by a long one: no more ticks come soon.
  timers.SetTimer(1, 60000);
  const int seen = ticks;
  QTest::qWait(50);
  EXPECT_EQ(ticks, seen);
  EXPECT_TRUE(timers.IsRunning(1));
  timers.KillAll();
  EXPECT_FALSE(timers.IsRunning(1));
}

}  // namespace
}  // namespace platform::gui
