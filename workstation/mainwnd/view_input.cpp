/*
 * Draws the live three-channel ECG as a sweep that runs across the window and starts again at the
 * left. Incoming pieces wait in the message sink until the 40 ms poll dispatches them into the
 * sweep, which turns them into columns for painting; a second timer refreshes the heart rate.
 * StartCheck must run before pieces are accepted, and StopCheck ends both timers and the sweep.
 */
#include "workstation/mainwnd/view_input.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <ctime>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_header.h"
#include "workstation/core/units.h"
#include "workstation/recorder/recorder_messages.h"

namespace {
const QColor kChannelColour[3] = {QColor(64, 64, 198), QColor(0, 200, 0), QColor(128, 64, 32)};
const QColor kCursorColour(182, 242, 255);
}  // namespace

CViewInput::CViewInput(CQuorvelDoc* doc, std::filesystem::path record, QWidget* parent)
    : CViewBaseMM(doc, parent), m_record(std::move(record)) {
  setObjectName("CViewInput");
  m_sink.SetHandler([this](const platform::WindowMessage& m) { return OnMessage(m); });
  m_poll.setInterval(40);
  m_rate.setInterval(1000);
  connect(&m_poll, &QTimer::timeout, this, &CViewInput::PollTick);
  connect(&m_rate, &QTimer::timeout, this, &CViewInput::RateTick);
}

// Leaves the document last, so that it keeps no pointer to a destroyed view.
CViewInput::~CViewInput() {
  StopCheck();
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

std::int64_t CViewInput::OnDocumentMessage(std::uint32_t code, std::int64_t, std::int64_t) {
  // The third switch stays 0 here and in StartCheck; the document controls only the first two.
  if (code == UWM_FILTERS_CHANGED && m_pDoc) m_sweep.SetFilters({m_pDoc->m_bIsoFilter, m_pDoc->m_bMioFilter, 0});
  return 0;
}

int CViewInput::ColumnPeriod() const {
  // 25 mm a second on the paper: a 12-mm cell is m_nCellW pixels.
  const int pxPerSecond = std::max(1, 25 * std::max(m_nCellW, 12) / 12);
  // The samples per column, scaled by 2500 to keep the fraction in an integer. A 48-pixel cell
  // gives 25 * 48 / 12 = 100 pixels a second, so the result is 25 * kSampleRate.
  return 2500 * kSampleRate / pxPerSecond;
}

int CViewInput::SweepWidth() const { return std::max(1, width() - TraceLeft()); }

void CViewInput::StartCheck() {
  OnInitialUpdate();
  MakeGridBitmap();
  // The cell size comes from the grid bitmap, so it must be drawn first; ColumnPeriod() below
  // depends on m_nCellW.
  m_nCellW = std::max(1, m_bmpGrid.width());
  m_nCellH = std::max(1, m_bmpGrid.height());
  // 10 mm per millivolt in a 12-mm cell: a cell 48 pixels high gives 40 pixels, and never fewer
  // than 10.
  m_nPxPerMv = std::max(10, m_nCellH * 10 / 12);
  std::array<int, 3> switches{0, 0, 0};
  if (m_pDoc) {
    switches = {m_pDoc->m_bIsoFilter, m_pDoc->m_bMioFilter, 0};
    // A check may start many times, but the view is added once and stays registered after
    // StopCheck.
    if (!m_bRegistered) m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  m_sweep.Start(m_record, static_cast<std::int64_t>(std::time(nullptr)), SweepWidth(), ColumnPeriod(), switches);
  m_nRate = 0;
  m_bStarted = true;
  m_poll.start();
  m_rate.start();
  update();
}

void CViewInput::StopCheck() {
  if (!m_bStarted) return;
  m_poll.stop();
  m_rate.stop();
  // Pieces still queued go into the sweep now, while m_bStarted is true; after it is cleared
  // OnMessage would drop them.
  m_sink.DispatchPosted();
  m_sweep.Stop();
  m_bStarted = false;
}

std::int64_t CViewInput::OnMessage(const platform::WindowMessage& m) {
  if (m.code != UWM_LIVE_ECG) return 0;
  // A zero wParam is the start signal and is handled before the generation test, which applies to
  // pieces only.
  if (m.wParam == 0) {
    StartCheck();
    return 0;
  }
  // A piece of an earlier run, or one after the end, is dropped.
  if (m.generation != m_nGeneration || !m_bStarted) return 0;
  // The pointer form of any_cast gives null for another payload type, so such a message is ignored
  // without an exception.
  if (const auto* piece = std::any_cast<std::vector<std::uint8_t>>(&m.payload))
    m_sweep.PutPiece(static_cast<std::size_t>(m.lParam), *piece);
  return 0;
}

void CViewInput::PollTick() {
  if (!m_bStarted) return;
  m_sink.DispatchPosted();
  // Repaints only when the sweep reports a change.
  if (m_sweep.Poll()) update();
}

void CViewInput::RateTick() {
  m_nRate = m_sweep.Rate();
  update();
}

void CViewInput::resizeEvent(QResizeEvent* event) {
  CViewBaseMM::resizeEvent(event);
  m_nWidth = width();
  m_nHeight = height();
  // Before the start no width is needed, since StartCheck passes the current one.
  if (m_bStarted) m_sweep.SetWidth(SweepWidth());
}

void CViewInput::paintEvent(QPaintEvent*) {
  QPainter p(this);
  {
    platform::gui::DrawContext dc(p);
    m_nWidth = width();
    m_nHeight = height();
    DrawBackground(dc, 0, 0);
  }
  const int left = TraceLeft();
  // Lead names and calibration pulses.
  QFont label = p.font();
  label.setPixelSize(12);
  p.setFont(label);
  for (int c = 0; c < 3; ++c) {
    const int y = ChannelCentre(c);
    p.setPen(QPen(kChannelColour[c], 2));
    const QString name = m_pDoc ? QString::fromStdString(m_pDoc->m_strLeadName[static_cast<std::size_t>(c)])
                                : QString("Ch%1").arg(c + 1);
    p.drawText(QRect(0, y - 20, m_nLabelW, 16), Qt::AlignCenter, name);
    // The pulse is one millivolt high, in the same scale as the traces.
    const int cal = m_nPxPerMv;
    const QPoint pulse[] = {{left - 30, y},       {left - 20, y},       {left - 20, y - cal},
                            {left - 10, y - cal}, {left - 10, y},       {left - 2, y}};
    p.drawPolyline(pulse, 6);
  }
  // The traces: two points per column (its minimum and maximum); after a
  // wrap the part ahead of the cursor is the older sweep.
  const auto& cols = m_sweep.Columns();
  const int n = static_cast<int>(cols.size());
  const int cur = m_sweep.Current();
  for (int c = 0; c < 3; ++c) {
    p.setPen(QPen(kChannelColour[c], 2));
    const int centre = ChannelCentre(c);
    // A value of kAdcPerMv lies m_nPxPerMv pixels above the centre. Multiplying before dividing
    // keeps small values from being rounded to zero.
    const auto y = [&](int v) { return centre - v * m_nPxPerMv / kAdcPerMv; };
    const auto drawRange = [&](int from, int to) {
      QPolygon line;
      for (int x = from; x < to; ++x) {
        const LiveSweep::Column& col = cols[static_cast<std::size_t>(x)];
        // An unset column adds no points, so the line joins its set neighbours directly.
        if (!col.set) continue;
        line << QPoint(left + x, y(col.lo[static_cast<std::size_t>(c)]))
             << QPoint(left + x, y(col.hi[static_cast<std::size_t>(c)]));
      }
      if (line.size() > 1) p.drawPolyline(line);
    };
    // Two separate polylines leave a gap at column cur, so the newest samples are not joined to
    // the old sweep. With cur at the last column the first range is empty.
    if (m_sweep.Wrapped()) drawRange(std::min(cur + 1, n), n);
    drawRange(0, cur);
  }
  // The sweep cursor 8 columns ahead, and the separator at the left margin.
  if (m_bStarted) {
    p.setPen(QPen(kCursorColour, 1));
    // Wraps at the right edge: with 500 columns and cur 495 the cursor stands at column 3. The
    // max() avoids a division by zero when there are no columns.
    const int x = left + (cur + 8) % std::max(n, 1);
    p.drawLine(x, 0, x, height());
  }
  p.setPen(QPen(QColor(127, 127, 127), 1));
  p.drawLine(left - 1, 0, left - 1, height());
  // The heart rate.
  QFont bold("Arial");
  bold.setPixelSize(24);
  bold.setBold(true);
  p.setFont(bold);
  QColor colour(127, 127, 127);
  int upper = 0, lower = 0;
  if (m_pDoc) {
    // The clamp keeps an age group outside the table from indexing past its rows.
    const HrNormRow& row = m_pDoc->m_hrNormAge[static_cast<std::size_t>(std::clamp(m_pDoc->m_nAgeGroup, 0, kHrNormRows - 1))];
    upper = row.nTachyOn;
    lower = row.nBradyOn;
  }
  // Red also marks an unknown rate, 0. With limits 100 and 60, a rate of 120 is red, 50 blue and
  // 80 grey. Without a document both limits are 0 and any positive rate stays grey.
  if (m_nRate == 0 || (upper > 0 && m_nRate > upper))
    colour = QColor(200, 0, 0);
  else if (m_nRate < lower)
    colour = QColor(0, 0, 255);
  p.setPen(colour);
  const QString text = m_nRate == 0 ? QString::fromUtf8("ЧСС: ???") : QString::fromUtf8("ЧСС: %1/мин").arg(m_nRate);
  p.drawText(QRect(0, 4, width() - 12, 32), Qt::AlignRight | Qt::AlignTop, text);
}
