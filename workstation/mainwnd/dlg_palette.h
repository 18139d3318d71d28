#pragma once
// CDlgColorSet "Настройка цвета": the colour scales of the HRV overviews,
// one per parameter, with a preview (CViewColorSet), the defaults, the
// colour-set files and "Применить".

#include <QDialog>
#include <QWidget>

#include <functional>

#include "workstation/views/colour_scale.h"

class FieldForm;
class QComboBox;
class QPushButton;

// The scale type of each entry of the parameter list, in list order.
int PaletteTypeOfEntry(int entry);
// Thresholds (0..255) as the dialog's percent and back (kept 3..255).
int ThresholdToPercent(int threshold);
int PercentToThreshold(int percent);

// The preview: the scale from 0 at the bottom to 255 at the top.
class CViewColorSet : public QWidget {
  Q_OBJECT
 public:
  explicit CViewColorSet(QWidget* parent);
  ColorPalette m_palette;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class CDlgColorSet : public QDialog {
  Q_OBJECT
 public:
  // Edits `table`; `apply` gets the table for "Применить" (and OK).
  CDlgColorSet(PaletteTable& table, std::function<void(const PaletteTable&)> apply, QWidget* parent = nullptr);
  bool LoadFile(const QString& path);
  bool SaveFile(const QString& path);
  void SelectEntry(int entry);
  void accept() override;
  FieldForm* Form() const { return m_form; }

 private:
  ColorPalette& Current();
  void Show();
  bool Read();

  PaletteTable& m_table;
  std::function<void(const PaletteTable&)> m_apply;
  int m_nEntry = 0;
  FieldForm* m_form;
  CViewColorSet* m_preview;
  QPushButton* m_colour[4] = {};
};
