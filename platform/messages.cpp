#include "platform/messages.h"

#include <utility>

namespace platform {

void QueuedMessageSink::SetHandler(Handler handler) {
  std::lock_guard lock(m_mutex);
  m_handler = std::move(handler);
}

// The handler runs outside the lock: it may send or post again (a view that
// answers a message with another one) without deadlocking.
std::int64_t QueuedMessageSink::Send(WindowMessage message) {
  Handler handler;
  {
    std::lock_guard lock(m_mutex);
    handler = m_handler;
  }
  return handler ? handler(message) : 0;
}

void QueuedMessageSink::Post(WindowMessage message) {
  std::lock_guard lock(m_mutex);
  m_posted.push_back(std::move(message));
}

std::size_t QueuedMessageSink::DispatchPosted() {
  std::deque<WindowMessage> batch;
  Handler handler;
  {
    std::lock_guard lock(m_mutex);
    batch.swap(m_posted);
    handler = m_handler;
  }
  // Messages posted while the batch runs wait for the next call, as a
  // message loop would run them after the current one.
  for (const WindowMessage& message : batch) {
    if (handler) handler(message);
  }
  return batch.size();
}

std::size_t QueuedMessageSink::PendingCount() const {
  std::lock_guard lock(m_mutex);
  return m_posted.size();
}

}  // namespace platform
