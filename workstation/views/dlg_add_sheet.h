#pragma once
// CDlgAddSheet "Добавить \"лист\" в отчет": the height of a full-disclosure
// sheet sent to the report: a full sheet, a half, a third, or a height of
// 4 to 25 cm typed in.

#include <QDialog>

class QButtonGroup;
class QLineEdit;

// The height in centimetres of a choice: SheetHeightCm of the frame's rules.

class CDlgAddSheet : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgAddSheet(QWidget* parent = nullptr);

  int m_nSheetSize = 0;     // -1 none, 0..3
  int m_nCustomHeight = 24;  // centimetres, 4..25

  int exec() override;
  void accept() override;
  QLineEdit* CustomEdit() const { return m_custom; }
  void Choose(int choice);

 private:
  QButtonGroup* m_group = nullptr;
  QLineEdit* m_custom = nullptr;
};
