/*
 * Splits one QRS template into two through a dialog and carries out the template commands of the
 * menu. RunSplitTemplateCommand checks the selection, finds a free slot and runs the dialog, whose
 * constructor already makes a first split. Repeating undoes that split and makes another with the
 * entered percentages; OK or Cancel then settles it. Afterwards the template order is rebuilt
 * under the results lock, and the views are told once the lock is released.
 */
#include "workstation/views/dlg_split_template.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/gui/gdi_types.h"
#include "workstation/analysis/document_templates.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/shab_grid.h"
#include "workstation/views/view_shab.h"

namespace {

constexpr int kSplitRefreshMs = 3000;
constexpr const char* kProblem = "Проблема";

// The radio buttons in the dialog's order (index = choice) with their
// control ids.
struct ClassRadio {
  int id;
  const char* text;
};
// This order differs from that of the classes, so an index must go through
// CTemplateSplit::ClassOfChoice before it is used as a class.
constexpr std::array<ClassRadio, 6> kRadios = {{{2305, "Нормальный"},
                                                {2310, "Наджелудочковый"},
                                                {2311, "Желудочковый"},
                                                {2309, "Аберрантный"},
                                                {2312, "Сливной"},
                                                {2313, "Индуцированный"}}};

// The class's letter in its caption colour, beside its radio button.
QIcon ClassIcon(std::int32_t beatClass) {
  const ShabClassCaption caption = ShabCaptionOf(beatClass);
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(platform::gui::ToQColor(caption.colour));
  QFont font("Arial");
  font.setPixelSize(14);
  font.setBold(true);
  painter.setFont(font);
  // A one-pixel outline covers one pixel more than its width, so 17 frames all 18 pixels.
  painter.drawRect(0, 0, 17, 17);
  painter.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QString::fromUtf8(caption.letter));
  return QIcon(pixmap);
}

// Without a prompt the message is dropped and the caller still stops.
void Tell(CQuorvelDoc& doc, const char* text) {
  if (IUserPrompt* prompt = doc.Prompt()) prompt->MessageBox(text, kProblem, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace

CDlgSplitTemplate::CDlgSplitTemplate(CQuorvelDoc& doc, int source, int target, int seed, QWidget* parent)
    : QDialog(parent), m_split(doc, source, target, seed) {
  setWindowTitle(QString::fromUtf8("Разделение типов QRS"));
  auto* layout = new QVBoxLayout(this);
  m_source = new QLabel(this);
  m_found = new QLabel(this);
  layout->addWidget(m_source);
  layout->addWidget(m_found);

  auto* classBox = new QGroupBox(this);
  auto* classLayout = new QVBoxLayout(classBox);
  m_classes = new QButtonGroup(this);
  for (std::size_t i = 0; i < kRadios.size(); ++i) {
    auto* radio = new QRadioButton(QString::fromUtf8(kRadios[i].text), classBox);
    radio->setObjectName(QString::number(kRadios[i].id));
    radio->setIcon(ClassIcon(CTemplateSplit::ClassOfChoice(static_cast<int>(i))));
    m_classes->addButton(radio, static_cast<int>(i));
    classLayout->addWidget(radio);
  }
  layout->addWidget(classBox);
  // A click changes just the text of the found label; the class goes to m_split on OK.
  connect(m_classes, &QButtonGroup::idClicked, this, [this](int choice) {
    m_found->setText(QString::fromStdString(m_split.FoundText(choice)));
  });

  auto* identity = new QGroupBox(QString::fromUtf8("Степень идентичности (%)"), this);
  auto* grid = new QGridLayout(identity);
  for (int l = 0; l < 3; ++l) {
    grid->addWidget(new QLabel(QString("CH%1").arg(l + 1), identity), 0, l);
    auto* spin = new QSpinBox(identity);
    spin->setRange(0, 100);
    spin->setObjectName(QString::number(1013 + l));
    grid->addWidget(spin, 1, l);
    m_identity[static_cast<std::size_t>(l)] = spin;
  }
  layout->addWidget(identity);

  auto* repeat = new QPushButton(QString::fromUtf8("Повторить разделение"), this);
  repeat->setObjectName(QString::number(IDC_REPEAT));
  connect(repeat, &QPushButton::clicked, this, [this] { Repeat(); });
  layout->addWidget(repeat);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QDialogButtonBox::Ok);
  buttons->addButton(QString::fromUtf8("Отмена"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Choice 2 is the ventricular class, checked here so that Choice has a button to report from the
  // beginning.
  SetChoice(2);
  // The first split runs with the percentages m_split starts with; ShowValues then puts them into
  // the spin boxes.
  m_split.Split();
  ShowValues();
}

int CDlgSplitTemplate::Choice() const { return m_classes->checkedId(); }

void CDlgSplitTemplate::SetChoice(int choice) {
  // An index outside 0 to 5 keeps the present button. No idClicked follows, so the found label is
  // not refreshed.
  if (QAbstractButton* b = m_classes->button(choice)) b->setChecked(true);
}

void CDlgSplitTemplate::SetIdentity(int lead, int percent) {
  // The spin box limits the value to its range: 120 becomes 100.
  if (lead >= 0 && lead < 3) m_identity[static_cast<std::size_t>(lead)]->setValue(percent);
}

QString CDlgSplitTemplate::SourceText() const { return m_source->text(); }
QString CDlgSplitTemplate::FoundText() const { return m_found->text(); }

void CDlgSplitTemplate::TakeValues() {
  for (int l = 0; l < 3; ++l)
    m_split.m_nIdentity[static_cast<std::size_t>(l)] = m_identity[static_cast<std::size_t>(l)]->value();
}

void CDlgSplitTemplate::ShowValues() {
  for (int l = 0; l < 3; ++l)
    m_identity[static_cast<std::size_t>(l)]->setValue(m_split.m_nIdentity[static_cast<std::size_t>(l)]);
  m_source->setText(QString::fromStdString(m_split.SourceText()));
  m_found->setText(QString::fromStdString(m_split.FoundText()));
}

// The order matters: the percentages are read before ShowValues overwrites the boxes, and Undo
// comes before Split so that a repeat starts over instead of building on the last result.
void CDlgSplitTemplate::Repeat() {
  TakeValues();
  m_split.Undo();
  m_split.Split();
  ShowValues();
}

void CDlgSplitTemplate::accept() {
  // Percentages changed since the last repeat are handed over too, but no new split is run for
  // them.
  TakeValues();
  m_split.Accept(Choice());
  QDialog::accept();
}

void CDlgSplitTemplate::reject() {
  // Cancel, Esc and closing the window all arrive here, so m_split is told before the dialog ends.
  m_split.Cancel();
  QDialog::reject();
}

// Returns true after an accepted split. Without a record, a shown template or any members it
// returns false silently; the other two refusals give a message.
bool RunSplitTemplateCommand(CQuorvelDoc& doc, QWidget* parent) {
  CViewShabShow* show = FindShabShow(doc);
  if (!doc.HasRecord() || !show || show->ShownSlot() < 0 || show->Members().empty()) return false;
  // One selected complex or none is accepted; the seed passed to the dialog is the current cell.
  if (show->Grid().SelectedCount() > 1) {
    Tell(doc, "Для разделения выделите не более одного QRS комплекса.\nОперaция прекрaщенa.");
    return false;
  }
  const int target = FreeLearnedSlot(doc);
  if (target < 0) {
    Tell(doc, "Нет свободного шaблонa (типa QRS).\nОперaция прекрaщенa.");
    return false;
  }
  CDlgSplitTemplate dlg(doc, show->ShownSlot(), target, show->CurrentCell(), parent);
  const bool accepted = dlg.exec() == QDialog::Accepted;
  {
    // Taken after the dialog has closed and released before the messages go out, so neither the
    // user nor a view's handler is waited for under the lock.
    platform::CriticalSectionLock lock(doc.Locks().g_csResults);
    SortTemplates(doc);
    // Sorting may move the new template, so its position is looked up by slot: with order 4, 9, 2
    // and target 9, the selection becomes 1. If the slot is not listed, the selection stays.
    if (accepted)
      for (int i = 0; i < doc.m_nShabShown; ++i)
        if (doc.m_nShabOrder[static_cast<std::size_t>(i)] == target) doc.m_nShabSel = i;
  }
  // Sent after a cancel as well, because the order was rebuilt in both cases.
  doc.SendToViews(UWM_TEMPLATES_EDITED, doc.m_nShabSel, 0);
  if (!accepted) return false;
  doc.RebuildArtefactMarks();
  doc.SendToViews(UWM_BEATS_EDITED, kSplitRefreshMs, 0);
  doc.SetModifiedFlag();
  return true;
}

// The result says whether the command id is handled here, not whether anything changed: a refused
// split still returns true.
bool RunTemplateCommand(CQuorvelDoc& doc, int commandId, QWidget* parent) {
  if (commandId == ID_SHAB_SPLIT) {
    RunSplitTemplateCommand(doc, parent);
    return true;
  }
  // Used as a test of the id alone; the class itself is not kept.
  const bool reclass = ClassOfShabCommand(commandId, BeatClass::None).has_value();
  if (!reclass && commandId != ID_SHAB_DELETE) return false;
  // Without a record a known command counts as handled and does nothing.
  if (!doc.HasRecord()) return true;
  const ShabSelection selection = GatherShabSelection(FindShabList(doc), FindShabShow(doc));
  if (reclass)
    ReclassSelection(doc, selection, commandId);
  else
    DeleteSelection(doc, selection);
  return true;
}
