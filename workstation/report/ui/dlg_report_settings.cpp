/*
 * Builds the check boxes that choose the report's sections from one static table and moves their
 * states to and from m_nReportCheck. The constructor creates a box per table item and files it
 * under its array index. exec() copies the array into the boxes before showing the dialog, and
 * accept() copies them back, so the caller fills the array first and Cancel leaves it as it was.
 */
#include "workstation/report/ui/dlg_report_settings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <vector>

namespace {

struct Item {
  int item;
  const char* text;
};
struct Group {
  // 0 means that the group gets no box for switching all its items together.
  int control;  // the group box's control id
  const char* title;
  std::vector<Item> items;
};

const std::vector<Group>& Groups() {
  // Item numbers are indexes into m_nReportCheck. Those without a box, such as 16, are neither
  // shown nor changed.
  static const std::vector<Group> kGroups = {
      {0, "Графики", {{0, "График ЧСС"}, {1, "График R-R"}}},
      {2383, "Мин/Макс", {{2, "Мин/Макс ЧСС"}, {3, "Мин/Макс N-N"}, {4, "Мин/Макс R-R"}}},
      {0, "Паузы", {{5, "Паузы"}}},
      {2384, "Ритм", {{6, "Тахикардия"}, {7, "Брадикардия"}, {8, "Аритмия"}, {9, "Ригидный ритм"}}},
      {2381, "НЖЭС",
       {{10, "Одиночные"}, {11, "Куплет N:2"}, {12, "Триплет N:3"}, {13, "Тахи N:>3"}, {14, "Бигеминия"},
        {15, "Тригеминия"}}},
      {2382, "ЖЭС",
       {{17, "Одиночные"}, {18, "Куплеты"}, {19, "Триплеты"}, {20, "Залпы"}, {21, "Бигеминия"}, {22, "Тригеминия"},
        {23, "R на T"}}},
      {2385, "S-T", {{24, "ST Ch1"}, {25, "ST Ch2"}, {26, "ST Ch3"}}},
      {0, "Прочее", {{27, "Расширенный титульный лист"}, {28, "Классификатор"}, {32, "Таблицы"}}},
  };
  return kGroups;
}

}  // namespace

CDlgReportSettings::CDlgReportSettings(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Настройка генератора отчета");
  auto* grid = new QGridLayout;
  int n = 0;
  for (const Group& g : Groups()) {
    auto* box = new QGroupBox(g.title);
    auto* v = new QVBoxLayout(box);
    if (g.control != 0) {
      auto* all = new QCheckBox(g.title);
      all->setChecked(true);
      QFont f = all->font();
      f.setBold(true);
      all->setFont(f);
      v->addWidget(all);
      m_groups[g.control] = all;
      const std::vector<Item> items = g.items;
      // clicked comes from the user, not from setChecked(). With toggled, the reset in exec()
      // could overwrite the item states just loaded.
      connect(all, &QCheckBox::clicked, this, [this, items](bool on) {
        for (const Item& it : items) m_items[it.item]->setChecked(on);
      });
    }
    for (const Item& it : g.items) {
      auto* c = new QCheckBox(it.text);
      m_items[it.item] = c;
      v->addWidget(c);
    }
    v->addStretch();
    // Four groups to a row: the sixth, n = 5, goes to row 1, column 1.
    grid->addWidget(box, n / 4, n % 4);
    ++n;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  // accept() is virtual, so OK reaches the override below that stores the boxes.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

QCheckBox* CDlgReportSettings::ItemBox(int item) const {
  // find() adds nothing, so an unknown number gives null and no empty entry for the loops in
  // exec() and accept().
  auto it = m_items.find(item);
  return it == m_items.end() ? nullptr : it->second;
}

QCheckBox* CDlgReportSettings::GroupBox(int control) const {
  auto it = m_groups.find(control);
  return it == m_groups.end() ? nullptr : it->second;
}

int CDlgReportSettings::exec() {
  for (auto& [item, box] : m_items) box->setChecked(m_nReportCheck[static_cast<std::size_t>(item)] != 0);
  // Group boxes are not stored; they start checked whatever their items say.
  for (auto& [control, box] : m_groups) box->setChecked(true);
  return QDialog::exec();
}

void CDlgReportSettings::accept() {
  // Stored before the base call closes the dialog, so the array is ready when exec() returns.
  for (auto& [item, box] : m_items) m_nReportCheck[static_cast<std::size_t>(item)] = box->isChecked() ? 1 : 0;
  QDialog::accept();
}
