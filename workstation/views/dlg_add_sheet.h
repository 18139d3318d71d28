#pragma once
// CDlgAddSheet: "Добавить \"лист\" в отчет", the height of a full-disclosure
// sheet put into the report: a full page (25.5 cm), a half (12 cm), a third
// (8 cm) or an entered height of 4 to 25 cm. The opener fills the choice and
// the entered height and reads them back after OK.

#include <QDialog>

class QButtonGroup;
class QLineEdit;

class CDlgAddSheet : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgAddSheet(QWidget* parent = nullptr);

  // Shows the fields; call after setting them.
  void ShowFields();

  int m_nSheetSize = -1;   // 0 full, 1 half, 2 third, 3 entered; -1 none chosen
  int m_nSheetHeight = 24; // entered height, cm

  QButtonGroup* choice = nullptr;
  QLineEdit* height = nullptr;

 public slots:
  // Reads the fields: an entered height outside 4..25 is refused with a
  // message and the dialog stays open, whatever the choice.
  void accept() override;

 private:
  void OnChoice();
};
