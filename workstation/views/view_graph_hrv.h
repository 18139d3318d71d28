#pragma once
// CViewGraphH: the HRV graphs of one period (5-minute segment, whole
// record, day, night, analysis interval): periodogram, R-R histogram and
// scatterogram with their indices, computed by the view's HRV engine from
// the document's 5-minute results. The segment view follows the record
// position; arrows and the wheel step one segment. The pane gives it the
// colour scales; the report gets its graphs as a picture.

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "workstation/core/document_view.h"
#include "platform/gui/picture.h"
#include "workstation/views/colour_scale.h"
#include "workstation/views/hrv_graphs_model.h"
#include "workstation/views/view_base.h"

class CHrvEngine;

// Commands of the view and its frame.
inline constexpr int ID_HRV_PERIOD_FIRST = 33949;  // 33949..33954: periods 1..6
inline constexpr int ID_HRV_TO_REPORT = 33959;     // "Добавить графики в отчет"

class CViewGraphH : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewGraphH(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewGraphH() override;

  void OnInitialUpdate() override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  int Period() const;
  // Selects period 1..6 and computes it; `ask` lets period 5 show the
  // interval dialog (m_askInterval) first. Period 6 (import) is reserved.
  void SetPeriod(int period, bool ask);
  // The 5-minute pass when it has not run, then the current period again.
  void Recalc();
  void OnSetPosition();
  // The colour scales of the HRV zebra (copied): the periodogram's bar
  // (none = no bar), the scatterogram's scale and its full scale.
  void SetPeriodogramScale(const ColorPalette* scale);
  void SetScatterFull(int fullScale);
  int ScatterFull() const { return m_nScatterFull; }
  void SetScatterScale(const ColorPalette& scale);
  void MakeScatterBitmap();

  // The report picture of `period` (the view's own period is kept).
  platform::gui::Picture DrawForReport(int period);
  // The graphs of the report's HRV page: the whole record and, when the
  // record has a night, the day and the night.
  std::vector<platform::gui::Picture> ReportGraphs();
  // Command 33959: for the segment the two intervalograms first, then the
  // graphs of the view's period.
  void AddToReport();

  HrvGraphsData Data() const;
  std::string PeriodTitle(int period) const;
  std::string ReportTitle(int period) const;
  const QImage& ScatterBitmap() const { return m_bmpScatter; }
  const CHrvEngine& Engine() const { return *m_engine; }
  QImage RenderClient();

  // The analysis-interval dialog (false: cancelled); set by the frame.
  std::function<bool()> m_askInterval;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool Ready() const;
  void ClearSegment();
  void StepSegment(int direction);

  std::unique_ptr<CHrvEngine> m_engine;
  QImage m_bmpScatter;
  ColorPalette m_scatterScale;
  int m_nScatterFull = 0;
  std::optional<ColorPalette> m_periodogramScale;
  bool m_bRegistered = false;
};
