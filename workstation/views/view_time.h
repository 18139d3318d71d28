#pragma once
// CViewTime: the thin ruler over the whole record. It shows the clock time
// from start to end with its ticks and labels, the night period as a band
// and the current position as a line (an XOR overlay over the cached
// ruler); a click or drag moves the record position, which the document
// broadcasts to every view.

#include <QImage>

#include "workstation/core/document_view.h"
#include "workstation/views/view_base.h"

class CViewTime : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewTime(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewTime() override;

  void OnInitialUpdate() override;
  // Moves the record position to the one under x (the trend view calls it
  // with its own x).
  void SetPositionFromX(int x);
  int TextWidth() const { return m_nTextW; }
  SampleIndex DrawnPosition() const { return m_nDrawnPos; }

  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  QImage RenderClient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void OnSize(int cx, int cy) override;

 private:
  void RenderCache();

  int m_nTextW = 0;
  int m_nTextH = 0;
  SampleIndex m_nDrawnPos = 0;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
  bool m_bDirty = true;
  QImage m_cache;
};

// Draws the ruler (without the position line) into a client of
// metrics.m_nWidth x metrics.m_nHeight.
void DrawTimeRuler(platform::gui::DrawContext& dc, const ViewBaseMetrics& metrics, int textW,
                   const SysColors& colors);
// The position line in XOR.
void DrawTimeRulerLine(platform::gui::DrawContext& dc, const ViewBaseMetrics& metrics, SampleIndex pos);
