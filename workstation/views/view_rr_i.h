#pragma once
// CViewRR_i: the R-R intervalogram of the 5-minute HRV segment at the
// record position, as 512 one-pixel columns of the resampled series
// (200..1800 ms), the part the main strip shows in a lighter colour. It
// takes the series from the document's 5-minute results itself; before
// any segment it shows a demonstration curve.

#include <memory>

#include "workstation/core/document_view.h"
#include "workstation/views/rr_intervalogram.h"
#include "workstation/views/view_base.h"

class CHrvEngine;

class CViewRR_i : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewRR_i(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewRR_i() override;

  void OnInitialUpdate() override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  // Loads the segment at the current position (nothing while the 5-minute
  // results are missing).
  void LoadSegment();
  // The two report pictures of the segment (0 raw, 1 smoothed).
  void CopyToReport(int kind);

  const RrSeries& Series() const { return m_tach; }
  bool Invalid() const { return m_bInvalid; }
  SampleIndex SegStart() const { return m_nSegStart; }
  QImage RenderClient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void Step(int direction);

  std::unique_ptr<CHrvEngine> m_engine;
  RrSeries m_tach;
  bool m_bInvalid = false;
  SampleIndex m_nSegStart = 0;
  int m_nSegment = -1;
  bool m_bRegistered = false;
};
