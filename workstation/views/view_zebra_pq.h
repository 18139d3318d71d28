#pragma once
// CViewZebraPQ and CViewZebraQT: the overview strips of the "P-Q,P" and
// "Q-T" tabs: three 60-pixel bands over the whole record (P-Q and P, or
// Q-T, QTc and R-R, per analysis bin; the heart rate per trend bin), the
// values at the position at the right and the position as a red line.

#include "platform/gui/draw_context.h"
#include "workstation/core/document_view.h"
#include "workstation/views/pq_zebra_model.h"
#include "workstation/views/view_base.h"

// The curve split at points without a value, each run a polyline.
void DrawPolylineGaps(platform::gui::DrawContext& dc, const std::vector<platform::gui::Point>& points);

class CViewZebraPQ : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewZebraPQ(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewZebraPQ() override;

  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  void BuildCurves();
  const PqZebraCurves& Curves() const { return m_curves; }
  int PanelW() const { return m_nPanelW; }
  void Locate(int x);
  QImage RenderClient();

 protected:
  virtual bool IsQT() const { return false; }
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Draw(platform::gui::DrawContext& dc);
  void DrawValueLabels(platform::gui::DrawContext& dc);

  PqZebraCurves m_curves;
  int m_nPanelW = 70;
  int m_nLastDrawW = -1;
  bool m_bBuiltWithPass = false;  // the curves show a finished pass
  bool m_bCaptured = false;
  bool m_bRegistered = false;
};

class CViewZebraQT : public CViewZebraPQ {
  Q_OBJECT

 public:
  explicit CViewZebraQT(CQuorvelDoc* doc, QWidget* parent = nullptr) : CViewZebraPQ(doc, parent) {}

 protected:
  bool IsQT() const override { return true; }
};
