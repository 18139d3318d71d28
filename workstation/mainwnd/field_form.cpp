/*
 * Builds a form row by row and moves values between its controls and plain ints or strings,
 * addressed by control id. The Add methods create a control, enter it in m_controls and wire its
 * user signal to Changed; SetInt, GetInt, SetText and Text later look the id up and choose the
 * exchange by the control's actual type. A radio pair is the special case: m_controls holds its
 * container and m_radios the two buttons. AddWidget only adds a row, so its widget cannot be
 * reached by id.
 */
#include "workstation/mainwnd/field_form.h"
#include "workstation/mainwnd/ui_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/gui/message_box.h"

QString QU(const std::string& utf8) { return QString::fromStdString(utf8); }

namespace {
// Labels come in Russian; they are shown in the interface language.
QString TrLabel(const QString& label) { return label.isEmpty() ? label : Tr(label.toStdString()); }
}  // namespace

FieldForm::FieldForm(QWidget* parent) : QWidget(parent), m_layout(new QFormLayout(this)) {
  m_layout->setLabelAlignment(Qt::AlignRight);
}

QLineEdit* FieldForm::AddEdit(int id, const QString& label, int maxLength) {
  auto* e = new QLineEdit(this);
  e->setObjectName(Tr("c%1").arg(id));
  if (maxLength > 0) e->setMaxLength(maxLength);
  // textEdited fires for typing only, so filling the box through SetInt or SetText does not emit
  // Changed.
  connect(e, &QLineEdit::textEdited, this, [this, id] { emit Changed(id); });
  m_layout->addRow(TrLabel(label), e);
  m_controls[id] = e;
  return e;
}

QCheckBox* FieldForm::AddCheck(int id, const QString& label) {
  auto* c = new QCheckBox(TrLabel(label), this);
  c->setObjectName(Tr("c%1").arg(id));
  // clicked, unlike toggled, stays silent when SetInt sets the box.
  connect(c, &QCheckBox::clicked, this, [this, id] { emit Changed(id); });
  m_layout->addRow(QString(), c);
  m_controls[id] = c;
  return c;
}

QComboBox* FieldForm::AddCombo(int id, const QString& label, const std::vector<std::string>& items) {
  auto* c = new QComboBox(this);
  c->setObjectName(Tr("c%1").arg(id));
  for (const std::string& item : items) c->addItem(Tr(item));
  connect(c, &QComboBox::activated, this, [this, id] { emit Changed(id); });
  m_layout->addRow(TrLabel(label), c);
  m_controls[id] = c;
  return c;
}

// The pair takes two object names, id and id + 1, but one entry in the maps. Both buttons
// therefore report Changed(id), and Control(id) returns the container, so SetEnabled acts on both
// at once.
void FieldForm::AddRadio(int id, const QString& label, const QString& first, const QString& second) {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  auto* a = new QRadioButton(TrLabel(first), box);
  auto* b = new QRadioButton(TrLabel(second), box);
  a->setObjectName(Tr("c%1").arg(id));
  b->setObjectName(Tr("c%1").arg(id + 1));
  auto* group = new QButtonGroup(box);
  group->addButton(a, 0);
  group->addButton(b, 1);
  row->addWidget(a);
  row->addWidget(b);
  row->addStretch();
  connect(a, &QRadioButton::clicked, this, [this, id] { emit Changed(id); });
  connect(b, &QRadioButton::clicked, this, [this, id] { emit Changed(id); });
  m_layout->addRow(TrLabel(label), box);
  m_controls[id] = box;
  m_radios[id] = {a, b};
}

void FieldForm::AddWidget(QWidget* widget, const QString& label) { m_layout->addRow(TrLabel(label), widget); }

QWidget* FieldForm::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

void FieldForm::SetEnabled(int id, bool enabled) {
  if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

void FieldForm::SetInt(int id, int value) {
  QWidget* w = Control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->setText(QString::number(value));
  } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setChecked(value != 0);
  } else if (auto* l = qobject_cast<QComboBox*>(w)) {
    l->setCurrentIndex(value);
  } else if (auto it = m_radios.find(id); it != m_radios.end()) {
    (value ? it->second.second : it->second.first)->setChecked(true);
  }
}

// On failure `value` keeps what it held. Blanks around the number are trimmed: " 12 " reads as 12,
// while "12a" or an empty box returns false. An unknown id returns true and leaves `value` alone.
bool FieldForm::GetInt(int id, int& value) const {
  QWidget* w = Control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    if (!ok) return false;
    value = v;
  } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
    value = c->isChecked() ? 1 : 0;
  } else if (auto* l = qobject_cast<QComboBox*>(w)) {
    // A list without a selection has index -1, which is read as the first item, 0.
    value = std::max(0, l->currentIndex());
  } else if (auto it = m_radios.find(id); it != m_radios.end()) {
    value = it->second.second->isChecked() ? 1 : 0;
  }
  return true;
}

void FieldForm::SetText(int id, const std::string& utf8) {
  if (auto* e = qobject_cast<QLineEdit*>(Control(id))) e->setText(QU(utf8));
}

std::string FieldForm::Text(int id) const {
  if (auto* e = qobject_cast<QLineEdit*>(Control(id))) return e->text().toStdString();
  return {};
}

void FieldForm::Refuse(int id, const std::string& message) {
  platform::gui::ShowMessageBox(TrU8(message), "", platform::gui::MessageButtons::Ok,
                                platform::gui::MessageIcon::Warning, window());
  if (QWidget* w = Control(id)) {
    w->setFocus();
    // The refused text is selected so that typing replaces it.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  }
}
