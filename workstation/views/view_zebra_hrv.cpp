/*
 * Shows the HRV model as rows of colour bands that open into curves or the spectrogram, and turns
 * input and document messages into changes of the model or the position. RebuildBitmaps has the
 * model compute pixels for the current data width and copies them into QImages; Draw takes closed
 * rows and the spectrogram from these, so new data, palettes or widths need a rebuild, not just an
 * update. The position belongs to the document: input writes it there and m_nCursor follows on
 * UWM_POSITION. The enclosing pane frame is told of palettes and scales, partly as addresses
 * inside this view's model.
 */
#include "workstation/views/view_zebra_hrv.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>

#include "platform/arith.h"
#include "platform/gui/commands.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/document_frame.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/pane_frame_interface.h"
#include "workstation/views/view_zebra.h"

using namespace platform::gui;
using platform::MulDiv;

namespace {

// To the HRV graph pane: the scales its pictures use (the frame's
// UWM_HRV_DATA).
constexpr std::uint32_t kHrvDataMessage = platform::WM_USER + 25;

}  // namespace

CViewZebraH::CViewZebraH(CQuorvelDoc* doc, QWidget* parent) : CViewZebraBase(doc, parent), m_model(doc) {
  m_model.m_palettes = LoadPaletteTable(doc ? doc->ProfileStore() : nullptr);
}

CViewZebraH::~CViewZebraH() {
  // At program end there is no one left to tell of a failed write; the
  // table the profile holds stays as it was.
  if (m_pDoc) (void)SavePaletteTable(m_pDoc->ProfileStore(), m_model.m_palettes);
}

// The order matters: AttachToDocument measures the value column, which OnSize subtracts to get the
// data width. OnSize is called by hand so that this width does not wait for a resize event.
void CViewZebraH::OnInitialUpdate() {
  CViewZebraBase::OnInitialUpdate();
  AttachToDocument();
  m_nLabelH = 0;
  m_nWheelStep = 120000;
  if (m_pDoc && m_pDoc->HasRecord()) m_pDoc->CalcRateSummary();
  UpdateLayout();
  OnSize(ClientWidth(), height());
  SendHrvData(m_model.m_palettes[1].nFullScale, 3);
  SendHrvData(reinterpret_cast<std::int64_t>(&m_model.m_palettes[1]), 4);
}

// Climbs the parent chain to the first IPaneFrame; with none the message is dropped. lParam says
// what wParam carries: 1 the address of palette 5, or 0 once the spectrogram is closed; 3 the full
// scale of palette 1; 4 the address of palette 1. The addresses are good only while this view
// lives.
void CViewZebraH::SendHrvData(std::int64_t wParam, std::int64_t lParam) {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) {
      pane->OnPaneMessage(kHrvDataMessage, wParam, lParam);
      return;
    }
}

// Results that exist but have bComputed cleared count as stale. When a calculation is running
// nothing is queued: the next show or beat edit tries again.
void CViewZebraH::EnsureResults() {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listQRS.empty()) return;
  if (m_pDoc->m_hrv && m_pDoc->m_hrv->bComputed) return;
  if (m_pDoc->Frame() && m_pDoc->Frame()->CalculationRunning()) return;
  EnsureHrv5Min(*m_pDoc);
  RebuildBitmaps();
}

void CViewZebraH::showEvent(QShowEvent* event) {
  CViewZebraBase::showEvent(event);
  EnsureResults();
}

void CViewZebraH::OnSize(int cx, int cy) {
  CViewZebraBase::OnSize(cx, cy);
  m_nValueW = m_nValueW0;
  // With a client of 800 and a value column of 90 this gives 800 - 100 - 90 = 610. A change of
  // height alone leaves it as it was and costs no rebuild. It can go negative in a narrow pane, so
  // the drawing code tests it.
  m_nDrawW = cx - kLabelW - m_nValueW;
  if (m_nDrawW != m_nLastDrawW) RebuildBitmaps();
  update();
}

void CViewZebraH::SetPalettes(const PaletteTable& table) {
  m_model.m_palettes = table;
  // The new table must be in the model before the bitmaps are rebuilt and before its addresses go
  // out again.
  RebuildBitmaps();
  // The graphs' pane takes the spectrogram's palette (while it is open)
  // and the scale of the heart-rate band.
  if (m_model.PeriodogramOpen()) SendHrvData(reinterpret_cast<std::int64_t>(&m_model.m_palettes[5]), 1);
  SendHrvData(m_model.m_palettes[1].nFullScale, 3);
  SendHrvData(reinterpret_cast<std::int64_t>(&m_model.m_palettes[1]), 4);
}

void CViewZebraH::RebuildBitmaps() {
  m_model.Rebuild(m_nDrawW, Colors().window);
  m_nLastDrawW = m_nDrawW;
  RefreshImages();
  update();
}

// The images keep the model's full bitmap size whatever the data width; DrawRow cuts out the part
// that fits.
void CViewZebraH::RefreshImages() {
  for (int r = 0; r < CHrvZebraModel::kRows; ++r)
    CopyScaleImage(m_model.Row(r), CHrvZebraModel::kBitmapW, CHrvZebraModel::kBitmapH, m_rowImages[r]);
  CopyScaleImage(m_model.Spectrum(), CHrvZebraModel::kBitmapW, CHrvZebraModel::kSpectrumH, m_spectrumImage);
}

void CViewZebraH::UpdateLayout() {
  SetScrollSizes(m_model.UpdateLayout());
  update();
}

void CViewZebraH::DrawRow(DrawContext& dc, int r, int y) {
  const HrvZebraRow& row = m_model.m_rows[r];
  const SysColors sys = Colors();
  // Bit 0 of the state gives the row a graph switch; 3 means that the graph is open as well.
  const bool open = row.state == 3;
  const int h = m_model.RowHeight(r) - 1;
  const int indent = row.parent != 0 ? 12 : 2;
  dc.SaveDC();
  dc.OffsetViewportOrg(0, y);
  dc.FillSolidRect(0, 0, kLabelW, h + 1, sys.btnFace);
  dc.FillSolidRect(indent, 1, kLabelW - indent - 4, 15, sys.btnFace);
  dc.SelectPen({PS_SOLID, 1, sys.btnShadow});
  dc.MoveTo(98, 0);
  dc.LineTo(98, h);
  dc.MoveTo(m_nWidth - m_nValueW + 1, 0);
  dc.LineTo(m_nWidth - m_nValueW + 1, h);
  // Row coordinates start at the row's top, so -1 is the last pixel line of the row above.
  dc.MoveTo(0, -1);
  dc.LineTo(m_nWidth, -1);
  dc.SelectFont(Arial(14));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(sys.btnText);
  // The name ends before the row's switches.
  DrawRowLabel(dc, row.name, indent + 6, LabelRight(row.state & 1, row.group));
  if (row.group) dc.TextOut(86, 1, row.groupOpen ? "-" : "+");
  if (row.state & 1) dc.TextOut(76, 1, open ? "-" : "+");
  const int w = std::min(m_nDrawW - 2, CHrvZebraModel::kBitmapW);
  if (w > 0) {
    if (!open) {
      const Rect source{0, 0, w, CHrvZebraModel::kBitmapH};
      dc.DrawImage(kLabelW, 4, m_rowImages[r], &source);
    } else if (r == CHrvZebraModel::kPeriodogramRow) {
      const Rect source{0, 2, w, 126};
      dc.DrawImage(kLabelW + 1, 2, m_spectrumImage, &source);
    } else {
      // The curve over 58 pixels; missing values break it.
      const bool heart = r == 0;
      const int count = heart ? m_model.TrendSteps() : m_model.Segments();
      // Heart-rate points are spaced by the trend's own bin, the other rows by the model's
      // segment. Each point sits at the middle of its step: with a step of 1000, point 3 lies at
      // 3500.
      const std::int64_t step =
          heart && m_pDoc->m_trendHRV ? m_pDoc->m_trendHRV->RRBinFrames() : CHrvZebraModel::kSegment;
      const int full = std::max(1, m_model.m_palettes[r].nFullScale);
      std::vector<Point> run;
      dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 160)});
      // A run of one point is dropped, so a lone value between two gaps leaves no mark on the
      // curve.
      auto flush = [&] {
        if (run.size() > 1) dc.Polyline(run);
        run.clear();
      };
      for (int i = 0; i < count; ++i) {
        const std::int32_t v = m_model.Value(r, i);
        if (v == INT_MAX || v < 0) {
          flush();
          continue;
        }
        // The heart rate has a fixed scale up to 160: 80 gives 58 - 29 = 29. Other rows use their
        // palette's full scale, and values above it stay at the top edge.
        const int yv = heart ? 58 - std::clamp(MulDiv(v, 58, 160), 0, 58) : 58 - MulDiv(std::min(v, full), 58, full);
        run.push_back({XOfPosition(static_cast<SampleIndex>(i * step + step / 2)), yv + 1});
      }
      flush();
    }
  }
  dc.RestoreDC(-1);
}

void CViewZebraH::Draw(DrawContext& dc) {
  const SysColors sys = Colors();
  dc.FillSolidRect(0, 0, m_nWidth, m_nHeight, sys.window);
  if (m_nHeight <= 19 || !m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_nDuration <= 0) return;
  for (int r = 0; r < CHrvZebraModel::kRows; ++r) {
    const HrvZebraRow& row = m_model.m_rows[r];
    // A negative top marks a row that has no place in the current layout.
    if (row.top < 0) continue;
    const int y = row.top - m_nScrollY;
    if (y + m_model.RowHeight(r) < 0 || y > m_nHeight) continue;
    DrawRow(dc, r, y);
  }
  dc.SelectPen({PS_SOLID, 1, sys.btnShadow});
  dc.MoveTo(0, m_model.TotalHeight() - 1 - m_nScrollY);
  dc.LineTo(m_nWidth, m_model.TotalHeight() - 1 - m_nScrollY);
  if (m_nDrawW > 0) {
    const int x = XOfPosition(m_nCursor);
    // XOR flips the red channel of what lies beneath, which keeps the line visible over the bands.
    // Copy mode has to come back before anything else is drawn.
    dc.SetROP2(R2_XORPEN);
    dc.SelectPen({PS_SOLID, 1, RGB(255, 0, 0)});
    dc.MoveTo(x, 0);
    dc.LineTo(x, std::min(m_nHeight, m_model.TotalHeight() - m_nScrollY));
    dc.SetROP2(R2_COPYPEN);
  }
  dc.SelectFont(Arial(14));
  dc.SetTextColor(sys.btnText);
  for (int r = 0; r < CHrvZebraModel::kRows; ++r) {
    const HrvZebraRow& row = m_model.m_rows[r];
    if (row.top >= 0) dc.TextOut(m_nWidth - m_nValueW + 4, row.top - m_nScrollY + 2, m_model.ValueText(r, m_nCursor));
  }
}

// An lParam of -1 with UWM_POSITION resets layout, bitmaps and cursor; other values only take over
// the document's position. Emptied beats redraw the bands without a new pass. Edited beats start
// one only in a visible view, since showEvent makes up for it in a hidden one.
std::int64_t CViewZebraH::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t lParam) {
  if (!m_pDoc) return 0;
  if (code == UWM_POSITION) {
    if (lParam == -1) {
      UpdateLayout();
      RebuildBitmaps();
      m_nCursor = 0;
    } else {
      m_nCursor = m_pDoc->m_nCurPos;
    }
    update();
  } else if (code == UWM_BEATS_ADDED && lParam == kBeatsEmptied) {
    RebuildBitmaps();
  } else if (code == UWM_BEATS_EDITED && isVisible()) {
    EnsureResults();
  }
  return 0;
}

void CViewZebraH::mousePressEvent(QMouseEvent* event) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  setFocus();
  const QPoint pt = event->position().toPoint();
  if (pt.y() + m_nScrollY >= m_model.TotalHeight()) return;
  if (event->button() == Qt::LeftButton && pt.x() > kLabelW && pt.x() < m_nWidth - 4 && pt.x() < m_nWidth - m_nValueW) {
    SetPositionFromX(pt.x());
    m_bCaptured = true;
  }
  const int row = m_model.RowAt(pt.y() + m_nScrollY);
  // The state is compared before and after the click, so the frame hears about the spectrogram
  // only when it really opened or closed.
  const bool wasOpen = m_model.PeriodogramOpen();
  if (row >= 0 && m_model.ToggleAt(row, pt.x())) UpdateLayout();
  if (wasOpen != m_model.PeriodogramOpen())
    SendHrvData(m_model.PeriodogramOpen() ? reinterpret_cast<std::int64_t>(&m_model.m_palettes[5]) : 0, 1);
}

void CViewZebraH::keyPressEvent(QKeyEvent* event) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  int direction = 0;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: direction = -1; break;
    case Qt::Key_Right:
    case Qt::Key_Up: direction = 1; break;
    default: CViewZebraBase::keyPressEvent(event); return;
  }
  // The model chooses the next stop; when it returns the same position, no broadcast goes out.
  const SampleIndex p = m_model.StepPosition(m_pDoc->m_nCurPos, direction);
  if (p != m_pDoc->m_nCurPos) {
    m_pDoc->m_nCurPos = p;
    m_pDoc->SyncViews();
  }
}

void CViewZebraH::contextMenuEvent(QContextMenuEvent* event) {
  // Accepted before the checks, so the event does not go on to a parent widget even when no menu
  // appears.
  event->accept();
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  QMenu menu(this);
  const std::pair<const char*, int> items[] = {{"Временные параметры", 33945},
                                               {"Частотные параметры", 33947},
                                               {"Статистические параметры", 33946},
                                               {"Настройка палитры цветов", 33955}};
  for (const auto& [text, id] : items) menu.addAction(QString::fromUtf8(text))->setData(id);
  QAction* chosen = menu.exec(event->globalPos());
  // Null means that the menu was dismissed. Otherwise the command id travels in the action's data
  // to the nearest CommandTarget among the parents.
  if (!chosen) return;
  // The commands belong to the main frame.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* target = dynamic_cast<platform::gui::CommandTarget*>(w)) {
      target->OnCommand(chosen->data().toInt());
      return;
    }
}
