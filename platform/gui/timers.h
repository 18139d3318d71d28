#pragma once
// TimerSet: numbered timers with one handler, the stand-in for a window's
// SetTimer / KillTimer / OnTimer.
//
// SetTimer(id, ms) starts timer `id`, or restarts it from now with the new
// interval when it runs already; it then calls the handler with its id every
// `ms` milliseconds (at least 10, like the system's minimum) until
// KillTimer(id). A timer meant to fire once is killed in its handler, which
// may also set or kill any timer, this one included. Ticks come from the
// owning thread's event loop; like window timers they do not pile up while
// the loop is busy.
//
// Usage in a view: `TimerSet m_timers{[this](int id) { OnTimer(id); }, this};`

#include <QObject>

#include <functional>
#include <map>

namespace platform::gui {

class TimerSet : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<void(int id)>;

  explicit TimerSet(Handler handler, QObject* parent = nullptr);
  ~TimerSet() override;

  void SetTimer(int id, int milliseconds);
  // False when the timer was not running.
  bool KillTimer(int id);
  void KillAll();
  bool IsRunning(int id) const { return m_running.count(id) != 0; }

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  Handler m_handler;
  std::map<int, int> m_running;  // our id -> Qt timer id
};

}  // namespace platform::gui
