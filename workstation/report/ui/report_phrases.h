#pragma once
// The report's dialogs and the phrase tree beside it:
//   CDlgAddTrend     "Добавление графика в отчет ": a modeless choice of the
//                    trend graph to add, with its caption; stays open
//   CDlgPhrases      "Вставка длинных фраз по шаблону": the long phrases by
//                    key, saved to the file they were read from
//   CViewFRM_TreeView the phrase tree of the report tab: groups and phrases
//                    of a *.phr file, edited in place, dragged between
//                    groups, inserted into the report by a double click

#include <QDialog>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/gui/commands.h"
#include "workstation/report/phrase_files.h"

class CQuorvelDoc;
class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class ViewRegistry;

class CDlgAddTrend : public QDialog {
  Q_OBJECT
 public:
  // `add` receives the trend selector and the caption of every request.
  CDlgAddTrend(std::function<void(int, const std::string&)> add, QWidget* parent = nullptr);

  int Selector() const;
  std::string Comment() const;
  // Chooses a trend as its radio button would (the comment follows it).
  void Choose(int selector);
  // "Добавить в отчет" (the comment edit takes at most 128 characters).
  bool AddToReport();

 private:
  std::function<void(int, const std::string&)> m_add;
  QButtonGroup* m_group = nullptr;
  QLineEdit* m_comment = nullptr;
};

// Where the phrase files are: the profile's paths, the program folder for
// the default files.
struct PhraseFileSettings {
  std::filesystem::path folder;  // program folder (the default files)
  std::function<std::string(const char* key)> read;    // Settings/<key>
  std::function<bool(const char* key, const std::string&)> write;
  static PhraseFileSettings Of(CQuorvelDoc& doc);
  std::filesystem::path KeyPhrasePath() const;  // Settings/PhrasesFileEx or the default
};

class CDlgPhrases : public QDialog {
  Q_OBJECT
 public:
  CDlgPhrases(CQuorvelDoc& doc, PhraseFileSettings settings, QWidget* parent = nullptr);

  // Fills the list from the key-phrase file (the profile's, or `path`);
  // false when it cannot be read (the list is then empty).
  bool LoadPhraseFile();
  bool LoadPhraseFile(const std::filesystem::path& path);
  // "Добавить" with the edits' key and text: false (and the reason shown)
  // when the entry would not read back from the file.
  bool Add();
  void Remove();
  void Click(int row);
  // "Ok" after the question: writes the list to the file it was read from
  // and reloads the document's list; false when the file cannot be written
  // (the dialog stays open).
  bool Save();
  report::KeyPhrases Phrases() const;

  QLineEdit* KeyEdit() const { return m_key; }
  QPlainTextEdit* TextEdit() const { return m_text; }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  void accept() override;

  CQuorvelDoc& m_doc;
  PhraseFileSettings m_settings;
  std::filesystem::path m_path;
  QTableWidget* m_list = nullptr;
  QLineEdit* m_key = nullptr;
  QPlainTextEdit* m_text = nullptr;
  int m_nClicked = -1;
};

// Reloads the document's long phrases from their file (the profile's, or
// `path`); false when it cannot be read (the list is then empty).
bool LoadPhrases(CQuorvelDoc& doc, const PhraseFileSettings& settings);
bool LoadPhrases(CQuorvelDoc& doc, const std::filesystem::path& path);

// The key-phrase file the long-phrase command works on: the profile's when
// it can be read, else the default one of the program folder, created empty
// (and the user told) when it does not exist yet. The path found is written
// back to the profile. nullopt, with the reason shown, when neither can be
// read or created; an existing default file is never written over.
std::optional<std::filesystem::path> OpenKeyPhraseFile(CQuorvelDoc& doc, const PhraseFileSettings& settings);

class CViewFRM_TreeView : public QTreeWidget, public platform::gui::CommandTarget {
  Q_OBJECT
 public:
  CViewFRM_TreeView(CQuorvelDoc& doc, QWidget* parent = nullptr, PhraseFileSettings settings = {});
  ~CViewFRM_TreeView() override;

  // Loads the phrase file of the profile (or the default one, written out
  // when missing); false with the message when none can be opened.
  bool InitialLoad();
  bool LoadFile(const std::filesystem::path& path);
  // Saves the tree to `path`; false with the message when it cannot.
  bool SaveFile(const std::filesystem::path& path);
  bool RestoreDefault();
  report::PhraseTree Tree() const;
  void SetTree(const report::PhraseTree& tree);
  bool Changed() const { return m_bChanged; }
  const std::filesystem::path& Path() const { return m_path; }

  void OnNewPhrase();
  void OnNewGroup();
  void OnDelete();
  // The selected leaf and a blank into the report at its caret.
  void InsertSelected();
  // Moves `item` with its subtree under `target`; nothing when the target is
  // the item or inside it.
  bool MoveItem(QTreeWidgetItem* item, QTreeWidgetItem* target);
  // Offers to save a changed tree (program close).
  void SaveOnClose();

 protected:
  void showEvent(QShowEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void RegisterCommands();

  CQuorvelDoc& m_doc;
  PhraseFileSettings m_settings;
  std::filesystem::path m_path;
  bool m_bChanged = false;
  bool m_bLoading = false;
  bool m_bWidthSet = false;
};

// The phrase tree shown beside the report, for the fragment dialog's copy
// (empty when no tree view exists).
report::PhraseTree CurrentPhraseTree();

void RegisterPhraseViews(ViewRegistry& registry);
