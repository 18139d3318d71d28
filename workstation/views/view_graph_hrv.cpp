/*
 * Shows the heart-rate variability graphs of one chosen period and adds them to the report.
 * Document messages, keys, the wheel and the menu lead to SetPeriod or OnSetPosition, which make
 * the engine load its results. Data then copies those results for the renderer, while the scatter
 * plot is kept as a separate image that must be rebuilt after each change of the engine's scatter
 * counts. The view, the titles and the report pictures all read the same engine, so drawing
 * another period for the report switches it temporarily and then back.
 */
#include "workstation/views/view_graph_hrv.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/oletime.h"
#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/hrv_engine.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/document_frame.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/hrv_zebra_model.h"
#include "workstation/core/text_catalogue.h"
#include "workstation/views/hrv_graphs_renderer.h"
#include "workstation/views/pane_frame_interface.h"
#include "workstation/views/report_insert.h"
#include "workstation/views/rr_intervalogram.h"

using namespace platform::gui;

namespace {

constexpr std::uint32_t kChildNotify = platform::WM_USER + 24;
constexpr SampleIndex kSegment = kHrvSegmentFrames;

std::string TimeOf(std::int64_t t, const char* format) { return platform::FormatLocalTime(t, format); }

}  // namespace

CViewGraphH::CViewGraphH(CQuorvelDoc* doc, QWidget* parent)
    : CViewBase00(doc, parent), m_engine(std::make_unique<CHrvEngine>()) {
  setFocusPolicy(Qt::StrongFocus);
  m_scatterScale = DefaultPaletteTable()[1];
  m_nScatterFull = m_scatterScale.nFullScale;
  MakeScatterBitmap();
}

CViewGraphH::~CViewGraphH() {
  // The document holds this view in its list from OnInitialUpdate on, so it must be taken out
  // before the object goes.
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewGraphH::OnInitialUpdate() {
  CViewBase00::OnInitialUpdate();
  SetScrollSizes(10);
  // Replaces the window-based step set by the base class: one wheel step here is a whole segment.
  m_nWheelStep = static_cast<int>(kSegment);
  // -1 matches no segment index, so the next OnSetPosition cannot take its early exit and loads
  // the segment afresh.
  m_engine->m_nSegment = -1;
  // The flag keeps a repeated OnInitialUpdate from adding the view to the document twice.
  if (m_pDoc && !m_bRegistered) {
    m_pDoc->AddView(this);
    m_bRegistered = true;
  }
}

int CViewGraphH::Period() const { return m_engine->m_nPeriod; }

// Beats are needed as well as a record, and a running calculation blocks access because it may
// still be changing them. A document without a frame counts as not calculating.
bool CViewGraphH::Ready() const {
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listQRS.empty()) return false;
  return !(m_pDoc->Frame() && m_pDoc->Frame()->CalculationRunning());
}

// Changes only the engine's numbers. Callers must then run MakeScatterBitmap and update, or the
// old scatter image stays on screen.
void CViewGraphH::ClearSegment() {
  std::memset(m_engine->m_hist, 0, sizeof m_engine->m_hist);
  std::memset(m_engine->m_scatter, 0, sizeof m_engine->m_scatter);
  m_engine->m_nModeCount = 0;
  m_engine->m_nBeats = 0;
}

// Chooses the period and reloads the engine. With ask set, the interval callback is passed on if
// one is installed; internal calls pass false so that a recalculation or a report never opens a
// dialog.
void CViewGraphH::SetPeriod(int period, bool ask) {
  // The imported graphs (period 6) have no source yet: nothing changes.
  if (period < HrvPeriod::Record || period >= HrvPeriod::None) return;
  if (!Ready()) {
    // The choice is remembered without computing anything, so a later Recalc picks it up once the
    // data is ready.
    m_engine->m_nPeriod = std::clamp(period, 1, 5);
    return;
  }
  HrvResults& results = EnsureHrv5Min(*m_pDoc);
  std::function<bool()> dialog;
  if (ask && m_askInterval) dialog = m_askInterval;
  const HrvPeriodResult r = m_engine->SetPeriod(*m_pDoc, results, period, dialog);
  if (r == HrvPeriodResult::NoSleepInterval) {
    // Without a prompt the missing sleep interval is passed over silently; either way the scatter
    // image is not rebuilt and no repaint is asked for.
    if (IUserPrompt* prompt = m_pDoc->Prompt())
      prompt->MessageBox("Не заданы интервалы сна.", kCaptionProblem, MsgButtons::Ok, MsgIcon::Warning);
    return;
  }
  // Results other than Done leave the picture as it is, for example when the interval is not
  // confirmed.
  if (r != HrvPeriodResult::Done) return;
  // A position past the last complete segment shows empty graphs.
  if (period == HrvPeriod::Segment && m_engine->m_nSegment >= results.nSegments) ClearSegment();
  MakeScatterBitmap();
  update();
}

// Runs the current period through SetPeriod again, so the engine, the scatter image and the screen
// are renewed together.
void CViewGraphH::Recalc() {
  if (!Ready()) return;
  SetPeriod(Period(), false);
}

// Follows the record position. A hidden view does nothing, and movement inside the same segment
// returns early, which keeps cursor steps cheap.
void CViewGraphH::OnSetPosition() {
  if (!Ready() || !isVisible()) return;
  // Integer division gives the segment index: a position two and a half segments in gives 2. The
  // clamp keeps it within the result arrays.
  const int s = static_cast<int>(std::clamp<SampleIndex>(m_pDoc->m_nCurPos / kSegment, 0, kHrvMaxSegments - 1));
  if (s == m_engine->m_nSegment) return;
  // Stored before the period test, so the index stays current while another period is shown and is
  // ready when the user returns to single segments.
  m_engine->m_nSegment = s;
  if (Period() != HrvPeriod::Segment) return;
  const HrvResults& results = EnsureHrv5Min(*m_pDoc);
  // An index at or past nSegments has no complete segment behind it, so the graphs are emptied
  // instead of keeping those of the previous one.
  if (s < results.nSegments) {
    m_engine->LoadSegment(m_pDoc->m_listQRS, results);
  } else {
    ClearSegment();
  }
  MakeScatterBitmap();
  update();
}

void CViewGraphH::SetPeriodogramScale(const ColorPalette* scale) {
  if (scale)
    m_periodogramScale = *scale;
  else
    m_periodogramScale.reset();
  update();
}

// Takes effect at the next MakeScatterBitmap; nothing is rebuilt or repainted here. Calling
// SetScatterScale afterwards does both.
void CViewGraphH::SetScatterFull(int fullScale) { m_nScatterFull = fullScale; }

void CViewGraphH::SetScatterScale(const ColorPalette& scale) {
  m_scatterScale = scale;
  MakeScatterBitmap();
  update();
}

void CViewGraphH::MakeScatterBitmap() {
  const std::vector<ScaleColour> px = MakeScatterPixels(m_engine->m_scatter, m_scatterScale, m_nScatterFull);
  // The image is allocated once and refilled later; its size must match the 400 x 400 pixels
  // indexed below.
  if (m_bmpScatter.size() != QSize(400, 400)) m_bmpScatter = QImage(400, 400, QImage::Format_RGB32);
  for (int y = 0; y < 400; ++y) {
    auto* line = reinterpret_cast<QRgb*>(m_bmpScatter.scanLine(y));
    for (int x = 0; x < 400; ++x) {
      const ScaleColour c = px[static_cast<std::size_t>(y * 400 + x)];
      // The scale colour keeps red in the lowest byte, while QRgb keeps it above green and blue,
      // so the bytes are taken apart: 0x0000FF becomes pure red.
      line[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    }
  }
}

HrvGraphsData CViewGraphH::Data() const {
  const CHrvEngine& e = *m_engine;
  HrvGraphsData d;
  d.hist = e.m_hist;
  d.nBinWidth = e.m_nBinWidth;
  d.nBeats = e.m_nBeats;
  d.nModeBin = e.m_nModeBin;
  d.nModeCount = e.m_nModeCount;
  d.nRange = e.m_nRange;
  d.nSDNN = e.m_nSDNN;
  d.nRMSSD = e.m_nRMSSD;
  d.nPNN50 = e.m_nPNN50;
  d.spectrum = e.m_spectrum;
  d.nTP = e.m_nTP;
  d.nVLF = e.m_nVLF;
  d.nLF = e.m_nLF;
  d.nHF = e.m_nHF;
  d.nLFHF = e.m_nLFHF;
  // Without a document these two settings keep the defaults of HrvGraphsData.
  if (m_pDoc) {
    d.nMinBeats = m_pDoc->theHRVProp.nHistMinRR;
    d.nWindow = m_pDoc->theHRVProp.nSpectrumWindow;
  }
  d.title = PeriodTitle(Period());
  d.periodogramScale = m_periodogramScale;
  return d;
}

std::string CViewGraphH::PeriodTitle(int period) const {
  if (!m_pDoc) return {};
  switch (period) {
    case HrvPeriod::Record: return "Весь период";
    case HrvPeriod::Day: return g_arrMessages[9];
    case HrvPeriod::Night: return g_arrMessages[10];
    case HrvPeriod::Segment:
      // Dividing and multiplying back rounds the position down to the start of its segment, so the
      // title names the segment's beginning and not the cursor.
      return m_pDoc->FormatPosTime(m_pDoc->m_nCurPos / kSegment * kSegment, false) + " + 5 мин.";
    case HrvPeriod::Interval: {
      // The clamp keeps the selection inside the three stored intervals before it is used as an
      // index.
      const std::size_t sel = static_cast<std::size_t>(std::clamp(m_pDoc->m_nIntervalSel, 0, 2));
      return TimeOf(m_pDoc->m_timeIntervalBeg[sel], "%H:%M:%S") + TimeOf(m_pDoc->m_timeIntervalEnd[sel], " - %H:%M:%S");
    }
    case HrvPeriod::None: return g_arrMessages[215];
    default: return "???";
  }
}

std::string CViewGraphH::ReportTitle(int period) const {
  if (!m_pDoc) return {};
  const CQuorvelDoc& d = *m_pDoc;
  const std::int64_t start = d.m_timeStart, end = d.m_timeStart + d.m_nSamples / kSampleRate;
  // A night whose end lies before its beginning counts as empty, so the day title then shows the
  // full record length.
  const SampleIndex night = std::max<SampleIndex>(0, d.m_nNightEndPos - d.m_nNightBegPos);
  const auto dur = [](SampleIndex frames) { return "  ( " + FormatSamplesHms(frames) + " )"; };
  switch (period) {
    case HrvPeriod::Record:
      return g_arrMessages[212] + TimeOf(start, "  %d.%m.%y %H:%M:%S - ") + TimeOf(end, "%d.%m.%y %H:%M:%S") +
             dur(d.m_nSamples);
    case HrvPeriod::Day: return g_arrMessages[213] + FormatSamplesHms(d.m_nSamples - night);
    case HrvPeriod::Night:
      // This message serves as the time format itself, so its text must remain a valid format
      // string with its % fields.
      return TimeOf(start + d.m_nNightBegPos / kSampleRate, g_arrMessages[214].c_str()) +
             TimeOf(start + d.m_nNightEndPos / kSampleRate, "%H:%M") + dur(night);
    case HrvPeriod::Segment: return PeriodTitle(period);
    case HrvPeriod::Interval: {
      const std::size_t sel = static_cast<std::size_t>(std::clamp(d.m_nIntervalSel, 0, 2));
      // The interval bounds are in seconds; multiplying by the sample rate gives the frames that
      // the duration text expects.
      return PeriodTitle(period) +
             dur((d.m_timeIntervalEnd[sel] - d.m_timeIntervalBeg[sel]) * kSampleRate);
    }
    default: return g_arrMessages[215];
  }
}

// Data and the scatter image reflect the engine's current period, so another period has to be
// loaded before drawing and the user's own restored afterwards. Both switches go through the full
// SetPeriod, so each such picture costs two loads.
Picture CViewGraphH::DrawForReport(int period) {
  const int saved = Period();
  const bool other = period != saved;
  if (other) SetPeriod(period, false);
  Picture p = HrvGraphsReportPicture(Data(), m_bmpScatter, ReportTitle(period));
  if (other) SetPeriod(saved, false);
  return p;
}

std::vector<Picture> CViewGraphH::ReportGraphs() {
  std::vector<Picture> out;
  if (!Ready()) return out;
  out.push_back(DrawForReport(HrvPeriod::Record));
  // Day and night are split only when the night lies in the record; otherwise the whole-period
  // picture stands alone.
  if (m_pDoc->NightInRecord()) {
    out.push_back(DrawForReport(HrvPeriod::Day));
    out.push_back(DrawForReport(HrvPeriod::Night));
  }
  return out;
}

void CViewGraphH::AddToReport() {
  IReportInsert* report = FindReportInsert(this);
  if (!report || !Ready()) return;
  // A single segment also gets its two intervalograms ahead of the graphs; the other periods get
  // only the graphs.
  if (Period() == HrvPeriod::Segment) {
    RrSeries tach{};
    // Copies the whole engine array, so RrSeries must hold at least as many elements as m_tach.
    std::copy(std::begin(m_engine->m_tach), std::end(m_engine->m_tach), tach.begin());
    const HrvResults& results = EnsureHrv5Min(*m_pDoc);
    const int s = m_engine->m_nSegment;
    SampleIndex first = 0;
    // The segment index may be -1 and a segment may have no first beat, so both are checked before
    // the beat list is indexed. In those cases the pictures start at position 0.
    if (s >= 0 && s < kHrvMaxSegments && results.segFirst[s] >= 0 &&
        static_cast<std::size_t>(results.segFirst[s]) < m_pDoc->m_listQRS.size())
      first = m_pDoc->m_listQRS[static_cast<std::size_t>(results.segFirst[s])].nPos;
    const CQuorvelDoc* doc = m_pDoc;
    const auto text = [doc](SampleIndex p) { return doc->FormatPosDateTime(p); };
    for (int kind : {0, 1}) {
      report->InsertPicture(IntervalogramPicture(kind, tach, first, m_pDoc->m_listQRS, text), first);
      report->InsertText("\n");
    }
  }
  report->InsertPicture(DrawForReport(Period()), -1);
  report->InsertText("\n");
}

QImage CViewGraphH::RenderClient() {
  // A widget with no width or height still gets one pixel, because QPainter cannot open on an
  // empty image.
  QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawHrvGraphsScreen(dc, Data(), m_bmpScatter, width(), height());
  return image;
}

void CViewGraphH::paintEvent(QPaintEvent*) {
  const QImage image = RenderClient();
  QPainter p(this);
  p.drawImage(0, 0, image);
}

std::int64_t CViewGraphH::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t lParam) {
  switch (code) {
    case UWM_POSITION:
      // After opening, the new record may start in the segment already loaded; resetting the index
      // forces a reload that the equality test would otherwise skip.
      if (lParam == kPositionAfterOpen) m_engine->m_nSegment = -1;
      OnSetPosition();
      return 0;
    case UWM_BEATS_ADDED:
      // Only the emptied list is handled here. The index is reset too, so that the next position
      // message loads the segment again once there are beats.
      if (lParam == kBeatsEmptied) {
        ClearSegment();
        m_engine->m_nSegment = -1;
        MakeScatterBitmap();
        update();
      }
      return 0;
    case UWM_PATIENT_CHANGED:
      if (isVisible()) Recalc();
      return 0;
    default:
      return 0;
  }
}

void CViewGraphH::StepSegment(int direction) {
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  const SampleIndex p = HrvSegmentStep(m_pDoc->m_nCurPos, direction, m_pDoc->m_nSamples);
  // At the ends of the record the step may return the same position; the other views are then not
  // synchronised for nothing.
  if (p != m_pDoc->m_nCurPos) {
    m_pDoc->m_nCurPos = p;
    m_pDoc->SyncViews();
  }
}

void CViewGraphH::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: StepSegment(-1); break;
    case Qt::Key_Right:
    case Qt::Key_Up: StepSegment(1); break;
    default: CViewBase00::keyPressEvent(event); break;
  }
}

void CViewGraphH::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  const int z = event->angleDelta().y();
  if (z == 0) return;
  // Moves the position to the middle of its segment first, so that whole-segment steps land in the
  // middle of a neighbour: 2.9 segments becomes 2.5, and a step then leads to 1.5 or 3.5.
  m_pDoc->m_nCurPos = m_pDoc->m_nCurPos / kSegment * kSegment + kSegment / 2;
  OnMouseWheel(z);
}

void CViewGraphH::contextMenuEvent(QContextMenuEvent* event) {
  event->accept();
  if (!m_pDoc || !m_pDoc->HasRecord() || m_pDoc->m_listQRS.empty()) return;
  QMenu menu(this);
  const std::pair<const char*, int> items[] = {
      {"24 часа (весь период)", 33949}, {"День", 33950}, {"Ночь", 33951}, {"5 мин. интервал", 33952},
      {"Задание интервала", 33953},     {"Импорт графиков HRV", 33954},
      {nullptr, 0},                     {"Добавить графики в отчет", ID_HRV_TO_REPORT}};
  for (const auto& [text, id] : items) {
    if (!text) {
      menu.addSeparator();
      continue;
    }
    QAction* a = menu.addAction(QString::fromUtf8(text));
    a->setData(id);
    // The five period commands are consecutive, so subtracting 33948 gives the period: 33952
    // becomes 4, the single segment. Renumbering them means changing the check mark and the call
    // below together.
    if (id >= 33949 && id <= 33953) {
      a->setCheckable(true);
      a->setChecked(id - 33948 == Period());
    }
  }
  QAction* chosen = menu.exec(event->globalPos());
  // Closing the menu without a choice returns null.
  if (!chosen) return;
  const int id = chosen->data().toInt();
  if (id == ID_HRV_TO_REPORT)
    AddToReport();
  else
    SetPeriod(id - 33948, true);
}

void CViewGraphH::focusInEvent(QFocusEvent* event) {
  CViewBase00::focusInEvent(event);
  // Climbs to the nearest ancestor that is a pane frame and stops there, so outer frames hear
  // nothing from this view; without such a frame the loop just ends.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) {
      pane->OnPaneMessage(kChildNotify, 1, 0);
      break;
    }
}

void CViewGraphH::focusOutEvent(QFocusEvent* event) {
  CViewBase00::focusOutEvent(event);
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) {
      // Sends the same arguments as on gaining focus, so the message alone does not tell the pane
      // which of the two happened.
      pane->OnPaneMessage(kChildNotify, 1, 0);
      break;
    }
}
