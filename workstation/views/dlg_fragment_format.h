#pragma once
// CDlgFragmentFormat "Формат фрагмента в отчет": what a strip fragment sent
// to the report shows (the leads, the context lead, the QRS marking) and its
// caption, which may be put together from the report's phrase tree (shown
// when the dialog is expanded) and may hold "<key>" references to long
// phrases.

#include <QDialog>

#include <array>
#include <functional>
#include <string>

#include "workstation/report/phrase_files.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class CDlgFragmentFormat : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxComment = 400;

  CDlgFragmentFormat(const std::array<std::string, 3>& leadNames, const report::PhraseTree& phrases,
                     QWidget* parent = nullptr);

  // Filled by the opener before exec and read after OK.
  std::array<int, 3> m_bLead{1, 1, 1};
  int m_bContext = 0;
  int m_nContextLead = 0;
  int m_bQrsMarking = 0;
  int m_bQrsMarkingAllowed = 0;
  std::string m_strComment;  // shown empty whatever the opener put in

  int exec() override;
  void accept() override;

  // Modes of adding a phrase: 1 "Добавить", 3 a double click (append), 2
  // replace the comment.
  void AppendPhrase(const std::string& phrase, int mode);
  // "Добавить" (mode 1) and the double click (mode 3) on the selected item:
  // a group is expanded (mode 1 only), a phrase is added.
  void AddSelected(int mode);
  void SetExpanded(bool expanded);
  bool Expanded() const { return m_bExpanded; }
  QTreeWidget* Tree() const { return m_tree; }
  QLineEdit* CommentEdit() const { return m_comment; }

 private:
  void Show();   // members into the controls
  void Read();   // controls into the members

  std::array<QCheckBox*, 3> m_leads{};
  QCheckBox* m_context = nullptr;
  std::array<QRadioButton*, 3> m_contextLeads{};
  QCheckBox* m_qrs = nullptr;
  QLineEdit* m_comment = nullptr;
  QPushButton* m_expand = nullptr;
  QPushButton* m_add = nullptr;
  QTreeWidget* m_tree = nullptr;
  bool m_bExpanded = false;
};

// The phrase tree the fragment dialog copies (set by the report's tree
// view; empty when there is none).
void SetPhraseTreeSource(std::function<report::PhraseTree()> source);
report::PhraseTree PhraseTreeForDialogs();
