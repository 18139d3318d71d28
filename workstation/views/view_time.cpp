/*
 * Paints the ruler in two stages and turns mouse x into a record position. RenderClient redraws
 * the cached image when it is dirty or has the wrong size, then puts the position line on a copy
 * of it. The mouse handlers go through SetPositionFromX, which writes m_nCurPos in the document
 * and asks it to sync the views; the line here moves when UWM_POSITION comes back to
 * OnDocumentMessage. OnInitialUpdate has to run first, because it measures the text column that
 * OnSize takes off the drawing width.
 */
#include "workstation/views/view_time.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstdio>

#include "platform/oletime.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/time_ruler.h"

using namespace platform::gui;

namespace {

constexpr COLORREF kNightColor = RGB(225, 224, 235);
constexpr COLORREF kLineColor = RGB(0, 127, 255);

std::string ClockText(std::int64_t seconds, bool minutesSeconds) {
  // The double modulo wraps any value into one day, negative ones too: -60 becomes 86340 and
  // prints as 23:59, while 90000 becomes 3600 and prints as 01:00.
  seconds = ((seconds % 86400) + 86400) % 86400;
  char text[16];
  if (minutesSeconds)
    std::snprintf(text, sizeof text, "%.2d:%.2d", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  else
    std::snprintf(text, sizeof text, "%.2d:%.2d", static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60));
  return text;
}

}  // namespace

// Paints from back to front: background, night band, then lines and text. Each early return leaves
// a valid but emptier ruler, so a view without a record still gets its background.
void DrawTimeRuler(DrawContext& dc, const ViewBaseMetrics& m, int textW, const SysColors& colors) {
  const int width = m.m_nWidth, height = m.m_nHeight, labelW = m.m_nLabelW, drawW = m.m_nDrawW;
  if (width <= 0 || height <= 0) return;
  dc.FillSolidRect(0, 0, width, height, colors.window);
  const CQuorvelDoc* doc = m.m_pDoc;
  const bool record = doc && doc->HasRecord() && doc->m_nSamples > 0;
  if (record && drawW > 0 && doc->NightInRecord()) {
    const int x0 = RulerX(doc->m_nNightBegPos, labelW, drawW, doc->m_nSamples);
    const int x1 = std::min(RulerX(doc->m_nNightEndPos, labelW, drawW, doc->m_nSamples), labelW + drawW);
    if (x1 > x0) dc.FillSolidRect(x0, 0, x1 - x0, height, kNightColor);
  }
  if (!record || doc->m_nDuration <= 0 || height <= 1 || width < labelW + 30) return;

  dc.SelectFont(LabelFont());
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colors.btnText);
  dc.SelectPen({PS_SOLID, 1, colors.btnText});
  dc.MoveTo(labelW - 1, 0);
  dc.LineTo(labelW - 1, height);
  dc.MoveTo(width - textW + 1, 0);
  dc.LineTo(width - textW + 1, height);

  dc.SetTextAlign(TA_LEFT | TA_TOP);
  dc.TextOut(4, 2, "Время:");
  // This is the time elapsed since the start of the record, not clock time, so the hours are not
  // wrapped at 24: 90000 seconds show as 25:00:00.
  const std::int64_t posSec = doc->m_nCurPos / kSampleRate;
  char now[48];
  std::snprintf(now, sizeof now, " = %.2d:%.2d:%.2d", static_cast<int>(posSec / 3600),
                static_cast<int>(posSec / 60 % 60), static_cast<int>(posSec % 60));
  dc.TextOut(width - textW + 3, 2, now);

  if (drawW <= 0) return;
  const int labelTextW = std::max(1, dc.GetTextExtent("00:00").cx);
  // Counts slots twice as wide as a label, which leaves a gap of one label between neighbours: 800
  // pixels and a 32-pixel label give 12.
  const int n = drawW / (2 * labelTextW);
  const std::int64_t duration = doc->m_nSamples / kSampleRate;
  const RulerSteps steps = RulerScaleSteps(n, duration);
  const bool shortForm = steps.label < 60;
  const platform::DateTime start = platform::LocalTime(doc->m_timeStart);
  const std::int64_t clock0 = start.hour * 3600 + start.minute * 60 + start.second;
  // Labels stay clear of the position's time at the right.
  const int right = std::min(labelW + drawW, width - textW);
  dc.SetTextAlign(TA_CENTER | TA_TOP);
  // Rounds the start up to a multiple of the tick, so that ticks stand on round clock times and
  // not on round offsets. A start at 36610 with a tick of 60 begins at 36660, 50 seconds into the
  // record. The clock may run past 86400 here; ClockText wraps it for display.
  for (std::int64_t clock = (clock0 + steps.tick - 1) / steps.tick * steps.tick;; clock += steps.tick) {
    const SampleIndex pos = (clock - clock0) * kSampleRate;
    if (pos > doc->m_nSamples) break;
    const int x = RulerX(pos, labelW, drawW, doc->m_nSamples);
    dc.MoveTo(x, 16);
    dc.LineTo(x, 13);
    if (clock % steps.label == 0) {
      const std::string text = ClockText(clock, shortForm);
      const int w = dc.GetTextExtent(text).cx;
      // A label that would cross either edge is left out, but its tick stays.
      if (x - w / 2 >= labelW && x + w / 2 <= right) dc.TextOut(x, 0, text);
    }
  }
  dc.SetTextAlign(TA_LEFT | TA_TOP);
}

void DrawTimeRulerLine(DrawContext& dc, const ViewBaseMetrics& m, SampleIndex pos) {
  const CQuorvelDoc* doc = m.m_pDoc;
  if (!doc || !doc->HasRecord() || m.m_nDrawW <= 0) return;
  const int x = RulerXOfPosition(pos, m.m_nLabelW, m.m_nDrawW, doc->m_nSamples);
  // Later drawing in the same context expects a plain pen, hence the return to R2_COPYPEN after
  // the loop.
  dc.SetROP2(R2_XORPEN);
  dc.SelectPen({PS_SOLID, 1, kLineColor});
  for (int dx = -1; dx <= 1; ++dx) {  // a 3-pixel line
    dc.MoveTo(x + dx, 0);
    dc.LineTo(x + dx, m.m_nHeight);
  }
  dc.SetROP2(R2_COPYPEN);
}

// ---- CViewTime -------------------------------------------------------------------

CViewTime::CViewTime(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {}

// Unregisters only if OnInitialUpdate had added the view, so that the document keeps no pointer to
// a destroyed one.
CViewTime::~CViewTime() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewTime::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nWheelStep = 48000;
  m_nLabelW = 102;
  m_nLabelH = 20;
  // A fixed sample string sets the column's width, so the layout does not shift as the time
  // changes.
  const Size text = MeasureText(LabelFont(), " = 24:09:2_4 ");
  m_nTextW = text.cx;
  m_nTextH = text.cy;
  OnSize(ClientWidth(), height());
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  // No position message has arrived yet, so the starting position is read directly.
  if (m_pDoc) m_nDrawnPos = m_pDoc->m_nCurPos;
}

void CViewTime::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  // The ruler ends where the position's text begins, so that the end of
  // the record and the position line never fall under that text.
  m_nDrawW = std::max(0, m_nDrawW - m_nTextW - 1);
  m_bDirty = true;
  update();
}

// Nothing is repainted here. A drag that stays on the same position sends no broadcast.
void CViewTime::SetPositionFromX(int x) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  const SampleIndex p = RulerPositionFromX(x, m_nLabelW, m_nDrawW, m_pDoc->m_nSamples);
  const SampleIndex previous = m_pDoc->m_nCurPos;
  m_pDoc->m_nCurPos = p;
  if (p != previous) m_pDoc->SyncViews();
}

std::int64_t CViewTime::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  if (code == UWM_POSITION && m_pDoc && m_pDoc->HasRecord()) {
    m_nDrawnPos = m_pDoc->m_nCurPos;
    m_bDirty = true;  // the position's time text is part of the ruler
    update();
  }
  return 0;
}

void CViewTime::RenderCache() {
  // The minimum of 1 matters because a QImage of zero size is null and cannot be painted on.
  const QSize size(std::max(1, m_nWidth), std::max(1, m_nHeight));
  if (m_cache.size() != size) m_cache = QImage(size, QImage::Format_RGB32);
  QPainter painter(&m_cache);
  DrawContext dc(painter, ImageMetrics(m_cache));
  DrawTimeRuler(dc, *this, m_nTextW, Colors());
  m_bDirty = false;
}

QImage CViewTime::RenderClient() {
  if (m_bDirty || m_cache.size() != QSize(std::max(1, m_nWidth), std::max(1, m_nHeight))) RenderCache();
  // The line goes onto a copy, which keeps the cache free of it; drawn into the cache, old lines
  // would pile up.
  QImage frame = m_cache.copy();
  QPainter painter(&frame);
  DrawContext dc(painter, ImageMetrics(frame));
  DrawTimeRulerLine(dc, *this, m_nDrawnPos);
  return frame;
}

void CViewTime::paintEvent(QPaintEvent*) {
  const QImage frame = RenderClient();
  QPainter painter(this);
  painter.drawImage(0, 0, frame);
}

void CViewTime::mousePressEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (event->button() == Qt::LeftButton) {
    // A drag can begin only strictly between the label and the time text. A right press has no
    // such test and moves the position once, without starting a drag.
    if (x > m_nLabelW && x < m_nWidth - m_nTextW) {
      SetPositionFromX(x);
      m_bCaptured = true;
    }
  } else if (event->button() == Qt::RightButton) {
    SetPositionFromX(x);
  }
}

void CViewTime::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) SetPositionFromX(event->position().toPoint().x());
}

void CViewTime::mouseReleaseEvent(QMouseEvent* event) {
  // The release applies its own x before ending the drag, so the final position counts even
  // without a last move event.
  if (event->button() != Qt::LeftButton || !m_bCaptured) return;
  SetPositionFromX(event->position().toPoint().x());
  m_bCaptured = false;
}

// Accepting the event stops Qt from passing it on to the parent widget.
void CViewTime::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
