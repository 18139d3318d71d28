#pragma once
// Building blocks of the settings dialogs: a form of numbered controls
// (edit boxes holding integers or texts, check boxes, drop lists, a pair of
// radio buttons), each reachable by its control id (object name "c<id>"),
// with the exchange between the controls and ints or strings of a model.

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QFormLayout;
class QLineEdit;
class QCheckBox;
class QComboBox;
class QRadioButton;

class FieldForm : public QWidget {
  Q_OBJECT

 public:
  explicit FieldForm(QWidget* parent = nullptr);

  QLineEdit* AddEdit(int id, const QString& label, int maxLength = 0);
  QCheckBox* AddCheck(int id, const QString& label);
  QComboBox* AddCombo(int id, const QString& label, const std::vector<std::string>& items);
  // Two radio buttons of one group: the value is 0 for the first, 1 for the second.
  void AddRadio(int id, const QString& label, const QString& first, const QString& second);
  void AddWidget(QWidget* widget, const QString& label = {});
  QFormLayout* Layout() const { return m_layout; }

  QWidget* Control(int id) const;
  void SetEnabled(int id, bool enabled);

  // Exchange. GetInt fails (false) when an edit box holds no integer.
  void SetInt(int id, int value);
  bool GetInt(int id, int& value) const;
  void SetText(int id, const std::string& utf8);
  std::string Text(int id) const;
  // Shows `message` in a message box and puts the focus on control `id`.
  void Refuse(int id, const std::string& message);

 signals:
  // A control changed by the user (edit typed, box clicked, list chosen).
  void Changed(int id);

 private:
  QFormLayout* m_layout;
  std::map<int, QWidget*> m_controls;
  std::map<int, std::pair<QRadioButton*, QRadioButton*>> m_radios;
};

QString QU(const std::string& utf8);
