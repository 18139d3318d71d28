#pragma once
// The user prompt of the workstation: message boxes over the platform's
// message box (which tests answer through a responder), the wait cursor
// and the save-file chooser.

#include "workstation/core/user_prompt.h"

class QWidget;

class QtUserPrompt : public IUserPrompt {
 public:
  explicit QtUserPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
  void SetParent(QWidget* parent) { m_parent = parent; }
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons = MsgButtons::Ok,
                       MsgIcon icon = MsgIcon::None) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  std::optional<std::filesystem::path> ChooseSaveFile() override;

 private:
  QWidget* m_parent;
  int m_waitDepth = 0;
};
