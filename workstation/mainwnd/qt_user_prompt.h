#pragma once
// The user prompt of the workstation: message boxes over the platform's
// message box (which tests answer through a responder), the wait cursor
// and the save-file chooser.

#include "workstation/core/user_prompt.h"

#include <cstdint>
#include <functional>

class QDialog;
class QWidget;

// The record's span for the go-to-time dialog (time_t, local time).
struct DateSpan {
  std::int64_t start = 0, end = 0, current = 0;
};

// "dd.mm.yy hh:mm:ss" of `moment`, clamped into `span`: the text the
// document's date entry reads.
std::string GoToTimeText(std::int64_t moment, const DateSpan& span);

class QtUserPrompt : public IUserPrompt {
 public:
  explicit QtUserPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons = MsgButtons::Ok,
                       MsgIcon icon = MsgIcon::None) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::optional<std::filesystem::path> ChooseSaveFile() override;
  // CDlgGoToTime "Переход к заданному времени": a date and a time picker
  // inside the record's span.
  std::optional<std::string> AskDateTime() override;
  // CDlgTimeSeq "Анализ временных последовательностей".
  std::optional<TimeSeqParams> RunTimeSeqDialog(
      const TimeSeqParams& params, const std::function<void(TimeSeqSearch, const TimeSeqParams&)>& start) override;
  void SetDateSpan(std::function<DateSpan()> span) { m_span = std::move(span); }
  // The time-sequence dialog's report of the last search (plain text; empty
  // when none) and its "Переход к выделеному" (true when the selected text
  // was a time of the record and the views moved there).
  void SetTimeSeqHooks(std::function<std::string()> report, std::function<bool(std::string)> goTo) {
    m_timeSeqReport = std::move(report);
    m_timeSeqGoTo = std::move(goTo);
  }
  // Tests: called with each dialog just before it runs (to drive it).
  void SetDialogHook(std::function<void(QDialog*)> hook) { m_dialogHook = std::move(hook); }

 private:
  QWidget* m_parent;
  int m_waitDepth = 0;
  std::function<DateSpan()> m_span;
  std::function<void(QDialog*)> m_dialogHook;
  std::function<std::string()> m_timeSeqReport;
  std::function<bool(std::string)> m_timeSeqGoTo;
};
