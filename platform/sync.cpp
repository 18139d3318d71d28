#include "platform/sync.h"

#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>

namespace platform {
namespace {

// Niceness added for a below-normal worker: enough for the user interface
// to win the processor, not so much that the work starves.
constexpr int kBelowNormalNice = 5;

void LowerThisThreadPriority() {
  // On Linux the priority of one thread is set through its thread id.
  // Failure (a sandbox, a limit) only leaves the thread at normal priority.
  const id_t tid = static_cast<id_t>(::gettid());
  errno = 0;
  const int current = ::getpriority(PRIO_PROCESS, tid);
  if (current == -1 && errno != 0) return;
  (void)::setpriority(PRIO_PROCESS, tid, current + kBelowNormalNice);
}

}  // namespace

void ManualResetEvent::Set() {
  {
    std::lock_guard lock(m_mutex);
    m_signalled = true;
  }
  m_cv.notify_all();
}

void ManualResetEvent::Reset() {
  std::lock_guard lock(m_mutex);
  m_signalled = false;
}

bool ManualResetEvent::IsSet() const {
  std::lock_guard lock(m_mutex);
  return m_signalled;
}

void ManualResetEvent::Wait() {
  std::unique_lock lock(m_mutex);
  m_cv.wait(lock, [this] { return m_signalled; });
}

bool ManualResetEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(m_mutex);
  return m_cv.wait_for(lock, timeout, [this] { return m_signalled; });
}

// The derived part of the object is already gone when this runs, so a
// derived class must Join() in its own destructor. Joining here is the last
// resort that keeps a forgotten worker from outliving its object (and a
// joinable std::thread from terminating the program).
WorkerThread::~WorkerThread() {
  RequestStop();
  if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
    // A worker must not destroy itself; should it happen, detaching is the
    // only way not to end the program.
    m_thread.detach();
    return;
  }
  Join();
}

void WorkerThread::Resume() {
  if (m_started) return;
  m_started = true;
  m_running.store(true, std::memory_order_release);
  m_thread = std::thread(&WorkerThread::Body, this);
  // Wait for the thread to begin. This narrows, but cannot close, the gap
  // in which an owner that destroys the worker without Join() would have
  // Run() dispatched on a half-destroyed object.
  std::unique_lock lock(m_doneMutex);
  m_doneCv.wait(lock, [this] { return m_entered; });
}

void WorkerThread::Body() {
  if (m_priority == Priority::BelowNormal) LowerThisThreadPriority();
  {
    std::lock_guard lock(m_doneMutex);
    m_entered = true;
  }
  m_doneCv.notify_all();
  try {
    Run();
  } catch (...) {
    // An exception leaving a thread would end the program. The worker
    // simply ends; what it produced so far is what the owner gets.
  }
  m_running.store(false, std::memory_order_release);
  {
    std::lock_guard lock(m_doneMutex);
    m_done = true;
  }
  m_doneCv.notify_all();
}

bool WorkerThread::WaitFor(std::chrono::milliseconds timeout) {
  if (!m_started) return true;
  std::unique_lock lock(m_doneMutex);
  return m_doneCv.wait_for(lock, timeout, [this] { return m_done; });
}

void WorkerThread::Join() {
  if (!m_thread.joinable()) return;
  // Run() cannot wait for itself; its owner joins it later.
  if (m_thread.get_id() == std::this_thread::get_id()) return;
  m_thread.join();
}

}  // namespace platform
