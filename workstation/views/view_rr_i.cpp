/*
 * Draws the resampled R-R series of the segment at the record position and steps that position by
 * whole segments from keys and wheel. A position message compares segment numbers and has the
 * engine resample when they differ; painting then works from the copied series. The stored segment
 * number tells whether the copy is current, and -1 makes the next render load again.
 */
#include "workstation/views/view_rr_i.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

#include "workstation/analysis/hrv_engine.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/hrv_zebra_model.h"
#include "workstation/views/report_insert.h"

using namespace platform::gui;

namespace {
constexpr SampleIndex kSegment = kHrvSegmentFrames;
}

CViewRR_i::CViewRR_i(CQuorvelDoc* doc, QWidget* parent)
    : CViewBase00(doc, parent), m_engine(std::make_unique<CHrvEngine>()), m_tach(DemoRrSeries()) {
  setFocusPolicy(Qt::StrongFocus);
}

CViewRR_i::~CViewRR_i() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewRR_i::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nLabelW = 100;
  m_nLabelH = 5;
  m_nWheelStep = static_cast<int>(kSegment);
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

void CViewRR_i::LoadSegment() {
  if (!m_pDoc || !m_pDoc->HasRecord() || !m_pDoc->m_hrv || !m_pDoc->m_hrv->bComputed) return;
  const HrvResults& r = *m_pDoc->m_hrv;
  // Whole segments are counted from the record start: a position two and a half segments in gives
  // s = 2.
  const int s = static_cast<int>(std::clamp<SampleIndex>(m_pDoc->m_nCurPos / kSegment, 0, kHrvMaxSegments - 1));
  if (s >= r.nSegments) return;  // past the last complete segment: the last one stays
  m_nSegment = s;
  m_engine->SetProps(m_pDoc->theHRVProp);
  m_engine->m_nSegment = s;
  m_nSegStart = m_engine->ResampleSegment(m_pDoc->m_listQRS, r);
  std::copy(std::begin(m_engine->m_tach), std::end(m_engine->m_tach), m_tach.begin());
  // A negative first value marks the series as invalid. The flag has to be taken before the marker
  // is overwritten with its neighbour, otherwise the mark would be lost.
  m_bInvalid = m_tach[0] < 0;
  if (m_bInvalid) m_tach[0] = m_tach[1];
}

std::int64_t CViewRR_i::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  if (code == UWM_POSITION && m_pDoc && m_pDoc->HasRecord()) {
    if (m_pDoc->m_nCurPos / kSegment != m_nSegment) LoadSegment();
    if (isVisible()) update();
  } else if (code == UWM_BEATS_ADDED) {
    // The reload waits for the next render or position message, so a burst of added beats does not
    // resample each time.
    m_nSegment = -1;
  }
  return 0;
}

QImage CViewRR_i::RenderClient() {
  if (m_pDoc && m_pDoc->HasRecord() && m_nSegment < 0) LoadSegment();
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  RrScreen s;
  s.width = width();
  s.height = height();
  s.labelW = m_nLabelW;
  s.invalid = m_bInvalid;
  s.segStart = m_nSegStart;
  if (m_pDoc) {
    // The window is centred on the position and cut at the record's ends: position 1000 with a
    // window of 600 gives 700 to 1300, position 100 gives 0 to 600.
    s.winStart = std::max<SampleIndex>(0, m_pDoc->m_nCurPos - m_pDoc->m_nWindow / 2);
    s.winEnd = std::min<SampleIndex>(m_pDoc->m_nSamples, s.winStart + m_pDoc->m_nWindow);
  }
  DrawRrScreen(dc, m_tach, s);
  return image;
}

void CViewRR_i::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}

void CViewRR_i::CopyToReport(int kind) {
  IReportInsert* report = FindReportInsert(this);
  if (!report || !m_pDoc || !m_pDoc->HasRecord()) return;
  const CQuorvelDoc* doc = m_pDoc;
  report->InsertPicture(IntervalogramPicture(kind, m_tach, m_nSegStart, m_pDoc->m_listQRS,
                                             [doc](SampleIndex p) { return doc->FormatPosDateTime(p); }),
                        m_nSegStart);
  report->InsertText("\n");
}

void CViewRR_i::Step(int direction) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  const SampleIndex p = HrvSegmentStep(m_pDoc->m_nCurPos, direction, m_pDoc->m_nSamples);
  // At either end of the record the step can return the same position, and then the other views
  // are not troubled.
  if (p != m_pDoc->m_nCurPos) {
    m_pDoc->m_nCurPos = p;
    m_pDoc->SyncViews();
  }
}

void CViewRR_i::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: Step(-1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: Step(1); break;
    default: CViewBase00::keyPressEvent(event); break;
  }
}

void CViewRR_i::wheelEvent(QWheelEvent* event) {
  event->accept();
  const int z = event->angleDelta().y();
  // Turning the wheel towards the user goes forward, one segment per event however large the delta
  // is.
  if (z != 0) Step(z < 0 ? 1 : -1);
}
