#pragma once
// MessageHook: the stand-in for an application's message pre-translation.
//
// Installed as an application-wide event filter, it offers every event
// aimed at a widget inside one top-level window to a filter function before
// the widget sees it; a true result consumes the event. The frame uses it
// for keys that work wherever the focus is (tab hot keys, Ctrl+Tab, F1).
// The hook removes itself when destroyed or when the window goes away.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::gui {

class MessageHook : public QObject {
  Q_OBJECT

 public:
  using Filter = std::function<bool(QWidget* target, QEvent* event)>;

  // Needs a QApplication; `window` is the frame whose events are offered.
  MessageHook(QWidget* window, Filter filter, QObject* parent = nullptr);
  ~MessageHook() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> m_window;
  Filter m_filter;
};

}  // namespace platform::gui
