#pragma once
// CDlgFragmentFormat: "Формат фрагмента в отчете", what a strip fragment
// sent to the report shows: the leads drawn, a context lead, the QRS
// marking, and a comment that can be put together from the report's
// phrase tree (shown when the dialog is expanded). The opener fills the
// fields before exec() and reads them after OK.

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// One phrase of the report's phrase tree with the phrases under it.
struct PhraseNode {
  std::string text;
  std::vector<PhraseNode> children;
};

// How a phrase joins the comment: 1 and 3 append it (after one blank when
// the comment is not empty), 2 replaces the comment.
inline constexpr int kPhraseAppend = 1;
inline constexpr int kPhraseReplace = 2;
inline constexpr int kPhraseAppendFromTree = 3;
std::string ApplyPhrase(std::string comment, std::string_view phrase, int mode);

// The report's phrase tree that the dialog copies, as the report's tree
// view shows it (set by that view; empty without one).
void SetReportPhraseTreeSource(std::function<std::vector<PhraseNode>()> source);
std::vector<PhraseNode> ReportPhraseTree();

inline constexpr int kFragmentCommentMax = 400;  // characters

class CDlgFragmentFormat : public QDialog {
  Q_OBJECT

 public:
  // `phrases`, the report's phrase tree, is copied into the dialog's own.
  CDlgFragmentFormat(const std::array<std::string, 3>& leadNames, const std::vector<PhraseNode>& phrases,
                     QWidget* parent = nullptr);

  // The fields, in order.
  std::array<int, 3> m_bLead{1, 1, 1};
  int m_bContext = 0;
  std::string m_strComment;  // UTF-8
  int m_bQrsMarking = 0;
  int m_nContextLead = 0;
  int m_bQrsMarkingAllowed = 0;

  // Initialises from the fields (the comment starts empty whatever the
  // opener put in) and runs the dialog.
  int exec() override;
  // Reads the fields: a comment over 400 characters is refused with a
  // message and the dialog stays open.
  void accept() override;

  bool Expanded() const;
  // The selected phrase into the comment ("Добавить": mode 1; a double
  // click on the tree: mode 3). A phrase with phrases under it is only
  // opened (mode 1) or left (mode 3).
  void AddSelectedPhrase(int mode);

  std::array<QCheckBox*, 3> leads{};
  QCheckBox* context = nullptr;
  std::array<QRadioButton*, 3> contextLeads{};
  QCheckBox* qrsMarking = nullptr;
  QLineEdit* comment = nullptr;
  QPushButton* expand = nullptr;
  QPushButton* add = nullptr;
  QTreeWidget* tree = nullptr;

 private:
  void ShowFields();
  bool ReadFields();  // false: refused, the message shown
  void ShowExpanded(bool expanded);
};
