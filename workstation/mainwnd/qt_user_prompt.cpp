#include "workstation/mainwnd/qt_user_prompt.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>

#include "platform/gui/message_box.h"

namespace gui = platform::gui;

MsgResult QtUserPrompt::MessageBox(std::string_view text, std::string_view caption, MsgButtons buttons,
                                   MsgIcon icon) {
  const gui::MessageResult r =
      gui::ShowMessageBox(text, caption, static_cast<gui::MessageButtons>(buttons), static_cast<gui::MessageIcon>(icon),
                          m_parent);
  return static_cast<MsgResult>(r);
}

void QtUserPrompt::BeginWaitCursor() {
  if (m_waitDepth++ == 0) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void QtUserPrompt::EndWaitCursor() {
  if (m_waitDepth > 0 && --m_waitDepth == 0) QApplication::restoreOverrideCursor();
}

std::optional<std::filesystem::path> QtUserPrompt::ChooseSaveFile() {
  // The dialog asks before an existing file is replaced.
  const QString name = QFileDialog::getSaveFileName(m_parent);
  if (name.isEmpty()) return std::nullopt;
  return std::filesystem::path(name.toStdString());
}
