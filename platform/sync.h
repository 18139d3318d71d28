#pragma once
// Critical sections, manual-reset events and the worker-thread base.
//
// A critical section is re-entrant on its owning thread, so it is a
// std::recursive_mutex. A worker is created suspended, started by Resume(),
// stopped cooperatively through its stop flag, and always joined: the
// destructor joins, so no thread outlives the object that runs it.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

using CriticalSection = std::recursive_mutex;
using CriticalSectionLock = std::lock_guard<std::recursive_mutex>;

class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool signalled = false) : m_signalled(signalled) {}
  void Set();
  void Reset();
  bool IsSet() const;
  void Wait();
  // true when the event was (or became) signalled within the time-out.
  bool WaitFor(std::chrono::milliseconds timeout);

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signalled;  // guarded by m_mutex
};

class WorkerThread {
 public:
  enum class Priority { Normal, BelowNormal };

  WorkerThread() = default;
  // Derived classes must RequestStop() and Join() in their own destructor:
  // by the time this one runs, the derived part (and its Run) is gone. It
  // still joins, as a last resort, so that no thread outlives the object.
  virtual ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void SetPriority(Priority p) { m_priority = p; }
  // Starts Run() on a new thread (the worker is created suspended) and
  // returns once the thread is under way. A second call does nothing.
  void Resume();

  void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
  bool StopRequested() const { return m_stop.load(std::memory_order_relaxed); }

  bool Started() const { return m_started; }
  // true while Run() has not returned.
  bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

  // Waits for Run() to return; false when it had not returned within the
  // time-out (the thread is still joinable and will be joined later).
  bool WaitFor(std::chrono::milliseconds timeout);
  // Waits without limit and joins. Safe to call more than once.
  void Join();

 protected:
  virtual void Run() = 0;

 private:
  void Body();
  std::thread m_thread;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_running{false};
  bool m_started = false;
  Priority m_priority = Priority::Normal;
  std::mutex m_doneMutex;
  std::condition_variable m_doneCv;
  bool m_entered = false;  // Body() has begun; guarded by m_doneMutex
  bool m_done = false;     // guarded by m_doneMutex
};

}  // namespace platform
