/*
 * Shows four check boxes that mirror the m_bTable flags by index. exec copies the flags into the
 * boxes just before the dialog runs, so they must be set before that call, and accept copies them
 * back as 0 or 1. Cancel skips the copy back and leaves the flags as the opener set them.
 */
#include "workstation/views/dlg_add_tables.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CDlgAddTables::CDlgAddTables(QWidget* parent) : QDialog(parent) {
  setObjectName("CDlgAddTables");
  setWindowTitle(QStringLiteral("Добавление таблиц в отчет "));
  auto* layout = new QVBoxLayout(this);
  static constexpr const char* kTexts[4] = {"Таблица 1: ЧСС, ритм, паузы.", "Таблица 2: Наджелудочковые ЭС",
                                            "Таблица 3: Желудочковые ЭС", "Таблица 4: ЧСС, S-T, типы QRS."};
  for (std::size_t i = 0; i < tables.size(); ++i) {
    tables[i] = new QCheckBox(QString::fromUtf8(kTexts[i]), this);
    // Gives the names c2190 to c2193 in table order, by which the boxes can be looked up.
    tables[i]->setObjectName(QStringLiteral("c%1").arg(2190 + static_cast<int>(i)));
    layout->addWidget(tables[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgAddTables::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

int CDlgAddTables::exec() {
  for (std::size_t i = 0; i < tables.size(); ++i) tables[i]->setChecked(m_bTable[i] != 0);
  return QDialog::exec();
}

void CDlgAddTables::accept() {
  for (std::size_t i = 0; i < tables.size(); ++i) m_bTable[i] = tables[i]->isChecked() ? 1 : 0;
  QDialog::accept();
}
