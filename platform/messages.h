#pragma once
// Window messages between workers, the frame and the views.
//
// The model sends or posts numbered messages (WM_USER + N codes) through a
// MessageSink: Send delivers synchronously and returns the handler's result,
// Post queues the message for the receiver's own loop. The Qt frame
// implements the sink on its event loop; tests implement it directly. A
// message that carries data carries an owned value (payload), never a
// pointer into the sender's memory; `generation` tells which run of a worker
// sent it, so a late message of a stopped run can be recognised and dropped.

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace platform {

constexpr std::uint32_t WM_USER = 0x0400;
constexpr std::uint32_t WM_COMMAND = 0x0111;

struct WindowMessage {
  std::uint32_t code = 0;
  std::int64_t wParam = 0;
  std::int64_t lParam = 0;
  std::any payload;
  std::uint64_t generation = 0;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual std::int64_t Send(WindowMessage message) = 0;
  virtual void Post(WindowMessage message) = 0;
};

// A sink that hands sent messages to a handler at once and keeps posted ones
// until DispatchPosted() runs them through the same handler, in order. Thread
// safe; used by tests and by headless tools.
class QueuedMessageSink : public MessageSink {
 public:
  using Handler = std::function<std::int64_t(const WindowMessage&)>;
  explicit QueuedMessageSink(Handler handler = {}) : m_handler(std::move(handler)) {}

  void SetHandler(Handler handler);
  std::int64_t Send(WindowMessage message) override;
  void Post(WindowMessage message) override;

  // Runs every message posted so far; returns how many ran.
  std::size_t DispatchPosted();
  std::size_t PendingCount() const;

 private:
  mutable std::mutex m_mutex;
  Handler m_handler;                     // guarded by m_mutex when replaced
  std::deque<WindowMessage> m_posted;    // guarded by m_mutex
};

}  // namespace platform
