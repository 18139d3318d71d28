#include "workstation/mainwnd/dlg_select_folder.h"
#include "workstation/mainwnd/ui_text.h"

#include <QFileDialog>
#include <QStringList>

#include "workstation/core/user_prompt.h"

namespace fs = std::filesystem;

namespace {

fs::path WithSlash(fs::path p) {
  std::string s = p.string();
  if (s.empty() || s.back() != '/') s += '/';
  return s;
}

// "name|mask|name|mask||" as the dialog's name filters.
QStringList Filters(const std::string& filter) {
  QStringList out;
  const QStringList parts = QString::fromStdString(filter).split('|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) out << parts[i];
  return out;
}

}  // namespace

FolderVerdict CheckTypedFolder(const std::string& text) {
  if (text.empty() || text == "/") return FolderVerdict::Accept;
  if (text == "//") return FolderVerdict::NotValid;
  std::string path = text;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (!fs::exists(st)) return FolderVerdict::Missing;
  return fs::is_directory(st) ? FolderVerdict::Accept : FolderVerdict::IsFile;
}

std::optional<fs::path> AcceptTypedFolder(const std::string& text, IUserPrompt& prompt) {
  switch (CheckTypedFolder(text)) {
    case FolderVerdict::Accept:
      return WithSlash(text.empty() ? fs::current_path() : fs::path(text));
    case FolderVerdict::NotValid:
      prompt.MessageBox(text + "\nThis is not a valid folder.", "", MsgButtons::Ok);
      return std::nullopt;
    case FolderVerdict::IsFile:
      prompt.MessageBox(text + "\nЭто файл, но не каталог.", "", MsgButtons::Ok);
      return std::nullopt;
    case FolderVerdict::Missing: {
      if (prompt.MessageBox(text + "\nЭтот каталог не существует.\n\nВы хотите создать его?", "", MsgButtons::YesNo) !=
          MsgResult::Yes)
        return std::nullopt;
      std::error_code ec;
      fs::create_directories(text, ec);
      if (ec || !fs::is_directory(text)) {
        prompt.MessageBox("У Вас нет разрешения на создание\nданного каталога.", "", MsgButtons::Ok);
        return std::nullopt;
      }
      return WithSlash(text);
    }
  }
  return std::nullopt;
}

std::optional<fs::path> SelectFolder(QWidget* parent, IUserPrompt& prompt, const std::string& title,
                                     const fs::path& start, const std::string& filter) {
  QFileDialog dlg(parent, QString::fromStdString(title), QString::fromStdString(start.string()));
  dlg.setObjectName("CDlgSelectFolder");
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setNameFilters(Filters(filter));
  dlg.setLabelText(QFileDialog::LookIn, Tr("Папка:"));
  dlg.setLabelText(QFileDialog::FileName, Tr("Выбор:"));
  dlg.setLabelText(QFileDialog::FileType, Tr("Тип файлов:"));
  dlg.setLabelText(QFileDialog::Accept, Tr("Выбор"));
  dlg.setLabelText(QFileDialog::Reject, Tr("Отмена"));
  while (dlg.exec() == QDialog::Accepted) {
    const QStringList files = dlg.selectedFiles();
    const std::string typed = files.isEmpty() ? dlg.directory().absolutePath().toStdString() : files.front().toStdString();
    if (std::optional<fs::path> folder = AcceptTypedFolder(typed, prompt)) return folder;
  }
  return std::nullopt;
}
