#include "workstation/views/dlg_fragment_format.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void CopyNodes(QTreeWidget* tree, QTreeWidgetItem* parent, const report::PhraseTree& nodes) {
  for (const report::PhraseNode& n : nodes) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, Q(n.text));
    CopyNodes(tree, item, n.children);
  }
}

std::function<report::PhraseTree()>& Source() {
  static std::function<report::PhraseTree()> source;
  return source;
}

}  // namespace

void SetPhraseTreeSource(std::function<report::PhraseTree()> source) { Source() = std::move(source); }
report::PhraseTree PhraseTreeForDialogs() { return Source() ? Source()() : report::PhraseTree{}; }

CDlgFragmentFormat::CDlgFragmentFormat(const std::array<std::string, 3>& leadNames, const report::PhraseTree& phrases,
                                       QWidget* parent)
    : QDialog(parent) {
  setObjectName("CDlgFragmentFormat");
  setWindowTitle(QStringLiteral("Формат фрагмента в отчете"));
  auto* layout = new QVBoxLayout(this);
  auto* leads = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    m_leads[static_cast<std::size_t>(i)] = new QCheckBox(Q(leadNames[static_cast<std::size_t>(i)]), this);
    m_leads[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("c%1").arg(1002 + i));
    leads->addWidget(m_leads[static_cast<std::size_t>(i)]);
  }
  m_context = new QCheckBox(QStringLiteral("+ Контекст"), this);
  m_context->setObjectName("c1097");
  leads->addWidget(m_context);
  for (int i = 0; i < 3; ++i) {
    m_contextLeads[static_cast<std::size_t>(i)] = new QRadioButton(Q(leadNames[static_cast<std::size_t>(i)]), this);
    leads->addWidget(m_contextLeads[static_cast<std::size_t>(i)]);
  }
  m_qrs = new QCheckBox(QStringLiteral("Разметка QRS"), this);
  m_qrs->setObjectName("c2367");
  leads->addWidget(m_qrs);
  layout->addLayout(leads);
  layout->addWidget(new QLabel(QStringLiteral("Комментарии"), this));
  m_comment = new QLineEdit(this);
  m_comment->setObjectName("c1098");
  m_comment->setMaxLength(kMaxComment);
  layout->addWidget(m_comment);
  auto* row = new QHBoxLayout;
  m_expand = new QPushButton(QStringLiteral(" Развернуть "), this);
  m_expand->setObjectName("c2359");
  m_add = new QPushButton(QStringLiteral("Добавить"), this);
  m_add->setObjectName("c1149");
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  row->addWidget(m_expand);
  row->addWidget(m_add);
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName("c2341");
  m_tree->setHeaderHidden(true);
  m_tree->setMinimumHeight(250);
  CopyNodes(m_tree, nullptr, phrases);
  if (m_tree->topLevelItemCount() > 0) m_tree->setCurrentItem(m_tree->topLevelItem(0));
  layout->addWidget(m_tree);
  connect(ok, &QPushButton::clicked, this, &CDlgFragmentFormat::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_expand, &QPushButton::clicked, this, [this] { SetExpanded(!m_bExpanded); });
  connect(m_add, &QPushButton::clicked, this, [this] {
    Read();
    AddSelected(1);
  });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
    Read();
    AddSelected(3);
  });
  connect(m_context, &QCheckBox::toggled, this, [this](bool on) {
    for (QRadioButton* r : m_contextLeads) r->setEnabled(on);
  });
  SetExpanded(false);
}

int CDlgFragmentFormat::exec() {
  m_strComment.clear();
  Show();
  return QDialog::exec();
}

void CDlgFragmentFormat::Show() {
  for (int i = 0; i < 3; ++i) m_leads[static_cast<std::size_t>(i)]->setChecked(m_bLead[static_cast<std::size_t>(i)] != 0);
  m_context->setChecked(m_bContext != 0);
  m_contextLeads[static_cast<std::size_t>(std::clamp(m_nContextLead, 0, 2))]->setChecked(true);
  for (QRadioButton* r : m_contextLeads) r->setEnabled(m_bContext != 0);
  m_qrs->setEnabled(m_bQrsMarkingAllowed != 0);
  m_qrs->setChecked(m_bQrsMarking != 0);
  m_comment->setText(Q(m_strComment));
}

void CDlgFragmentFormat::Read() {
  for (int i = 0; i < 3; ++i) m_bLead[static_cast<std::size_t>(i)] = m_leads[static_cast<std::size_t>(i)]->isChecked();
  m_bContext = m_context->isChecked();
  for (int i = 0; i < 3; ++i)
    if (m_contextLeads[static_cast<std::size_t>(i)]->isChecked()) m_nContextLead = i;
  m_bQrsMarking = m_qrs->isChecked();
  m_strComment = m_comment->text().toStdString();
}

void CDlgFragmentFormat::accept() {
  Read();
  QDialog::accept();
}

void CDlgFragmentFormat::AppendPhrase(const std::string& phrase, int mode) {
  if (mode == 2 || m_strComment.empty())
    m_strComment = phrase;
  else
    m_strComment += " " + phrase;
  Show();
}

void CDlgFragmentFormat::AddSelected(int mode) {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) return;
  if (item->childCount() > 0) {
    if (mode == 1) item->setExpanded(true);
  } else {
    AppendPhrase(item->text(0).toStdString(), mode);
  }
  m_tree->setFocus();
}

void CDlgFragmentFormat::SetExpanded(bool expanded) {
  m_bExpanded = expanded;
  m_tree->setVisible(expanded);
  m_add->setVisible(expanded);
  m_expand->setText(expanded ? QStringLiteral(" Свернуть ") : QStringLiteral(" Развернуть "));
  adjustSize();
}
