#pragma once
// The user of the tests: an IUserPrompt that records every message box and
// answers from what the test set.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/core/user_prompt.h"

struct RecordedMessage {
  std::string text, caption;
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
};

class RecordingPrompt : public IUserPrompt {
 public:
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons, MsgIcon icon) override {
    messages.push_back({std::string(text), std::string(caption), buttons, icon});
    if (whileShown) whileShown();
    return answer;
  }
  std::optional<std::filesystem::path> ChooseSaveFile() override {
    ++saveDialogs;
    return savePath;
  }
  std::optional<std::string> AskDateTime() override { return typedDateTime; }
  void BeginWaitCursor() override { ++waitCursors; }

  // The texts of the messages, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const RecordedMessage& m : messages) out.push_back(m.text);
    return out;
  }

  std::vector<RecordedMessage> messages;
  // Runs while a box is on screen (as the event loop does under a modal box).
  std::function<void()> whileShown;
  MsgResult answer = MsgResult::Ok;               // the answer to every message box
  std::optional<std::filesystem::path> savePath;  // nullopt: the save dialog is cancelled
  std::optional<std::string> typedDateTime;
  int saveDialogs = 0, waitCursors = 0;
};
