/*
 * Shows the document's beats as a strip between a label column on the left and a panel on the
 * right, and lets the user move the record position from beat to beat. OnSize works out how many
 * beats fit, CalcVisibleRange picks which ones from the current position, and RenderClient draws
 * them. Mouse, wheel and keys all end by writing the position of a beat into the document and
 * calling SyncViews. Position and beat messages from the document lead back to CalcVisibleRange
 * and a repaint.
 */
#include "workstation/views/view_pq_base.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/pane_frame_interface.h"
#include "workstation/views/pq_strip_renderer.h"
#include "workstation/views/report_insert.h"

using namespace platform::gui;

namespace {
// Has the same value as UWM_CHILD_NOTIFY in view_messages.h, and the two must stay equal for the
// pane to recognise the message.
constexpr std::uint32_t kChildNotify = platform::WM_USER + 24;
constexpr int kLabelW = 98;
}  // namespace

CViewPQ_Base::CViewPQ_Base(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

CViewPQ_Base::~CViewPQ_Base() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewPQ_Base::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nLabelW = kLabelW;
  m_nLabelH = 5;
  // Wide enough for the panel's texts in the strip's own font.
  m_nPanelW = std::max(MeasureText(LabelFont(), " = 24:09:2_4 ").cx, PqPanelWidth([](std::string_view text, int px) {
                         return MeasureText(Arial(px), text).cx;
                       }));
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  // The panel width is known only now, so the number of beats that fit has to be counted again.
  OnSize(ClientWidth(), height());
}

void CViewPQ_Base::SetMode(int mode) {
  m_nMode = std::clamp(mode, 0, 2);
  update();
}

void CViewPQ_Base::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  // With a width of 1000, a panel of 120 and a step of 2, (1000 - 120 - 98) / 2 gives 391 beats. A
  // view narrower than its two side columns gives 0 instead of a negative count.
  m_nBeatsShown = std::max(0, (cx - m_nPanelW - kLabelW) / m_nBarStep);
  CalcVisibleRange();
  update();
}

void CViewPQ_Base::CalcVisibleRange() {
  if (!m_pDoc) return;
  // The leading :: is needed, as the member of the same name would otherwise hide the free
  // function. The previous range and the capture flag go in too, so the result may depend on what
  // was shown and on whether a drag is under way.
  m_range = ::CalcVisibleRange(m_pDoc->m_listQRS, m_pDoc->m_nCurPos, m_pDoc->m_nWindow, m_pDoc->m_nSamples,
                               m_nBeatsShown, m_range, m_bCaptured);
}

QImage CViewPQ_Base::RenderClient() {
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  PqStripScreen s;
  s.width = ClientWidth();
  s.height = height();
  s.labelW = kLabelW;
  s.panelW = m_nPanelW;
  s.barStep = m_nBarStep;
  s.mode = m_nMode;
  const bool record = m_pDoc && m_pDoc->HasRecord();
  if (record)
    s.rangeText = m_pDoc->FormatPosTime(m_range.shownStart, false) + "-" + m_pDoc->FormatPosTime(m_range.shownEnd, false);
  // An empty list for drawing without a record. It is static because a span only points at its
  // data and does not keep it alive.
  static const std::vector<QrsBeatRecord> none;
  const PqStripTexts texts = DrawPqStrip(dc, record ? std::span<const QrsBeatRecord>(m_pDoc->m_listQRS) : std::span<const QrsBeatRecord>(none),
              record ? m_range : PqStripRange{}, s);
  // The scale caption and its arrow are the click target of the scale change.
  m_scaleHit = QRect();
  // The click area follows the caption as drawn, so it is worked out on every render. It stays
  // null when the caption or the arrow was not drawn.
  for (const PqStripText& t : texts.texts)
    if (t.text == "Масштаб" && texts.arrow)
      m_scaleHit = QRect(QPoint(t.left - 2, t.top - 2), QPoint(texts.arrowLeft + 11, t.bottom + 2));
  return image;
}

void CViewPQ_Base::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}

std::int64_t CViewPQ_Base::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  switch (code) {
    case UWM_POSITION:
    case UWM_BEATS_ADDED:
    case UWM_BEATS_EDITED:
      // Without a record the old range is kept and nothing is repainted.
      if (!m_pDoc || !m_pDoc->HasRecord()) return 0;
      CalcVisibleRange();
      update();
      return 0;
    default:
      return 0;
  }
}

void CViewPQ_Base::Locate(int x) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_range.count == 0) return;
  const std::size_t i = PqLocate(x, kLabelW, m_nBarStep, m_nBeatsShown, m_range);
  // Drops an index that lies past the end of the beat list.
  if (i >= m_pDoc->m_listQRS.size()) return;
  m_pDoc->m_nCurPos = m_pDoc->m_listQRS[i].nPos;
  m_pDoc->SyncViews();
}

void CViewPQ_Base::OnChangeScale() {
  // The step switches between 1 and 2 pixels a beat. The OnSize call at the end recounts the
  // beats: at step 1 the 391 of the example there become 782.
  m_nBarStep = m_nBarStep == 1 ? 2 : 1;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) {
      pane->OnPaneMessage(kChildNotify, 1, 0);
      break;
    }
  OnSize(ClientWidth(), height());
}

void CViewPQ_Base::OnAddToReport() {
  IReportInsert* report = FindReportInsert(this);
  if (!report || !m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listQRS.empty()) return;
  const auto at = m_pDoc->FindQrsAtPos();
  const std::size_t i = at ? *at : 0;
  // The picture starts up to 160 beats before the current one: beat 500 gives 340, beat 100 gives
  // 0. The comparison comes first because an unsigned difference would wrap round. When no beat is
  // found at the position, the count starts from beat 0.
  const std::size_t first = i > 160 ? i - 160 : 0;
  report->InsertText("\n");
  // Uses the R-R scale now on screen, so the report picture matches the strip.
  report->InsertPicture(PqStripReportPicture(m_pDoc->m_listQRS, first, m_nMode, m_range.rrScale),
                        m_pDoc->m_listQRS[first].nPos);
  report->InsertText("\n");
}

void CViewPQ_Base::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint p = event->position().toPoint();
  // Until a render has set the caption's rectangle, a fixed area in the label column stands in for
  // it.
  const bool onScale = m_scaleHit.isNull() ? p.x() < 70 && p.y() > 56 && p.y() < 86 : m_scaleHit.contains(p);
  if (onScale) {
    OnChangeScale();
    return;
  }
  if (p.x() > kLabelW && p.x() < ClientWidth() - m_nPanelW) {
    // Set before Locate, so that a range computed during the move already sees the drag. The
    // release clears it before its own Locate for the same reason, and the final range is computed
    // without it.
    m_bCaptured = true;
    Locate(p.x());
  }
}

void CViewPQ_Base::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) Locate(event->position().toPoint().x());
}

void CViewPQ_Base::mouseReleaseEvent(QMouseEvent* event) {
  // A press on the scale or outside the beats starts no drag, so its release must not move the
  // position.
  if (!m_bCaptured) return;
  m_bCaptured = false;
  Locate(event->position().toPoint().x());
}

void CViewPQ_Base::StepBeats(int beats) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listQRS.empty()) return;
  const auto at = m_pDoc->FindQrsAtPos();
  // The sum is signed so that a step back past the start goes negative and is clamped: beat 2 with
  // -195 gives beat 0.
  const std::int64_t i = std::clamp<std::int64_t>(static_cast<std::int64_t>(at ? *at : 0) + beats, 0,
                                                  static_cast<std::int64_t>(m_pDoc->m_listQRS.size()) - 1);
  const SampleIndex p = m_pDoc->m_listQRS[static_cast<std::size_t>(i)].nPos;
  // At either end of the list a further step lands on the same beat, and nothing is broadcast.
  if (p == m_pDoc->m_nCurPos) return;
  m_pDoc->m_nCurPos = p;
  CalcVisibleRange();
  m_pDoc->SyncViews();
  update();
}

void CViewPQ_Base::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int z = event->angleDelta().y();
  // One wheel event moves three quarters of the beats shown, whatever the size of its delta: 391
  // shown gives 293. Turning away from the user goes back in the record.
  if (z != 0) StepBeats((z > 0 ? -3 : 3) * m_nBeatsShown / 4);
}

void CViewPQ_Base::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Left and Down go back by half the beats shown, Right and Up go forward; 391 shown gives 195.
    case Qt::Key_Left:
    case Qt::Key_Down: StepBeats(-m_nBeatsShown / 2); break;
    case Qt::Key_Right:
    case Qt::Key_Up: StepBeats(m_nBeatsShown / 2); break;
    default: CViewBase00::keyPressEvent(event); break;
  }
}

void CViewPQ_Base::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nDuration == 0) return;
  QMenu menu(this);
  QAction* scale = menu.addAction(QString::fromUtf8("Изменить масштаб"));
  QAction* report = menu.addAction(QString::fromUtf8("Добавить в отчет"));
  QAction* chosen = menu.exec(event->globalPos());
  // A menu closed without a choice returns null, which equals neither action.
  if (chosen == scale) OnChangeScale();
  if (chosen == report) OnAddToReport();
}
