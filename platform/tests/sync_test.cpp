/*
 * Checks the event, the reentrant lock and the worker thread base class with real threads. A
 * WorkerThread begins suspended, runs its Run method after Resume, and ends when Run returns or
 * throws. Stopping is cooperative: RequestStop sets a request that Run has to poll, and Join waits
 * for the end.
 */
#include "platform/sync.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::ManualResetEvent;
using platform::WorkerThread;

namespace {

TEST(SyncTest, ManualResetEventStaysSetUntilReset) {
  ManualResetEvent event;
  EXPECT_FALSE(event.IsSet());
  EXPECT_FALSE(event.WaitFor(20ms));
  event.Set();
  // A zero timeout just polls the state.
  EXPECT_TRUE(event.WaitFor(0ms));
  EXPECT_TRUE(event.WaitFor(0ms)) << "a manual-reset event is not consumed by a wait";
  event.Wait();
  event.Reset();
  EXPECT_FALSE(event.WaitFor(10ms));
  EXPECT_TRUE(ManualResetEvent(true).IsSet());
}

TEST(SyncTest, EventReleasesEveryWaiter) {
  ManualResetEvent event;
  std::atomic<int> released{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      if (event.WaitFor(10s)) ++released;
    });
  }
  // Gives the threads time to start waiting. The result does not hang on it, as a late thread
  // finds the event still set.
  std::this_thread::sleep_for(10ms);
  event.Set();
  for (auto& t : waiters) t.join();
  EXPECT_EQ(released, 3);
}

TEST(SyncTest, CriticalSectionIsReentrant) {
  platform::CriticalSection cs;
  int depth = 0;
  {
    platform::CriticalSectionLock outer(cs);
    // The same thread locks again while it holds cs; a plain mutex would block here for good.
    platform::CriticalSectionLock inner(cs);
    depth = 2;
  }
  // Another thread gets in only if both locks were released.
  std::thread other([&] {
    platform::CriticalSectionLock lock(cs);
    ++depth;
  });
  other.join();
  EXPECT_EQ(depth, 3);
}

// Runs until stopped, counting its steps; optionally blocks on a gate.
class CountingWorker : public WorkerThread {
 public:
  // Run uses steps and gate, so the thread must end before these members are destroyed. The gate
  // is opened after the stop request so that a blocked Run wakes and sees it.
  ~CountingWorker() override {
    RequestStop();
    gate.Set();
    Join();
  }
  std::atomic<int> steps{0};
  ManualResetEvent gate{true};
  bool throwInRun = false;

 protected:
  void Run() override {
    if (throwInRun) throw std::runtime_error("worker failure");
    while (!StopRequested()) {
      gate.Wait();
      ++steps;
      std::this_thread::sleep_for(1ms);
    }
  }
};

TEST(SyncTest, WorkerIsCreatedSuspendedAndStopsOnRequest) {
  CountingWorker worker;
  std::this_thread::sleep_for(10ms);
  EXPECT_FALSE(worker.Started());
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(worker.steps, 0);
  EXPECT_TRUE(worker.WaitFor(0ms)) << "nothing runs before Resume";

  worker.SetPriority(WorkerThread::Priority::BelowNormal);
  worker.Resume();
  worker.Resume();  // a second call does nothing
  EXPECT_TRUE(worker.Started());
  while (worker.steps < 3) std::this_thread::yield();
  EXPECT_TRUE(worker.IsRunning());
  worker.RequestStop();
  EXPECT_TRUE(worker.WaitFor(5s));
  EXPECT_FALSE(worker.IsRunning());
  worker.Join();
  worker.Join();
}

TEST(SyncTest, WaitForTimesOutThenJoinStillWaits) {
  CountingWorker worker;
  worker.gate.Reset();
  worker.Resume();
  // The closed gate holds Run at its first step, so the wait has to time out.
  EXPECT_FALSE(worker.WaitFor(30ms));
  EXPECT_TRUE(worker.IsRunning());
  worker.RequestStop();
  worker.gate.Set();
  worker.Join();
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_TRUE(worker.WaitFor(0ms));
}

TEST(SyncTest, ExceptionInRunEndsTheWorkerNotTheProgram) {
  CountingWorker worker;
  worker.throwInRun = true;
  worker.Resume();
  EXPECT_TRUE(worker.WaitFor(5s));
  EXPECT_FALSE(worker.IsRunning());
}

// A derived class that forgets to Join: the base destructor still joins.
// Its Run() touches nothing of the derived part, which is gone by then.
std::atomic<bool> g_forgetfulBegan{false};
std::atomic<bool> g_forgetfulEnded{false};

class ForgetfulWorker : public WorkerThread {
 protected:
  void Run() override {
    g_forgetfulBegan = true;
    std::this_thread::sleep_for(20ms);
    g_forgetfulEnded = true;
  }
};

TEST(SyncTest, BaseDestructorJoinsAsLastResort) {
  {
    auto worker = std::make_unique<ForgetfulWorker>();
    // The loop below waits until Run has begun, as the virtual call must reach this class before
    // its destructor starts.
    worker->Resume();
    while (!g_forgetfulBegan) std::this_thread::yield();
  }
  EXPECT_TRUE(g_forgetfulEnded) << "the thread was joined before the object was freed";
}

}  // namespace
