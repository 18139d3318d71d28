/*
 * Answers a message request through an installed responder or with a modal QMessageBox.
 * ShowMessageBox tries the responder first, on the calling thread; without one it runs
 * ShowOnThisThread on the application object's thread, blocking a worker until the answer is in.
 * Where no box can be shown, the result is EscapeResult for the requested buttons.
 */
#include "platform/gui/message_box.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

#include <mutex>
#include <utility>

namespace platform::gui {

namespace {

std::mutex g_responderMutex;
MessageResponder g_responder;  // guarded by g_responderMutex

QString ToQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton first;
};

ButtonSet ButtonsFor(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel: return {QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case MessageButtons::YesNo: return {QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case MessageButtons::YesNoCancel:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes};
    case MessageButtons::RetryCancel: return {QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry};
    case MessageButtons::Ok: break;
  }
  // Ok breaks out of the switch to here, so a value outside the enumeration also gets a single OK
  // button.
  return {QMessageBox::Ok, QMessageBox::Ok};
}

QMessageBox::Icon IconFor(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

MessageResult ResultOf(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Retry: return MessageResult::Retry;
    // exec() returns the standard button as an int; any other value, such as NoButton, counts as
    // closing without a choice.
    default: return EscapeResult(buttons);
  }
}

bool HasScreen() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

MessageResult ShowOnThisThread(const MessageRequest& request, QWidget* parent) {
  // QMessageBox is a widget, so a QApplication is required; a plain QCoreApplication fails the
  // cast and takes the warning path.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !HasScreen()) {
    qWarning("Message box without a screen (%s): %s", request.caption.c_str(), request.text.c_str());
    return EscapeResult(request.buttons);
  }
  const ButtonSet set = ButtonsFor(request.buttons);
  QMessageBox box(IconFor(request.icon), ToQString(request.caption), ToQString(request.text), set.buttons, parent);
  box.setDefaultButton(set.first);
  return ResultOf(box.exec(), request.buttons);
}

}  // namespace

MessageResult EscapeResult(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return MessageResult::Ok;
    case MessageButtons::YesNo: return MessageResult::No;
    default: return MessageResult::Cancel;
  }
}

MessageResult ShowMessageBox(std::string_view text, std::string_view caption, MessageButtons buttons,
                             MessageIcon icon, QWidget* parent) {
  MessageRequest request{std::string(text), std::string(caption), buttons, icon};
  MessageResponder responder;
  {
    // Copied under the lock but called after it, so a responder can open another box or install a
    // responder without locking this non-recursive mutex twice.
    std::lock_guard lock(g_responderMutex);
    responder = g_responder;
  }
  if (responder) return responder(request);

  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return EscapeResult(buttons);
  // A blocking queued call to the current thread would deadlock, so the interface thread shows the
  // box directly.
  if (QThread::currentThread() == app->thread()) return ShowOnThisThread(request, parent);
  // From a worker: show it on the interface thread and wait for the answer.
  MessageResult result = EscapeResult(buttons);
  QPointer<QWidget> owner(parent);
  // Capturing locals by reference works because the blocking connection keeps this frame alive
  // until the lambda has finished.
  QMetaObject::invokeMethod(
      app, [&] { result = ShowOnThisThread(request, owner.data()); }, Qt::BlockingQueuedConnection);
  return result;
}

ScopedMessageResponder::ScopedMessageResponder(MessageResponder responder) {
  std::lock_guard lock(g_responderMutex);
  // Nested scopes form a stack through m_previous, so they must end in reverse order of creation;
  // otherwise a responder whose scope is over is reinstalled.
  m_previous = std::exchange(g_responder, std::move(responder));
}

ScopedMessageResponder::~ScopedMessageResponder() {
  std::lock_guard lock(g_responderMutex);
  g_responder = std::move(m_previous);
}

}  // namespace platform::gui
