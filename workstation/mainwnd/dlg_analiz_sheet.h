#pragma once
// CDlgAnaliz_Sheet: the modal sheet "Параметры расчета" with its seven
// pages, OK, "Отмена" and "Применить". The values and the pages' behaviour
// are those of AnalizSheetModel; the sheet shows them and reads them back.

#include <QDialog>

#include <array>
#include <functional>

#include "workstation/mainwnd/analiz_sheet_model.h"

class FieldForm;
class QTabWidget;
class QPushButton;
class QLabel;

class CDlgAnaliz_Sheet : public QDialog {
  Q_OBJECT

 public:
  // `apply` runs for "Применить" after the pages were read and checked.
  CDlgAnaliz_Sheet(AnalizSheetModel& model, std::function<void()> apply, QWidget* parent = nullptr, int page = 0);

  FieldForm* Page(SheetPage page) const { return m_pages[static_cast<std::size_t>(page)]; }
  QTabWidget* Tabs() const { return m_tabs; }
  QPushButton* ApplyButton() const { return m_apply; }

  // Reads and checks one page (a failure is shown and focused).
  bool ReadPage(SheetPage page);
  void ShowPage(SheetPage page);
  void accept() override;

 private:
  void OnChanged(SheetPage page, int id);
  void OnApply();
  void UpdateEnables();

  AnalizSheetModel& m_model;
  std::function<void()> m_applyHook;
  QTabWidget* m_tabs;
  std::array<FieldForm*, kSheetPages> m_pages{};
  QPushButton* m_apply = nullptr;
  QPushButton* m_adBaseAge = nullptr;
  QLabel* m_adBounds = nullptr;
};
