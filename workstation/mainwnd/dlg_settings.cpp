#include "workstation/mainwnd/dlg_settings.h"
#include "workstation/mainwnd/ui_text.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "workstation/mainwnd/field_form.h"

namespace {

QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Отмена"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

CDlgClinic::CDlgClinic(ClinicModel& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_form(new FieldForm(this)) {
  setObjectName("CDlgClinic");
  setWindowTitle(Tr("Настройка реквизитов клиники"));
  auto* layout = new QVBoxLayout(this);
  m_form->AddEdit(1042, Tr("Клиника"))->setMinimumWidth(360);
  m_form->AddEdit(1131, Tr("Место исследования"));
  m_form->AddEdit(1043, Tr("Врач"));
  m_form->AddEdit(1044, Tr("Ассистент"));
  m_form->SetText(1042, model.clinic);
  m_form->SetText(1131, model.place);
  m_form->SetText(1043, model.doctor);
  m_form->SetText(1044, model.assistant);
  layout->addWidget(m_form);
  layout->addWidget(OkCancel(this));
}

void CDlgClinic::accept() {
  ClinicModel typed = m_model;
  typed.clinic = m_form->Text(1042);
  typed.place = m_form->Text(1131);
  typed.doctor = m_form->Text(1043);
  typed.assistant = m_form->Text(1044);
  if (FieldCheck failure = typed.Validate()) {
    m_form->Refuse(failure->control, failure->message);
    return;
  }
  m_model = typed;
  QDialog::accept();
}

CDlgLeads::CDlgLeads(LeadsModel& model, QWidget* parent)
    : QDialog(parent), m_model(model), m_form(new FieldForm(this)) {
  setObjectName("CDlgLeads");
  setWindowTitle(Tr("Обозначение отведений"));
  auto* layout = new QVBoxLayout(this);
  for (int i = 0; i < 3; ++i) {
    const QString row = Tr("Ch %1").arg(i + 1);
    m_form->AddEdit(1013 + i, row);
    m_form->AddCheck(2386 + i, "Исключить из расчета");
    m_form->AddCheck(2389 + i, "Отображать отведение");
    m_form->SetText(1013 + i, model.names[static_cast<std::size_t>(i)]);
    m_form->SetInt(2386 + i, model.block[static_cast<std::size_t>(i)]);
    m_form->SetInt(2389 + i, model.show[static_cast<std::size_t>(i)]);
  }
  layout->addWidget(m_form);
  layout->addWidget(OkCancel(this));
}

void CDlgLeads::accept() {
  LeadsModel typed = m_model;
  for (std::size_t i = 0; i < 3; ++i) {
    const int n = static_cast<int>(i);
    typed.names[i] = m_form->Text(1013 + n);
    m_form->GetInt(2386 + n, typed.block[i]);
    m_form->GetInt(2389 + n, typed.show[i]);
  }
  if (FieldCheck failure = typed.Validate()) {
    m_form->Refuse(failure->control, failure->message);
    return;
  }
  m_model = typed;
  QDialog::accept();
}

CDlgTrendParams::CDlgTrendParams(TrendParamsModel& model, std::function<void()> apply, QWidget* parent)
    : QDialog(parent), m_model(model), m_applyHook(std::move(apply)), m_form(new FieldForm(this)) {
  setObjectName("CDlgTrendParams");
  setWindowTitle(Tr("Настройка генератора рядов"));
  auto* layout = new QVBoxLayout(this);
  m_form->AddCheck(1084, Tr("ЧСС (RR): Фильтрация артефактов"));
  m_form->AddEdit(1083, Tr("Рассчитывать за ... циклов (2 -32 )"));
  m_form->SetEnabled(1083, false);
  m_form->AddEdit(1085, Tr("Результат усреднять за ... мин (1 - 10)"));
  m_form->AddCheck(1087, Tr("ST: Фильтрация артефактов"));
  m_form->AddEdit(1086, Tr("Рассчитывать S-T за ... циклов (4 -32 )"));
  m_form->AddEdit(1088, Tr("Результат усреднять за ... мин (1 - 10)"));
  m_form->AddEdit(1089, Tr("Количество экстрасистол: результат рассчитывать каждые ... мин (10 - 60)"));
  const std::pair<int, int*> fields[] = {{1084, &model.rrNoArtefacts}, {1083, &model.rrCycles},
                                         {1085, &model.rrMinutes},     {1087, &model.stNoArtefacts},
                                         {1086, &model.stCycles},      {1088, &model.stMinutes},
                                         {1089, &model.exMinutes}};
  for (auto [id, value] : fields) m_form->SetInt(id, *value);
  layout->addWidget(m_form);
  m_apply = new QPushButton(Tr("Применить"), this);
  m_apply->setObjectName("c1090");
  m_apply->setEnabled(false);
  connect(m_form, &FieldForm::Changed, this, [this] { m_apply->setEnabled(true); });
  connect(m_apply, &QPushButton::clicked, this, [this] {
    if (!Read()) return;
    if (m_applyHook) m_applyHook();
    m_apply->setEnabled(false);
  });
  layout->addWidget(m_apply);
  layout->addWidget(OkCancel(this));
}

bool CDlgTrendParams::Read() {
  TrendParamsModel typed = m_model;
  const std::pair<int, int*> fields[] = {{1084, &typed.rrNoArtefacts}, {1083, &typed.rrCycles},
                                         {1085, &typed.rrMinutes},     {1087, &typed.stNoArtefacts},
                                         {1086, &typed.stCycles},      {1088, &typed.stMinutes},
                                         {1089, &typed.exMinutes}};
  for (auto [id, value] : fields)
    if (!m_form->GetInt(id, *value)) {
      m_form->Refuse(id, NotAnIntegerText());
      return false;
    }
  if (FieldCheck failure = typed.Validate()) {
    m_form->Refuse(failure->control, failure->message);
    return false;
  }
  m_model = typed;
  return true;
}

void CDlgTrendParams::accept() {
  if (Read()) QDialog::accept();
}
