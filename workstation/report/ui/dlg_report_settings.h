#pragma once
// CDlgReportSettings: "Настройка генератора отчета", the check boxes of the
// report sections (the 36 ints of the report settings; items 16, 29..31 and
// 33..35 have no box and are kept as they are) and five group boxes that
// set their whole group.

#include <QDialog>

#include <array>
#include <map>

#include "workstation/core/doc_settings.h"

class QCheckBox;

class CDlgReportSettings : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgReportSettings(QWidget* parent = nullptr);

  // The block edited; read into the boxes when the dialog shows, written
  // back from them when it is accepted.
  ReportChecks m_nReportCheck{};

  // The box of an item, or nullptr for an item without one.
  QCheckBox* ItemBox(int item) const;
  // The group boxes: "Мин/Макс", "Ритм", "S-T", "НЖЭС", "ЖЭС".
  QCheckBox* GroupBox(int control) const;

  int exec() override;
  void accept() override;

 private:
  std::map<int, QCheckBox*> m_items;
  std::map<int, QCheckBox*> m_groups;
};
