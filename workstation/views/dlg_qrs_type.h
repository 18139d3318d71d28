#pragma once
// CDlgQRSType: the modeless QRS type dialog of the strip's edit mode. The
// user picks an action (insert, change type, delete) and a class, then
// clicks the complex on the strip. "Выход" or Esc tells the strip to leave
// edit mode (UWM_QRS_EDIT_DONE) and hides the dialog.

#include <QDialog>

class QButtonGroup;
class CViewLenta;

class CDlgQRSType : public QDialog {
  Q_OBJECT

 public:
  CDlgQRSType(CViewLenta* strip, QWidget* parent);
  // 0 insert, 1 change type, 2 delete.
  int Action() const;
  // 0 N, 1 B, 2 S, 3 V, 4 F, 5 P (class = choice + 1).
  int ClassChoice() const;
  void SetAction(int action);
  void SetClassChoice(int choice);

 protected:
  void reject() override;

 private:
  void OnAction();

  CViewLenta* m_pStrip;
  QButtonGroup* m_action;
  QButtonGroup* m_class;
};
