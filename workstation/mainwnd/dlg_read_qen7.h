#pragma once
// "Чтение QEN7": picks a saved monitor file (*.ecg) of the search folder,
// proposes a record name and converts the file with recconv into the
// folder for new records (workstation/recorder/monitor_import.h).

#include <QDialog>

#include <filesystem>
#include <functional>

class IUserPrompt;
class QLineEdit;
class QListWidget;

class CDlgReadQen7 : public QDialog {
  Q_OBJECT
 public:
  CDlgReadQen7(std::filesystem::path recconv, std::filesystem::path searchFolder, std::filesystem::path newFolder,
               IUserPrompt& prompt, QWidget* parent = nullptr);
  // Opens the converted record; true when it opened.
  std::function<bool(const std::filesystem::path&)> open;
  // Called with a new search folder chosen by the user.
  std::function<void(const std::filesystem::path&)> searchFolderChanged;

  void OnRead();  // "Чтение сигнала"
  QListWidget* Files() const { return m_pFiles; }
  QLineEdit* Name() const { return m_pName; }

 private:
  void Fill();
  void OnSelect();

  std::filesystem::path m_recconv, m_search, m_new;
  IUserPrompt& m_prompt;
  QListWidget* m_pFiles = nullptr;
  QLineEdit *m_pFolder = nullptr, *m_pName = nullptr;
};
