/*
 * Maps the caller's timer numbers to Qt timer ids: setting a number first kills its old timer, and
 * a tick is traced back to its number before the handler runs.
 */
#include "platform/gui/timers.h"

#include <QTimerEvent>

#include <algorithm>

namespace platform::gui {

namespace {
constexpr int kMinimumInterval = 10;
}

TimerSet::TimerSet(Handler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {}

TimerSet::~TimerSet() { KillAll(); }

void TimerSet::SetTimer(int id, int milliseconds) {
  KillTimer(id);
  const int qtId = startTimer(std::max(kMinimumInterval, milliseconds));
  if (qtId != 0) m_running[id] = qtId;
}

bool TimerSet::KillTimer(int id) {
  auto it = m_running.find(id);
  if (it == m_running.end()) return false;
  killTimer(it->second);
  m_running.erase(it);
  return true;
}

void TimerSet::KillAll() {
  for (const auto& [id, qtId] : m_running) killTimer(qtId);
  m_running.clear();
}

void TimerSet::timerEvent(QTimerEvent* event) {
  const int qtId = event->timerId();
  auto it = std::find_if(m_running.begin(), m_running.end(), [&](const auto& entry) { return entry.second == qtId; });
  if (it == m_running.end()) return;  // killed meanwhile
  const int id = it->first;
  // Uses the copied id and leaves `it` alone from here on, since the handler may kill this timer
  // and erase its entry.
  if (m_handler) m_handler(id);
}

}  // namespace platform::gui
