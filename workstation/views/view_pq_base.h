#pragma once
// CViewPQ_Base: the narrow beat-by-beat interval strip under the zebras
// (mode 0 R-R, 1 P-Q and P, 2 Q-T and R-R): one bar per beat around the
// record position, the beats the main strip shows in the stronger colour,
// their mean and range at the right. Click, drag, wheel and arrows move
// the position; 33972 switches one or two pixels a beat; 33973 puts 320
// beats into the report.

#include <QRect>

#include "workstation/core/document_view.h"
#include "workstation/views/pq_strip_model.h"
#include "workstation/views/view_base.h"

inline constexpr int ID_PQ_CHANGE_SCALE = 33972;
inline constexpr int ID_PQ_TO_REPORT = 33973;

class CViewPQ_Base : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewPQ_Base(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewPQ_Base() override;

  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  void SetMode(int mode);
  int Mode() const { return m_nMode; }
  int BarStep() const { return m_nBarStep; }
  int BeatsShown() const { return m_nBeatsShown; }
  const PqStripRange& Range() const { return m_range; }
  void CalcVisibleRange();
  void OnChangeScale();
  void OnAddToReport();
  void Locate(int x);
  QImage RenderClient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void StepBeats(int beats);

  int m_nMode = PqStripMode::PQ;
  int m_nBarStep = 1;
  int m_nBeatsShown = 0;
  int m_nPanelW = 70;
  QRect m_scaleHit;  // the scale caption and arrow as last drawn
  PqStripRange m_range;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
};
