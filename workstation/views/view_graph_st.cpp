/*
 * Draws the heart rate and S-T trends of a whole record as rows over one time axis and turns mouse
 * input into record positions. The layout is recalculated in OnSize and then shared by drawing and
 * hit testing, so both agree on rows and plot edges. A click or drag writes the position into the
 * document and calls SyncViews. The selected row decides which trend's extreme OnCommand jumps to.
 */
#include "workstation/views/view_graph_st.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/st_trend_renderer.h"
#include "workstation/views/view_messages.h"

using namespace platform::gui;

CViewGraph2::CViewGraph2(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

CViewGraph2::~CViewGraph2() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewGraph2::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nLabelW = 97;
  // The panel width has to be measured before OnSize, which passes it to the layout.
  m_nPanelW = MeasureText(LabelFont(), " = 24:09:24 ").cx - 4;
  m_nSelRow = 0;
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  OnSize(ClientWidth(), height());
}

void CViewGraph2::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  m_layout = LayoutStTrends(cx, cy, m_nPanelW);
  update();
}

QImage CViewGraph2::RenderClient() {
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  image.fill(Qt::white);
  if (!m_pDoc) return image;
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawStTrends(dc, *m_pDoc, m_layout, width(), height(), m_nSelRow);
  DrawStLabels(dc, *m_pDoc, m_layout, width(), height(), m_pDoc->m_nCurPos);
  return image;
}

void CViewGraph2::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}

std::int64_t CViewGraph2::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  switch (code) {
    case UWM_POSITION:
    case UWM_BEATS_ADDED:
    case UWM_MARKS_CHANGED:
    case UWM_MARK_TYPES_CHANGED:
    case UWM_HOURLY_TABLE_CHANGED:
      if (m_pDoc && m_pDoc->HasRecord()) update();
      return 0;
    default:
      return 0;
  }
}

void CViewGraph2::SetPositionFromX(int x) {
  if (!m_pDoc || m_layout.plotW <= 2) return;
  // With labelW = 97, plotW = 802 and 8000000 samples, x = 497 gives 400 * 8000000 / 800 =
  // 4000000. The product can pass 32 bits, hence the cast. The clamp lets a drag leave the plot
  // and stay at its edge.
  const std::int64_t p = std::int64_t(std::clamp(x - m_layout.labelW, 0, m_layout.plotW - 2)) * m_pDoc->m_nSamples /
                         (m_layout.plotW - 2);
  if (p != m_pDoc->m_nCurPos) {
    // The plot's right edge maps to m_nSamples, one past the last sample, so the position is
    // limited again here.
    m_pDoc->m_nCurPos = std::clamp<SampleIndex>(p, 0, std::max<SampleIndex>(0, m_pDoc->m_nSamples - 1));
    m_pDoc->SyncViews();
  }
}

void CViewGraph2::ClickAt(int x, int y) {
  if (!m_pDoc || !m_pDoc->HasRecord() || width() < 200 || height() < 200) return;
  // Only a click inside the plot moves the position and starts a drag; one on the labels or the
  // right panel just selects the row.
  if (x > m_layout.labelW && x < m_nWidth - 4 && x < m_nWidth - m_layout.panelW) {
    SetPositionFromX(x);
    m_bCaptured = true;
  }
  // With a row pitch of 120, y = 250 selects row 2; clicks below the last row select the last one.
  const int row = std::clamp(m_layout.rowPitch > 0 ? y / m_layout.rowPitch : 0, 0, m_layout.rows - 1);
  if (row != m_nSelRow) {
    m_nSelRow = row;
    m_pDoc->m_nNavMarkType = StRowNavType(row);
    m_pDoc->SendToViews(UWM_BAR_UPDATE, 0, 0);
  }
  update();
}

void CViewGraph2::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  ClickAt(event->position().toPoint().x(), event->position().toPoint().y());
}

void CViewGraph2::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) SetPositionFromX(event->position().toPoint().x());
}

void CViewGraph2::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  SetPositionFromX(event->position().toPoint().x());
  m_bCaptured = false;
}

bool CViewGraph2::OnCommand(int id) {
  // The result tells whether the command belongs to this view, so it is true even when there is no
  // record or no extreme to go to.
  if (id != ID_GO_MIN_VALUE && id != ID_GO_MAX_VALUE) return false;
  if (!m_pDoc || !m_pDoc->HasRecord()) return true;
  const bool max = id == ID_GO_MAX_VALUE;
  SampleIndex pos = m_pDoc->m_nCurPos;
  if (m_nSelRow == 0) {
    // The rate summary is calculated on demand, and this must come before its extremes are read.
    if (m_pDoc->m_rateSummary.nFastestRate[kRateAll] == platform::kExtremeNotFound) m_pDoc->CalcRateSummary();
    pos = m_pDoc->m_rateExtremes[max ? 3 : 2].nPos;
  } else if (const CTrendHRV* t = m_pDoc->m_trendHRV.get()) {
    // Row 0 is the heart rate, so row 1 is lead 0. A lead without S-T values leaves the position
    // alone.
    const std::size_t lead = static_cast<std::size_t>(m_nSelRow - 1);
    if (!t->m_bSTFound[lead]) return true;
    pos = StBinPosition(max ? t->m_nSTMaxBin[lead] : t->m_nSTMinBin[lead], m_pDoc->m_nSamples, m_pDoc->m_nDuration,
                        t->STMinutes());
  }
  m_pDoc->m_nCurPos = pos;
  m_pDoc->SyncViews();
  return true;
}
