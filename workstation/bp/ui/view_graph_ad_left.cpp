#include "workstation/bp/ui/view_graph_ad_left.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>

#include "platform/arith.h"
#include "platform/oletime.h"
#include "workstation/bp/bp_view_model.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/program_identity.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/view_registry.h"

using namespace platform::gui;
using namespace bpview;
using platform::gui::CommandUi;

namespace {

constexpr COLORREF kSysColor = 196;
constexpr COLORREF kDiaColor = 0xC400;
constexpr COLORREF kMeanColor = 0xFF8080;
constexpr COLORREF kSysLimit = 0xB4B4FF;
constexpr COLORREF kDiaLimit = 0xB4FFB4;
constexpr COLORREF kBarColor = 0xDCDCDC;
constexpr COLORREF kGridColor = 0xE6E6E6;
constexpr COLORREF kTextColor = 0x646464;
constexpr COLORREF kCursorColor = 255;

Font TabFont() {
  Font f;
  f.height = -16;  // 12 points at 96 pixels an inch
  f.face = "Arial";
  f.escapement = 900;
  return f;
}

Font LegendFont() {
  Font f;
  f.height = -11;
  f.face = "Arial";
  return f;
}

void Polyline(DrawContext& dc, const std::vector<bpview::Point>& points, int top) {
  if (points.size() < 2) return;
  std::vector<platform::gui::Point> p;
  p.reserve(points.size());
  for (const auto& q : points) p.push_back({q.x, q.y + top});
  dc.Polyline(p);
}

// The trends chart in a band of height h at `top`; the reduced form
// (collapsed band) has no grid and no norm lines.
void DrawTrendChart(DrawContext& dc, const CQuorvelDoc& doc, int drawW, int top, int h, bool full) {
  const TrendChart chart = BuildTrendChart(doc, drawW, h);
  if (full) {
    dc.SelectPen({PS_DOT, 1, kGridColor});
    dc.SetTextColor(kTextColor);
    dc.SetTextAlign(TA_RIGHT | TA_BASELINE);
    for (std::size_t i = 0; i < chart.gridY.size(); ++i) {
      dc.MoveTo(kLegendWidth, top + chart.gridY[i]);
      dc.LineTo(kLegendWidth + drawW, top + chart.gridY[i]);
      char label[8];
      std::snprintf(label, sizeof label, "%d", 50 * static_cast<int>(i + 1));
      dc.TextOut(96, top + chart.gridY[i] + 4, label);
    }
    for (std::size_t i = 0; i < chart.norms.size(); ++i) {
      dc.SelectPen({PS_DOT, 1, i < 2 ? kSysLimit : kDiaLimit});
      for (const auto& [a, b] : chart.norms[i]) {
        dc.MoveTo(a.x, top + a.y);
        dc.LineTo(b.x, top + b.y);
      }
    }
  }
  dc.SelectPen({PS_SOLID, 1, kBarColor});
  for (const auto& [a, b] : chart.bars) {
    dc.MoveTo(a.x, top + a.y);
    dc.LineTo(b.x, top + b.y);
  }
  dc.SelectPen({PS_SOLID, 1, kSysColor});
  Polyline(dc, chart.sys, top);
  dc.SelectPen({PS_SOLID, 1, kDiaColor});
  Polyline(dc, chart.dia, top);
  dc.SelectPen({PS_SOLID, 1, kMeanColor});
  Polyline(dc, chart.mean, top);
}

// One of the small charts under the trends: value - offset in 0..range.
void DrawSmallChart(DrawContext& dc, const CQuorvelDoc& doc, int drawW, int top, int h, int offset, int range,
                    COLORREF colour, std::int32_t S_AD::*field) {
  std::vector<bpview::Point> points;
  for (const S_AD& m : doc.m_listAD) {
    if (!m.Valid()) continue;
    const int v = std::clamp(m.*field - offset, 0, range);
    points.push_back({TimeX(m.nTime, drawW, doc.m_nSamples), h - platform::MulDiv(v, h, range)});
  }
  dc.SelectPen({PS_SOLID, 1, colour});
  Polyline(dc, points, top);
}

void DrawLegend(DrawContext& dc, const CQuorvelDoc& doc, int selected, int top, int h, bool trendsPage) {
  if (selected < 0 || selected >= static_cast<int>(doc.m_listAD.size())) return;
  const S_AD& m = doc.m_listAD[static_cast<std::size_t>(selected)];
  dc.SelectFont(LegendFont());
  dc.SetTextAlign(TA_LEFT | TA_TOP);
  int y = top + 4;
  auto row = [&](const char* name, int value, COLORREF colour) {
    if (y + 12 > top + h) return;
    char text[48];
    if (value != 0)
      std::snprintf(text, sizeof text, "%s  %d", name, value);
    else
      std::snprintf(text, sizeof text, "%s  ---", name);
    dc.SetTextColor(colour);
    dc.TextOut(kTabStripWidth + 4, y, text);
    y += 12;
  };
  if (trendsPage) {
    const platform::DateTime t = platform::LocalTime(doc.m_timeStart + m.nTime / kSampleRate);
    char when[48];
    std::snprintf(when, sizeof when, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    dc.SetTextColor(kTextColor);
    dc.TextOut(kTabStripWidth + 4, y, when);
    y += 12;
    std::snprintf(when, sizeof when, "%02d.%02d.%02d", t.day, t.month, t.year % 100);
    dc.TextOut(kTabStripWidth + 4, y, when);
    y += 12;
  }
  row("САД", m.nSys, kSysColor);
  if (h >= 36) row("СрАД", m.nDia + (m.nSys - m.nDia) / 3, kMeanColor);
  row("ДАД", m.nDia, kDiaColor);
  if (trendsPage) {
    row("Пульс.АД", m.nSys && m.nDia ? m.nSys - m.nDia : 0, kTextColor);
    row("ЧСС", m.nPulse, kTextColor);
    row("Инд.ДП", m.nProduct, kTextColor);
  }
}

}  // namespace

void DrawGraphAD(DrawContext& dc, const ViewBaseMetrics& metrics, int page, int pageCount, int selected,
                 const SysColors& colors) {
  const int width = metrics.m_nWidth, height = metrics.m_nHeight;
  if (width <= 0 || height <= 0) return;
  const CQuorvelDoc* doc = metrics.m_pDoc;
  if (!doc || doc->m_listAD.empty() || doc->m_nSamples <= 0) {
    dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    return;
  }
  dc.FillSolidRect(0, 0, width, height, colors.btnFace);
  const int drawW = std::max(0, width - kLegendWidth - 4);
  const std::vector<Band> bands = LayoutPages(height, pageCount, page);
  dc.SetBkMode(TRANSPARENT);
  for (int p = 0; p < pageCount; ++p) {
    const Band& b = bands[static_cast<std::size_t>(p)];
    const bool full = p == page;
    dc.FillSolidRect(kLegendWidth, b.top + 1, drawW, std::max(0, b.height - 3), RGB(255, 255, 255));
    if (p == kPageTrends) {
      if (full) {
        const int upper = b.height / 2;
        DrawTrendChart(dc, *doc, drawW, b.top, upper, true);
        const int small = (b.height - upper) / 3;
        struct Row {
          int offset, range;
          COLORREF colour;
          std::int32_t S_AD::*field;
        };
        const Row rows[3] = {{20, 80, 0xFF0000, &S_AD::nPulsePressure},
                             {20, 180, 0x800000, &S_AD::nPulse},
                             {40, 260, 0xFF0000, &S_AD::nProduct}};
        for (int r = 0; r < 3; ++r) {
          const int top = b.top + upper + r * small;
          dc.SelectPen({PS_SOLID, 1, colors.btnShadow});
          dc.MoveTo(kLegendWidth, top);
          dc.LineTo(kLegendWidth + drawW, top);
          DrawSmallChart(dc, *doc, drawW, top, small, rows[r].offset, rows[r].range, rows[r].colour, rows[r].field);
        }
      } else {
        DrawTrendChart(dc, *doc, drawW, b.top, b.height, false);
      }
    }
    if (p <= kPageLoad) DrawLegend(dc, *doc, selected, b.top, b.height, p == kPageTrends && page == kPageTrends);

    // The tab caption, rotated, in the tab strip.
    dc.SelectFont(TabFont());
    dc.SetTextColor(colors.btnText);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    const std::string caption = FitCaption(PageCaption(p), b.height - 4, [&](std::string_view t) {
      return dc.GetTextExtent(t).cx;
    });
    const int textW = dc.GetTextExtent(caption).cx;
    dc.TextOut(0, b.top + (b.height + textW) / 2, caption);
    if (!full) {
      dc.SelectPen({PS_SOLID, 1, colors.btnText});
      dc.MoveTo(2, b.top + 5);
      dc.LineTo(9, b.top + 5);
      dc.MoveTo(5, b.top + 2);
      dc.LineTo(5, b.top + 9);
    }
    if (p + 1 < pageCount) {
      const int y = b.top + b.height - 2;
      dc.SelectPen({PS_SOLID, 1, colors.btnShadow});
      dc.MoveTo(0, y);
      dc.LineTo(width, y);
      dc.SelectPen({PS_SOLID, 1, RGB(64, 64, 64)});
      dc.MoveTo(0, y + 1);
      dc.LineTo(width, y + 1);
    }
  }
  // The record position, down to the histogram band.
  const int x = TimeX(doc->m_nCurPos, drawW, doc->m_nSamples);
  dc.SelectPen({PS_SOLID, 1, kCursorColor});
  dc.MoveTo(x, 1);
  dc.LineTo(x, bands[kPageHistograms].top);
}

// ---- CViewGraphADLeft -------------------------------------------------------------

CViewGraphADLeft::CViewGraphADLeft(CQuorvelDoc* doc, QWidget* parent)
    : CViewBase00(doc, parent), m_nPages(Qen7Edition() ? 4 : 5) {
  for (int id : {33976, 33977}) {
    OnCommandId(id, [this, id] { StepMeasurement(id); });
    OnUpdateId(id, [this, id](CommandUi& ui) {
      const CBPList* list = m_pDoc ? &m_pDoc->m_listAD : nullptr;
      ui.Enable(list && !list->empty() &&
                (id == 33976 ? list->front().nTime < m_pDoc->m_nCurPos : list->back().nTime > m_pDoc->m_nCurPos));
    });
  }
  OnCommandId(33979, [this] {
    if (!m_pDoc) return;
    m_pDoc->m_bADDone = 0;
    RaschetAD(true);
  });
  OnUpdateId(33979, [this](CommandUi& ui) { ui.Enable(m_pDoc && m_pDoc->HasRecord() && !m_pDoc->m_bADDone); });
}

CViewGraphADLeft::~CViewGraphADLeft() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewGraphADLeft::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  m_nLabelW = kLegendWidth;
  m_nPage = 0;
  OnSize(ClientWidth(), height());
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

void CViewGraphADLeft::OnSize(int cx, int cy) {
  CViewBase00::OnSize(cx, cy);
  update();
}

void CViewGraphADLeft::showEvent(QShowEvent* event) {
  CViewBase00::showEvent(event);
  RaschetAD(true);
}

void CViewGraphADLeft::RaschetAD(bool loadStoredList) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  ::RaschetAD(*m_pDoc, m_study, loadStoredList);
  if (m_nSelected >= static_cast<int>(m_pDoc->m_listAD.size())) m_nSelected = -1;
  if (m_nSelected < 0) m_nSelected = MeasurementAtPosition(m_pDoc->m_listAD, m_pDoc->m_nCurPos);
  update();
}

void CViewGraphADLeft::SelectMeasurement(int index) {
  if (!m_pDoc || index < 0 || index >= static_cast<int>(m_pDoc->m_listAD.size())) return;
  m_nSelected = index;
  SelectMeasurementTrace(*m_pDoc, m_study, static_cast<std::size_t>(index));
  update();
}

void CViewGraphADLeft::StepMeasurement(int command) {
  if (!m_pDoc || !m_pDoc->HasRecord() || (command != 33976 && command != 33977)) return;
  const CBPList& list = m_pDoc->m_listAD;
  const SampleIndex pos = m_pDoc->m_nCurPos;
  int found = -1;
  if (command == 33977) {
    for (std::size_t i = 0; i < list.size() && found < 0; ++i)
      if (list[i].Valid() && list[i].nTime > pos) found = static_cast<int>(i);
  } else {
    for (std::size_t i = list.size(); i-- > 0 && found < 0;)
      if (list[i].Valid() && list[i].nTime < pos) found = static_cast<int>(i);
  }
  if (found < 0) return;
  m_pDoc->m_nCurPos = list[static_cast<std::size_t>(found)].nTime;
  m_pDoc->SyncViews();
  SelectMeasurement(found);
}

void CViewGraphADLeft::SelectPage(int page) {
  if (page < 0 || page >= m_nPages || page == m_nPage) return;
  m_nPage = page;
  update();
}

std::int64_t CViewGraphADLeft::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  if (code == UWM_POSITION && m_pDoc && m_pDoc->HasRecord()) {
    m_nSelected = MeasurementAtPosition(m_pDoc->m_listAD, m_pDoc->m_nCurPos);
    update();
  }
  return 0;
}

QImage CViewGraphADLeft::RenderClient() {
  QImage image(std::max(1, m_nWidth), std::max(1, m_nHeight), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawGraphAD(dc, *this, m_nPage, m_nPages, m_nSelected, Colors());
  return image;
}

void CViewGraphADLeft::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

void CViewGraphADLeft::SetPositionFromX(int x) {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listAD.empty()) return;
  const int drawW = std::max(1, m_nWidth - kLegendWidth - 4);
  const SampleIndex pos = std::clamp<SampleIndex>(
      static_cast<SampleIndex>(x - kLegendWidth) * m_pDoc->m_nSamples / drawW, 0, m_pDoc->m_nSamples);
  const SampleIndex previous = m_pDoc->m_nCurPos;
  m_pDoc->m_nCurPos = pos;
  if (pos != previous) m_pDoc->SyncViews();
}

void CViewGraphADLeft::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_pDoc || m_pDoc->m_listAD.empty()) return;
  const int x = event->position().toPoint().x(), y = event->position().toPoint().y();
  const std::vector<Band> bands = LayoutPages(m_nHeight, m_nPages, m_nPage);
  if (x <= kTabStripWidth) {
    for (int p = 0; p < m_nPages; ++p)
      if (y >= bands[static_cast<std::size_t>(p)].top &&
          y < bands[static_cast<std::size_t>(p)].top + bands[static_cast<std::size_t>(p)].height)
        SelectPage(p);
    return;
  }
  if (x > kLegendWidth && y < bands[kPageHistograms].top) {
    m_bCaptured = true;
    SetPositionFromX(x);
  }
}

void CViewGraphADLeft::mouseMoveEvent(QMouseEvent* event) {
  if (m_bCaptured) SetPositionFromX(event->position().toPoint().x());
}

void CViewGraphADLeft::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  m_bCaptured = false;
  SetPositionFromX(event->position().toPoint().x());
}

void RegisterBpViews(ViewRegistry& registry) {
  registry.Register("CViewGraphADLeft", [](CQuorvelDoc& doc, QWidget* parent) -> QWidget* {
    auto* view = new CViewGraphADLeft(&doc, parent);
    view->OnInitialUpdate();
    return view;
  });
}
