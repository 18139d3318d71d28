/*
 * Draws three fixed bands of curves over the whole record with the values at the position beside
 * them, for the P-Q or, through IsQT, the Q-T results. BuildCurves turns the document's results
 * into pixel points for the current width and Draw strokes them, so a change of width, beats or
 * results needs a new build; Draw itself starts one when it finds a newly finished pass. The
 * position is kept only in the document: mouse and keys write m_nCurPos and call SyncViews, and
 * painting reads it back.
 */
#include "workstation/views/view_zebra_pq.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>

#include "platform/arith.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

constexpr int kLabelW = 100;
// The lowest line is drawn at 184, hence 185 pixels of scrolled content.
constexpr int kViewH = 185;
// Bands are 61 apart: 60 filled lines and a spare one. The separators and value texts in the
// drawing code use literal heights that must move along with these.
constexpr int kBandTop[3] = {0, 61, 122};

}  // namespace

// A polyline of one point would draw nothing, so a lone value becomes a pixel. It takes its colour
// from the current pen, which the caller must have selected.
void DrawPolylineGaps(DrawContext& dc, const std::vector<Point>& points) {
  for (const auto& run : SplitPolylineGaps(points)) {
    if (run.size() == 1) {
      dc.SetPixel(run[0].x, run[0].y, dc.CurrentPen().color);
      continue;
    }
    dc.Polyline(run);
  }
}

CViewZebraPQ::CViewZebraPQ(CQuorvelDoc* doc, QWidget* parent) : CViewBase00(doc, parent) {
  setFocusPolicy(Qt::StrongFocus);
}

// The document must not keep a pointer to a destroyed view; one that never joined has nothing to
// remove.
CViewZebraPQ::~CViewZebraPQ() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

// The value column is measured before OnSize, which subtracts it. The flag keeps a repeated call
// from joining the document twice.
void CViewZebraPQ::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nLabelW = kLabelW;
  m_nLabelH = 0;
  m_nPanelW = MeasureText(LabelFont(), " = 24:09:2_4 ").cx - 1;
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  SetScrollSizes(kViewH);
  OnSize(ClientWidth(), height());
}

void CViewZebraPQ::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  m_nDrawW = cx - kLabelW - m_nPanelW;
  // Below a width of 200 the old curves stay. m_nLastDrawW stays too, so growing again triggers a
  // build only if the data width really differs.
  if (cx >= 200 && m_nDrawW != m_nLastDrawW) BuildCurves();
  update();
}

void CViewZebraPQ::BuildCurves() {
  m_nLastDrawW = m_nDrawW;
  if (!m_pDoc || !m_pDoc->HasRecord()) {
    m_curves = {};
    return;
  }
  const PqQtResults* r = m_pDoc->m_pqqt.get();
  // Remembers whether this build saw a finished pass; Draw compares it with the present state to
  // decide on a rebuild.
  m_bBuiltWithPass = r && (IsQT() ? r->bQTDone : r->bPQDone);
  m_curves = BuildPqZebraCurves(m_pDoc->m_pqqt.get(), m_pDoc->m_trendHRV.get(), m_pDoc->m_nSamples,
                                m_pDoc->m_nDuration, m_nDrawW, kLabelW, IsQT());
}

std::int64_t CViewZebraPQ::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t lParam) {
  switch (code) {
    case UWM_POSITION:
      // An ordinary move of the position only repaints, as the curves do not depend on it.
      if (lParam == kPositionAfterOpen) BuildCurves();
      if (m_pDoc && m_pDoc->HasRecord()) update();
      return 0;
    case UWM_BEATS_ADDED:
    case UWM_BEATS_EDITED:
      BuildCurves();
      update();
      return 0;
    default:
      return 0;
  }
}

void CViewZebraPQ::Draw(DrawContext& dc) {
  const int w = ClientWidth();
  dc.FillSolidRect(0, 0, w, height(), RGB(255, 255, 255));
  if (height() < 20 || !m_pDoc || !m_pDoc->HasRecord()) return;
  // Rebuild when the pass has finished since the last build (the tab runs
  // it when it is shown).
  if (const PqQtResults* r = m_pDoc->m_pqqt.get()) {
    const bool done = IsQT() ? r->bQTDone : r->bPQDone;
    if (!done) m_bBuiltWithPass = false;  // cleared for a refresh: rebuild after it
    if (done && !m_bBuiltWithPass) BuildCurves();
  }
  const int panelX = w - m_nPanelW;
  // The 185 pixels of bands scroll when the pane is lower.
  dc.SetViewportOrg(0, -m_nScrollY);
  for (int b = 0; b < 3; ++b) dc.FillSolidRect(kLabelW, kBandTop[b], std::max(0, m_nDrawW), 60, RGB(245, 255, 245));
  dc.SelectPen({PS_SOLID, 1, RGB(160, 160, 160)});
  for (int y : {61, 122, 183}) {
    dc.MoveTo(0, y);
    dc.LineTo(w, y);
  }
  dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
  dc.MoveTo(0, 184);
  dc.LineTo(w, 184);
  for (int x : {kLabelW - 2, panelX}) {
    dc.MoveTo(x, 0);
    dc.LineTo(x, 184);
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SelectFont(Arial(14));
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  const bool qt = IsQT();
  const char* names[3] = {qt ? "Q-T (мс)" : "P-Q (мс)", qt ? "QTc (мс)" : "P (мс)", qt ? "RR (мс)" : "ЧСС 1/мин"};
  for (int b = 0; b < 3; ++b) {
    dc.TextOut(4, kBandTop[b] + 22, names[b]);
    // The captions are the upper ends of the bands. Only the R-R scale comes from the built
    // curves; the others are fixed. The heart-rate band does not start at zero, so it gets a lower
    // caption too.
    const std::string full = b == 2 ? (qt ? std::to_string(m_curves.rrScale) : "200") : (qt ? "600" : "300");
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.SelectFont(Arial(10));
    dc.TextOut(kLabelW - 4, kBandTop[b] + 1, full);
    if (b == 2 && !qt) {
      dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
      dc.TextOut(kLabelW - 4, kBandTop[b] + 60, "20");
    }
    dc.SelectFont(Arial(14));
    dc.SetTextAlign(TA_LEFT | TA_TOP);
  }
  const COLORREF pens[3] = {RGB(0, 196, 196), RGB(0, 96, 96), RGB(0, 0, 255)};
  for (int k = 0; k < 3; ++k) {
    // Without Q-T there are three curves for two bands: 0 goes to band 0, while 1 and 2 share band
    // 1.
    const int band = qt ? k : std::min(k, 1);
    if (m_curves.upper[static_cast<std::size_t>(k)].empty()) continue;
    dc.SaveDC();
    dc.OffsetViewportOrg(0, kBandTop[band]);
    dc.SelectPen({PS_SOLID, 1, pens[k]});
    DrawPolylineGaps(dc, m_curves.upper[static_cast<std::size_t>(k)]);
    dc.RestoreDC(-1);
  }
  if (!qt) {
    dc.SaveDC();
    dc.OffsetViewportOrg(0, kBandTop[2]);
    const COLORREF ratePens[3] = {RGB(192, 192, 192), RGB(0, 0, 255), RGB(192, 192, 192)};
    // The blue curve comes last so that the grey ones do not cover it.
    for (int k : {0, 2, 1}) {
      dc.SelectPen({PS_SOLID, 1, ratePens[k]});
      DrawPolylineGaps(dc, m_curves.rate[static_cast<std::size_t>(k)]);
    }
    dc.RestoreDC(-1);
  }
  // Drawn after the curves, because it first clears the column to the right of its border line.
  DrawValueLabels(dc);
  // The position marker.
  if (m_pDoc->m_nSamples > 0) {
    // The product is taken in 64 bits before dividing. Sample 250000 of 1000000 over 600 pixels
    // gives 150, plus the label column 250.
    const int x = static_cast<int>(std::int64_t(m_pDoc->m_nCurPos) * std::max(0, m_nDrawW) / m_pDoc->m_nSamples) + kLabelW;
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen({PS_SOLID, 1, RGB(255, 0, 0)});
    dc.MoveTo(x, 0);
    dc.LineTo(x, 182);
    dc.SetROP2(R2_COPYPEN);
  }
}

void CViewZebraPQ::DrawValueLabels(DrawContext& dc) {
  const int x = ClientWidth() - m_nPanelW + 28;
  dc.FillSolidRect(ClientWidth() - m_nPanelW + 1, 0, m_nPanelW - 1, 183, RGB(255, 255, 255));
  dc.SelectFont(Arial(14));
  dc.SetTextAlign(TA_RIGHT | TA_TOP);
  const PqQtResults* r = m_pDoc->m_pqqt.get();
  const bool qt = IsQT();
  const std::int64_t binLen = r ? std::max(1, qt ? r->nQTBinLen : r->nPQBinLen) : 24000;
  const std::int64_t bin = m_pDoc->m_nCurPos / binLen;
  // A position outside the bins reads as 0. With a bin length of 24000, position 60000 falls in
  // bin 2.
  const auto value = [&](const PqQtSeries& s) { return bin >= 0 && bin < kPqQtBins ? s.values[bin] : 0; };
  const int panel = ClientWidth() - m_nPanelW;
  const int tx = std::max(x, panel + 40);
  if (r) {
    dc.TextOut(tx, 2, ZebraValueText(value(qt ? r->qt : r->pq)));
    dc.TextOut(tx, 63, ZebraValueText(value(qt ? r->qtc : r->p)));
    if (qt) dc.TextOut(tx, 124, ZebraValueText(value(r->rr)));
  }
  if (!qt) {
    int rate = 0;
    if (const CTrendHRV* t = m_pDoc->m_trendHRV.get(); t && t->RRBinFrames() > 0) {
      const std::int64_t step = m_pDoc->m_nCurPos / t->RRBinFrames();
      // The step must lie within both the filled steps and the array's capacity.
      if (step >= 0 && step < t->m_nRRSteps && step < CTrendHRV::kTrendBins) {
        const std::int32_t rr = t->m_nRRMean[static_cast<std::size_t>(step)];
        // From milliseconds per beat to beats per minute: 800 gives 75, with the fraction dropped.
        // A missing interval leaves the rate at 0.
        if (rr >= 1 && rr != INT_MAX) rate = 60000 / rr;
      }
    }
    dc.TextOut(tx, 124, ZebraValueText(rate));
  }
}

QImage CViewZebraPQ::RenderClient() {
  // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  Draw(dc);
  return image;
}

void CViewZebraPQ::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}

// The reverse of the marker's formula: with 600 pixels and 1000000 samples, x = 250 gives 250000.
// Columns left of the data area give 0 and those beyond it the last sample, so a drag may leave
// the area. An unchanged position is not broadcast.
void CViewZebraPQ::Locate(int x) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_nDrawW <= 0) return;
  const SampleIndex p = std::int64_t(m_pDoc->m_nSamples) * std::max(0, x - kLabelW) / m_nDrawW;
  const SampleIndex c = std::clamp<SampleIndex>(p, 0, std::max<SampleIndex>(0, m_pDoc->m_nSamples - 1));
  if (c != m_pDoc->m_nCurPos) {
    m_pDoc->m_nCurPos = c;
    m_pDoc->SyncViews();
  }
}

void CViewZebraPQ::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus(Qt::MouseFocusReason);
  const QPoint p = event->position().toPoint();
  // A drag can start only inside the bands, between the label and value columns; y is scrolled to
  // content coordinates first.
  if (p.y() + m_nScrollY <= kViewH && p.x() > kLabelW && p.x() < ClientWidth() - 4 && p.x() < ClientWidth() - m_nPanelW) {
    Locate(p.x());
    m_bCaptured = true;
  }
}

void CViewZebraPQ::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) Locate(event->position().toPoint().x());
}

void CViewZebraPQ::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  // The release point is applied before the drag ends, in case no move event reported it.
  Locate(event->position().toPoint().x());
  m_bCaptured = false;
}

void CViewZebraPQ::keyPressEvent(QKeyEvent* event) {
  int d = 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: d = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Up: d = 1; break;
    default: CViewBase00::keyPressEvent(event); return;
  }
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  SampleIndex p = std::clamp<SampleIndex>(m_pDoc->m_nCurPos + d * 24000, 0, std::max<SampleIndex>(0, m_pDoc->m_nSamples - 1));
  // Snaps to the middle of a 24000-sample step: from 30000, Right gives 54000, then 48000 + 12000
  // = 60000. Left from 12000 is clamped to 0 and returns to 12000, so nothing is sent.
  p = p / 24000 * 24000 + 12000;
  if (p != m_pDoc->m_nCurPos) {
    m_pDoc->m_nCurPos = p;
    m_pDoc->SyncViews();
  }
}
