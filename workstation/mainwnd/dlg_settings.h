#pragma once
// The small settings dialogs of the "Настройки" menu: CDlgClinic
// "Настройка реквизитов клиники", CDlgLeads "Обозначение отведений" and
// CDlgTrendParams "Настройка генератора рядов", over their models.

#include <QDialog>

#include <functional>

#include "workstation/mainwnd/settings_dialogs_model.h"

class FieldForm;
class QPushButton;

class CDlgClinic : public QDialog {
  Q_OBJECT
 public:
  CDlgClinic(ClinicModel& model, QWidget* parent = nullptr);
  FieldForm* Form() const { return m_form; }
  void accept() override;

 private:
  ClinicModel& m_model;
  FieldForm* m_form;
};

class CDlgLeads : public QDialog {
  Q_OBJECT
 public:
  CDlgLeads(LeadsModel& model, QWidget* parent = nullptr);
  FieldForm* Form() const { return m_form; }
  void accept() override;

 private:
  LeadsModel& m_model;
  FieldForm* m_form;
};

class CDlgTrendParams : public QDialog {
  Q_OBJECT
 public:
  // `apply` runs for "Применить" after the values were read and checked.
  CDlgTrendParams(TrendParamsModel& model, std::function<void()> apply, QWidget* parent = nullptr);
  FieldForm* Form() const { return m_form; }
  QPushButton* ApplyButton() const { return m_apply; }
  void accept() override;

 private:
  bool Read();
  TrendParamsModel& m_model;
  std::function<void()> m_applyHook;
  FieldForm* m_form;
  QPushButton* m_apply;
};
