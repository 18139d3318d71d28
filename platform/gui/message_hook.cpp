/*
 * Registers itself on the application object for as long as it lives, so its filter sees events
 * before their receivers do.
 */
#include "platform/gui/message_hook.h"

#include <QCoreApplication>

namespace platform::gui {

MessageHook::MessageHook(QWidget* window, Filter filter, QObject* parent)
    : QObject(parent), m_window(window), m_filter(std::move(filter)) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

MessageHook::~MessageHook() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool MessageHook::eventFilter(QObject* watched, QEvent* event) {
  // The widget check must precede the cast below: an application filter also sees events for plain
  // objects such as windows and timers.
  if (!m_window || !m_filter || !watched->isWidgetType()) return false;
  auto* target = static_cast<QWidget*>(watched);
  if (target->window() != m_window->window()) return false;
  return m_filter(target, event);
}

}  // namespace platform::gui
