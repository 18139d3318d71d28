#pragma once
// The navigation windows: CDlgMinMax "Поиск мин.макс-ных эпизодов" (the
// extremes of the record, a line each; choosing a line goes there) and
// CDlgCorrectRR "Коррекция экстремальных значений R-R" (the R-R histogram
// and the walk through the longest or shortest intervals).

#include <QDialog>

#include "workstation/core/units.h"

#include <functional>
#include <string>
#include <vector>

#include "workstation/mainwnd/correct_rr_model.h"

class CQuorvelDoc;
class QListWidget;
class QLabel;
class QPushButton;
class QRadioButton;

// The lines of mode 0 (rate and R-R) and mode 1 (S-T and ectopy) with the
// command each line sends; the lines of mode 2 (blood pressure) with the
// position of their measurement (0 when the line has none).
struct MinMaxLine {
  std::string text;
  int command = 0;
  SampleIndex pos = 0;
};
std::vector<MinMaxLine> MinMaxLines(const CQuorvelDoc& doc, int mode);

class CDlgMinMax : public QDialog {
  Q_OBJECT
 public:
  CDlgMinMax(CQuorvelDoc& doc, std::function<void(int)> command, QWidget* parent);
  void FillList();
  void GoToSelected();
  QListWidget* List() const { return m_list; }

 private:
  CQuorvelDoc& m_doc;
  std::function<void(int)> m_command;
  QListWidget* m_list;
  int m_nMode = 0;
  int m_nSel[3] = {0, 0, 0};
  std::vector<MinMaxLine> m_lines;
};

class CViewDlgHistogramm;

class CDlgCorrectRR : public QDialog {
  Q_OBJECT
 public:
  CDlgCorrectRR(CQuorvelDoc& doc, QWidget* parent);
  void ShowCurrent();
  CorrectRRModel& Model() { return m_model; }

 private:
  void Step(bool found);
  void Relabel();

  CQuorvelDoc& m_doc;
  CorrectRRModel m_model;
  CViewDlgHistogramm* m_hist;
  QLabel* m_value;
  QLabel* m_total;
  QPushButton *m_next, *m_prev, *m_pass, *m_toArtefact, *m_delete;
};

// The R-R histogram pane of the correction window.
class CViewDlgHistogramm : public QWidget {
  Q_OBJECT
 public:
  explicit CViewDlgHistogramm(QWidget* parent);
  const int* m_nHist = nullptr;  // 300 bins
  const int* m_pMax = nullptr;
  int m_nMarker = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
