#pragma once
// Message boxes: the stand-in for MessageBox.
//
// ShowMessageBox shows UTF-8 text under a caption with one of the usual
// button sets and icons and returns the button pressed; the first button is
// the default, and closing the box counts as its escape button (Cancel, or
// No for Yes/No, or OK). Called on another thread, it shows the box on the
// interface thread and waits for it (so the interface thread must not be
// waiting for that worker meanwhile).
//
// Test hook: a responder installed with ScopedMessageResponder answers every
// box instead of a window (it sees the request and returns the button), so
// tests run without a display and can check what was asked. With no
// responder on a platform without a screen ("offscreen", "minimal") nothing
// is shown, a warning names the text, and the escape button is returned, so
// an unattended run never blocks and never answers Yes by itself.

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace platform::gui {

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
};

using MessageResponder = std::function<MessageResult(const MessageRequest&)>;

MessageResult ShowMessageBox(std::string_view text, std::string_view caption,
                             MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None, QWidget* parent = nullptr);

// The answer a box gives when it is closed without a choice.
MessageResult EscapeResult(MessageButtons buttons);

// Installs a responder for its lifetime (the previous one comes back after).
class ScopedMessageResponder {
 public:
  explicit ScopedMessageResponder(MessageResponder responder);
  ~ScopedMessageResponder();
  ScopedMessageResponder(const ScopedMessageResponder&) = delete;
  ScopedMessageResponder& operator=(const ScopedMessageResponder&) = delete;

 private:
  MessageResponder m_previous;
};

}  // namespace platform::gui
