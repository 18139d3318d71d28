#pragma once
// How the model talks to the user: message boxes, questions and the wait
// cursor. The model never shows a window itself; the main window implements
// this interface with real message boxes, tests with a recorder of calls.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The four parameters of the time-sequence dialog ("Анализ временных
// последовательностей").
struct TimeSeqParams {
  int nMinIEI = 4;
  int nCIVarThreshold = 6000;
  int nIEIPairTol = 100;
  int nRRJumpSens = 500;
  bool operator==(const TimeSeqParams&) const = default;
};
enum class TimeSeqSearch { Parasystole, RRJumps };

// The five message-box captions of the workstation.
inline constexpr std::string_view kCaptionProblem = "Проблема";
inline constexpr std::string_view kCaptionInformation = "Информация";
inline constexpr std::string_view kCaptionWarning = "Предупреждение";
inline constexpr std::string_view kCaptionQuestion = "Вопрос";
inline constexpr std::string_view kCaptionError = "Ошибка";

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

class IUserPrompt {
 public:
  virtual ~IUserPrompt() = default;
  // Shows `text` (UTF-8) under `caption` and returns the button pressed.
  virtual MsgResult MessageBox(std::string_view text, std::string_view caption,
                               MsgButtons buttons = MsgButtons::Ok,
                               MsgIcon icon = MsgIcon::None) = 0;
  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}
  // The save-file chooser (asks before overwriting a file); nullopt when
  // the user cancelled.
  virtual std::optional<std::filesystem::path> ChooseSaveFile() { return std::nullopt; }
  // The go-to-time dialog: the date and time text the user typed, nullopt
  // on cancel.
  virtual std::optional<std::string> AskDateTime() { return std::nullopt; }
  // The time-sequence dialog, modal, opened with `params`. Each of its two
  // "Старт поиск" buttons calls `start` with the search and the values in
  // its fields and then shows that search's report. Returns the dialog's
  // values when it closes (nullopt: no dialog).
  virtual std::optional<TimeSeqParams> RunTimeSeqDialog(
      const TimeSeqParams& /*params*/, const std::function<void(TimeSeqSearch, const TimeSeqParams&)>& /*start*/) {
    return std::nullopt;
  }
};

// Shows the wait cursor for the life of the object.
class WaitCursor {
 public:
  explicit WaitCursor(IUserPrompt* prompt) : m_prompt(prompt) {
    if (m_prompt) m_prompt->BeginWaitCursor();
  }
  ~WaitCursor() {
    if (m_prompt) m_prompt->EndWaitCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  IUserPrompt* m_prompt;
};

// Answers every question with a fixed result and shows nothing; for
// headless tools.
class SilentUserPrompt : public IUserPrompt {
 public:
  explicit SilentUserPrompt(MsgResult answer = MsgResult::Ok) : m_answer(answer) {}
  MsgResult MessageBox(std::string_view, std::string_view, MsgButtons, MsgIcon) override {
    return m_answer;
  }

 private:
  MsgResult m_answer;
};
