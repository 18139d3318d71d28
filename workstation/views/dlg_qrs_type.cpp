/*
 * Holds the user's choice of action and beat class while the strip stays usable beside it. The
 * dialog changes no beats itself: Action and ClassChoice report the checked buttons, and closing
 * it sends one message to the strip. Button ids double as the returned numbers, so the order of
 * the two name lists must match the meanings given in the header.
 */
#include "workstation/views/dlg_qrs_type.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "workstation/views/view_lenta.h"
#include "workstation/views/view_messages.h"

CDlgQRSType::CDlgQRSType(CViewLenta* strip, QWidget* parent)
    : QDialog(parent), m_pStrip(strip), m_action(new QButtonGroup(this)), m_class(new QButtonGroup(this)) {
  setWindowTitle(QString::fromUtf8("Изменение типa QRS"));
  setModal(false);
  auto* top = new QVBoxLayout(this);
  auto* hint = new QLabel(QString::fromUtf8("Выберите действие, тип QRS и укaжите  точку нa ЭКГ мышкой "), this);
  hint->setWordWrap(true);
  top->addWidget(hint);
  auto* row = new QHBoxLayout;
  auto* actions = new QGroupBox(QString::fromUtf8("Действие"), this);
  auto* actionsLayout = new QVBoxLayout(actions);
  const char* actionNames[3] = {"Встaвить QRS", "Изменить тип QRS", "Удaлить QRS"};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(actionNames[i]), actions);
    m_action->addButton(b, i);
    actionsLayout->addWidget(b);
  }
  auto* classes = new QGroupBox(QString::fromUtf8("Тип QRS комплекса"), this);
  auto* classesLayout = new QVBoxLayout(classes);
  const char* classNames[6] = {"Нормальный", "Аберрантный", "Наджелудочковый", "Желудочковый", "Сливной", "Индуцированный"};
  for (int i = 0; i < 6; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(classNames[i]), classes);
    m_class->addButton(b, i);
    classesLayout->addWidget(b);
  }
  row->addWidget(actions);
  row->addWidget(classes);
  top->addLayout(row);
  auto* exit = new QPushButton(QString::fromUtf8("Выход"), this);
  connect(exit, &QPushButton::clicked, this, &CDlgQRSType::reject);
  top->addWidget(exit, 0, Qt::AlignRight);
  // Starts on changing the type to normal; one button checked in each exclusive group means there
  // is always a choice to report.
  m_action->button(1)->setChecked(true);
  m_class->button(0)->setChecked(true);
  connect(m_action, &QButtonGroup::idClicked, this, [this](int) { OnAction(); });
  OnAction();
}

// checkedId gives -1 for an empty group, which is turned into choice 0.
int CDlgQRSType::Action() const { return std::max(0, m_action->checkedId()); }
int CDlgQRSType::ClassChoice() const { return std::max(0, m_class->checkedId()); }

void CDlgQRSType::SetAction(int action) {
  // A number without a button keeps the present action.
  if (QAbstractButton* b = m_action->button(action)) b->setChecked(true);
  OnAction();
}

void CDlgQRSType::SetClassChoice(int choice) {
  if (QAbstractButton* b = m_class->button(choice)) b->setChecked(true);
}

void CDlgQRSType::OnAction() {
  const bool deleting = Action() == CStripModel::kQrsDelete;
  // Deleting needs no class. The disabled buttons keep their check, so the earlier class is back
  // when another action is chosen.
  for (QAbstractButton* b : m_class->buttons()) b->setEnabled(!deleting);
}

void CDlgQRSType::reject() {
  // QDialog brings Esc and the window's close button here too, so these paths also end edit mode.
  // A null strip is skipped.
  if (m_pStrip) m_pStrip->OnDocumentMessage(UWM_QRS_EDIT_DONE, 0, 1);
  // Hiding does not destroy the dialog, and both choices are still there when it is shown again.
  hide();
}
