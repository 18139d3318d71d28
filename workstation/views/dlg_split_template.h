#pragma once
// CDlgSplitTemplate: "Разделение типов QRS". Splits the template shown in
// the complexes view at its current complex (CTemplateSplit), shows how
// many complexes moved, lets the user change the per-lead identity
// thresholds and repeat, and on OK gives the new template the chosen
// class; Cancel gives every moved complex back.

#include <QDialog>

#include <array>

#include "workstation/views/template_split.h"

class QButtonGroup;
class QLabel;
class QSpinBox;
class QWidget;

class CDlgSplitTemplate : public QDialog {
  Q_OBJECT

 public:
  static constexpr int IDC_REPEAT = 2334;

  // Splits at once (the initial split) with the document's thresholds.
  CDlgSplitTemplate(CQuorvelDoc& doc, int source, int target, int seed, QWidget* parent = nullptr);

  CTemplateSplit& Split() { return m_split; }
  int Choice() const;
  void SetChoice(int choice);
  void SetIdentity(int lead, int percent);
  QString SourceText() const;
  QString FoundText() const;

  // "Повторить разделение": undo, then split with the thresholds shown.
  void Repeat();

  void accept() override;
  void reject() override;

 private:
  void TakeValues();
  void ShowValues();

  CTemplateSplit m_split;
  QButtonGroup* m_classes = nullptr;
  std::array<QSpinBox*, 3> m_identity{};
  QLabel* m_source = nullptr;
  QLabel* m_found = nullptr;
};

// Command "Разделить шаблоны" over the template views of `doc`: refuses
// when more than one complex is selected or no learned slot is free, else
// runs the dialog and, after it, sorts the templates and tells the views.
// Returns whether the templates changed.
bool RunSplitTemplateCommand(CQuorvelDoc& doc, QWidget* parent);

// The template tab's commands (class commands, delete, split) over the
// selection of the document's template views; false when `commandId` is
// not one of them.
bool RunTemplateCommand(CQuorvelDoc& doc, int commandId, QWidget* parent);
