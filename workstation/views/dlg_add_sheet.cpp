/*
 * Lets the user pick one of three fixed sheet heights or type one in centimetres. The radio button
 * ids are the values of m_nSheetSize, so the choice passes between field and group without a
 * mapping. ShowFields copies the members into the controls, and accept copies them back once the
 * height has passed its check, so a refused or cancelled dialog leaves the members as they were.
 */
#include "workstation/views/dlg_add_sheet.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/gui/message_box.h"
#include "workstation/views/sheet_model.h"

CDlgAddSheet::CDlgAddSheet(QWidget* parent) : QDialog(parent), choice(new QButtonGroup(this)) {
  setWindowTitle(QString::fromUtf8("Добавить \"лист\" в отчет"));
  auto* grid = new QGridLayout(this);
  const char* texts[4] = {"Полный лист (25.5 см.)", "1/2 листа (12 см.)", "1/3 листа (8 см.)", "Выбор       -->>"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(texts[i]), this);
    choice->addButton(b, i);
    grid->addWidget(b, i, 0);
  }
  height = new QLineEdit(this);
  height->setMaxLength(4);
  grid->addWidget(height, 3, 1);
  grid->addWidget(new QLabel(QString::fromUtf8("см."), this), 3, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
  grid->addWidget(buttons, 4, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAddSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgAddSheet::reject);
  // idClicked comes from user clicks and not from setChecked, which is why ShowFields calls
  // OnChoice itself.
  connect(choice, &QButtonGroup::idClicked, this, [this] { OnChoice(); });
  ShowFields();
}

void CDlgAddSheet::ShowFields() {
  if (QAbstractButton* b = choice->button(m_nSheetSize)) {
    b->setChecked(true);
  } else if (QAbstractButton* checked = choice->checkedButton()) {
    // None chosen: no button stays checked.
    choice->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // around this call.
    checked->setChecked(false);
    choice->setExclusive(true);
  }
  height->setText(QString::number(m_nSheetHeight));
  OnChoice();
}

void CDlgAddSheet::OnChoice() { height->setEnabled(choice->checkedId() == 3); }

void CDlgAddSheet::accept() {
  bool ok = false;
  // Empty text or a fraction such as "25.5" clears ok and is refused like a number out of range.
  const int h = height->text().trimmed().toInt(&ok);
  if (!ok || h < kSheetHeightMinCm || h > kSheetHeightMaxCm) {
    platform::gui::ShowMessageBox("Введите целое число от " + std::to_string(kSheetHeightMinCm) + " до " +
                                      std::to_string(kSheetHeightMaxCm) + ".",
                                  "", platform::gui::MessageButtons::Ok, platform::gui::MessageIcon::Warning, this);
    height->setFocus();
    return;
  }
  m_nSheetHeight = h;
  // Stays -1 when no button was chosen.
  m_nSheetSize = choice->checkedId();
  QDialog::accept();
}
