#pragma once
// CViewGraph2: the S-T tab's trend graphs over the whole record (heart
// rate, then the S-T level of each lead), with the label column at the
// position and the position marker. A click selects a row (and the mark
// type the navigation walks) and moves the position; 33927 and 33928 jump
// to the selected trend's minimum and maximum.

#include "workstation/core/document_view.h"
#include "workstation/views/st_trend_model.h"
#include "workstation/views/view_base.h"

inline constexpr int ID_GO_MIN_VALUE = 33927;
inline constexpr int ID_GO_MAX_VALUE = 33928;

class CViewGraph2 : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewGraph2(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewGraph2() override;

  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  // 33927 / 33928; false for other commands.
  bool OnCommand(int id);
  void ClickAt(int x, int y);

  const StTrendLayout& Layout() const { return m_layout; }
  int SelRow() const { return m_nSelRow; }
  QImage RenderClient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetPositionFromX(int x);

  StTrendLayout m_layout;
  int m_nSelRow = 0;
  int m_nPanelW = 60;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
};
