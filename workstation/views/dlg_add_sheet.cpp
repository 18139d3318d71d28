#include "workstation/views/dlg_add_sheet.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgAddSheet::CDlgAddSheet(QWidget* parent) : QDialog(parent) {
  setObjectName("CDlgAddSheet");
  setWindowTitle(QStringLiteral("Добавить \"лист\" в отчет"));
  auto* layout = new QVBoxLayout(this);
  m_group = new QButtonGroup(this);
  static constexpr const char* kTexts[4] = {"Полный лист (25.5 см.)", "1/2 листа (12 см.)", "1/3 листа (8 см.)",
                                            "Выбор       -->>"};
  auto* customRow = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(kTexts[i]), this);
    r->setObjectName(QStringLiteral("c%1").arg(2344 + i));
    m_group->addButton(r, i);
    if (i < 3) layout->addWidget(r);
    else customRow->addWidget(r);
  }
  m_custom = new QLineEdit(this);
  m_custom->setObjectName("c2343");
  customRow->addWidget(m_custom);
  customRow->addWidget(new QLabel(QStringLiteral("см."), this));
  layout->addLayout(customRow);
  auto* row = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
  connect(ok, &QPushButton::clicked, this, &CDlgAddSheet::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Choose(id); });
}

void CDlgAddSheet::Choose(int choice) {
  if (QAbstractButton* b = m_group->button(choice)) b->setChecked(true);
  m_custom->setEnabled(choice == 3);
}

int CDlgAddSheet::exec() {
  if (QAbstractButton* b = m_group->button(m_nSheetSize)) b->setChecked(true);
  m_custom->setText(QString::number(m_nCustomHeight));
  m_custom->setEnabled(m_nSheetSize == 3);
  return QDialog::exec();
}

void CDlgAddSheet::accept() {
  // The custom height is checked only when it is the choice: a fixed size
  // never fails on a height the user did not type.
  const int choice = m_group->checkedId();
  bool ok = false;
  const int cm = m_custom->text().trimmed().toInt(&ok);
  if (choice == 3 && (!ok || cm < 4 || cm > 25)) {
    QMessageBox::warning(this, QString(), QStringLiteral("Введите целое число от 4 до 25."));
    m_custom->setFocus();
    return;
  }
  m_nSheetSize = choice;
  if (ok && cm >= 4 && cm <= 25) m_nCustomHeight = cm;
  QDialog::accept();
}
