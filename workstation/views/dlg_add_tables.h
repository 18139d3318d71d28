#pragma once
// CDlgAddTables "Добавление таблиц в отчет ": which of the four statistics
// tables the table view puts into the report. The opener reads the four
// check states after OK.

#include <QDialog>

#include <array>

class QCheckBox;

class CDlgAddTables : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgAddTables(QWidget* parent = nullptr);

  // Table 1 rate, rhythm and pauses; 2 supraventricular ectopy; 3
  // ventricular ectopy; 4 rate, S-T and QRS types. All 0 at first.
  std::array<int, 4> m_bTable{};

  int exec() override;
  void accept() override;

  std::array<QCheckBox*, 4> tables{};
};
