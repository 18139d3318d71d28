/*
 * Edits the settings of a report fragment and helps build its comment from a tree of phrases.
 * ShowFields moves the members into the controls and ReadFields moves them back on OK, while
 * AddSelectedPhrase works on the comment in between. The phrase tree is the dialog's own copy, so
 * editing a phrase there does not reach the caller's list. A process-wide function, set from
 * outside, supplies that list on request.
 */
#include "workstation/views/dlg_fragment_format.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/gui/message_box.h"

namespace {

// The length is passed because a string_view need not end in a zero.
QString Q(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// Recurses depth first and keeps the order of the phrases; a null parent puts them at the top
// level of the tree.
void CopyPhrases(const std::vector<PhraseNode>& from, QTreeWidgetItem* parent, QTreeWidget* tree) {
  for (const PhraseNode& node : from) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, Q(node.text));
    // Tree items are not editable by default; without this flag the edit key set as trigger would
    // do nothing.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    CopyPhrases(node.children, item, tree);
  }
}

}  // namespace

// "A" with phrase "B" gives "A B", and an empty comment gives just "B". An unknown mode returns
// the comment unchanged.
std::string ApplyPhrase(std::string comment, std::string_view phrase, int mode) {
  if (mode == kPhraseReplace) return std::string(phrase);
  if (mode != kPhraseAppend && mode != kPhraseAppendFromTree) return comment;
  if (!comment.empty()) comment += ' ';
  comment += phrase;
  return comment;
}

CDlgFragmentFormat::CDlgFragmentFormat(const std::array<std::string, 3>& leadNames,
                                       const std::vector<PhraseNode>& phrases, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Формат фрагмента в отчете"));
  auto* top = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  auto* contextGroup = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    leads[static_cast<std::size_t>(i)] = new QCheckBox(Q(leadNames[static_cast<std::size_t>(i)]), this);
    fields->addWidget(leads[static_cast<std::size_t>(i)], i, 0);
    contextLeads[static_cast<std::size_t>(i)] = new QRadioButton(Q(leadNames[static_cast<std::size_t>(i)]), this);
    contextGroup->addButton(contextLeads[static_cast<std::size_t>(i)], i);
    fields->addWidget(contextLeads[static_cast<std::size_t>(i)], i, 2);
  }
  context = new QCheckBox(QString::fromUtf8("+ Контекст"), this);
  fields->addWidget(context, 0, 1);
  qrsMarking = new QCheckBox(QString::fromUtf8("Разметка QRS"), this);
  fields->addWidget(qrsMarking, 1, 1);
  top->addLayout(fields);
  top->addWidget(new QLabel(QString::fromUtf8("Комментарии"), this));
  comment = new QLineEdit(this);
  top->addWidget(comment);

  auto* row = new QHBoxLayout;
  expand = new QPushButton(this);
  expand->setCheckable(true);
  add = new QPushButton(QString::fromUtf8("Добавить"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
  row->addWidget(expand);
  row->addWidget(add);
  row->addStretch();
  row->addWidget(buttons);
  top->addLayout(row);
  auto* rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  top->addWidget(rule);
  tree = new QTreeWidget(this);
  tree->setHeaderHidden(true);
  tree->setRootIsDecorated(true);
  tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  CopyPhrases(phrases, nullptr, tree);
  // A current item from the start lets the add button work before the user has clicked in the
  // tree.
  if (tree->topLevelItemCount() > 0) tree->setCurrentItem(tree->topLevelItem(0));
  top->addWidget(tree);

  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgFragmentFormat::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgFragmentFormat::reject);
  connect(context, &QCheckBox::toggled, this, [this](bool on) {
    for (QRadioButton* r : contextLeads) r->setEnabled(on);
  });
  connect(expand, &QPushButton::toggled, this, [this](bool on) { ShowExpanded(on); });
  connect(add, &QPushButton::clicked, this, [this] { AddSelectedPhrase(kPhraseAppend); });
  connect(tree, &QTreeWidget::itemDoubleClicked, this, [this] { AddSelectedPhrase(kPhraseAppendFromTree); });
  ShowFields();
  // Called directly because the button starts unchecked, so no toggled signal would set the
  // caption and hide the tree.
  ShowExpanded(false);
}

bool CDlgFragmentFormat::Expanded() const { return expand->isChecked(); }

void CDlgFragmentFormat::ShowExpanded(bool expanded) {
  // Collapsed, the dialog ends below the buttons: the tree is hidden.
  expand->setText(QString::fromUtf8(expanded ? " Свернуть " : " Развернуть "));
  tree->setVisible(expanded);
  add->setVisible(expanded);
  adjustSize();
}

void CDlgFragmentFormat::ShowFields() {
  for (int i = 0; i < 3; ++i) leads[static_cast<std::size_t>(i)]->setChecked(m_bLead[static_cast<std::size_t>(i)] != 0);
  context->setChecked(m_bContext != 0);
  // Set here as well as in the toggled handler, since setChecked emits nothing when the state does
  // not change.
  for (QRadioButton* r : contextLeads) r->setEnabled(m_bContext != 0);
  // Clamped because it indexes the array: a lead of 7 selects the last button, index 2.
  contextLeads[static_cast<std::size_t>(std::clamp(m_nContextLead, 0, 2))]->setChecked(true);
  qrsMarking->setChecked(m_bQrsMarking != 0);
  qrsMarking->setEnabled(m_bQrsMarkingAllowed != 0);
  comment->setText(Q(m_strComment));
}

// The length check comes before the first assignment, so a refusal leaves all the fields
// unchanged.
bool CDlgFragmentFormat::ReadFields() {
  // Counts UTF-16 units, not bytes: 400 Cyrillic letters pass and become 800 bytes in
  // m_strComment.
  if (comment->text().size() > kFragmentCommentMax) {
    platform::gui::ShowMessageBox("Введите не более " + std::to_string(kFragmentCommentMax) + " символов.", "",
                                  platform::gui::MessageButtons::Ok, platform::gui::MessageIcon::Warning, this);
    comment->setFocus();
    return false;
  }
  for (int i = 0; i < 3; ++i) m_bLead[static_cast<std::size_t>(i)] = leads[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
  m_bContext = context->isChecked() ? 1 : 0;
  // Read even when the context is off; the disabled buttons keep their check, so the chosen lead
  // is not lost.
  for (int i = 0; i < 3; ++i)
    if (contextLeads[static_cast<std::size_t>(i)]->isChecked()) m_nContextLead = i;
  m_bQrsMarking = qrsMarking->isChecked() ? 1 : 0;
  m_strComment = comment->text().toStdString();
  return true;
}

int CDlgFragmentFormat::exec() {
  m_strComment.clear();
  ShowFields();
  // A dialog run again opens collapsed; if it was expanded, the toggled signal hides the tree and
  // resizes the window.
  expand->setChecked(false);
  return QDialog::exec();
}

void CDlgFragmentFormat::accept() {
  if (ReadFields()) QDialog::accept();
}

void CDlgFragmentFormat::AddSelectedPhrase(int mode) {
  QTreeWidgetItem* item = tree->currentItem();
  if (!item) return;
  if (item->childCount() > 0) {
    // A double click on such an item is left to the tree, which opens or closes it by itself;
    // opening it here too would work against that.
    if (mode == kPhraseAppend) item->setExpanded(true);
  } else {
    // Taken from the edit line first, otherwise text typed since the last phrase would be lost.
    // The member thus changes before OK.
    m_strComment = comment->text().toStdString();
    m_strComment = ApplyPhrase(m_strComment, item->text(0).toStdString(), mode);
    comment->setText(Q(m_strComment));
  }
  // Gives the focus back so that the next phrase can be picked from the keyboard.
  tree->setFocus();
}

namespace {

// A static inside the function is built on first use, so it is ready even for a call made during
// start-up of another source file.
std::function<std::vector<PhraseNode>()>& PhraseTreeSource() {
  static std::function<std::vector<PhraseNode>()> source;
  return source;
}

}  // namespace

// Replaces any earlier source; an empty function removes it.
void SetReportPhraseTreeSource(std::function<std::vector<PhraseNode>()> source) {
  PhraseTreeSource() = std::move(source);
}

// Asks the source anew on each call and keeps no copy. The test is needed because calling an empty
// std::function throws.
std::vector<PhraseNode> ReportPhraseTree() { return PhraseTreeSource() ? PhraseTreeSource()() : std::vector<PhraseNode>{}; }
