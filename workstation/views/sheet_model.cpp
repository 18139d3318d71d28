/*
 * Turns the pane's metrics, the scales and a record position into a page of rows, and pixels back
 * into frames. CalcLayout derives row length, row height and row count, which the outline, the hit
 * test and the paging depend on, so the layout must be redone after a change of metrics or scale;
 * OnPosition does this itself. BuildRow fills one shared point buffer for the row at m_nRowStart,
 * overwriting the row before. Clicks, keys and bar commands go the other way: they change the
 * document's current position, and OnPosition places the window and, when needed, the sheet around
 * it.
 */
#include "workstation/views/sheet_model.h"

#include <algorithm>

#include "platform/arith.h"
#include "workstation/analysis/display_filters.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/lead_names.h"

CSheetModel::CSheetModel(ViewBaseMetrics& metrics) : m_metrics(metrics) {
  // Both points of a column share one x: points 6 and 7 lie at x 3. BuildRow writes only y, so
  // these x values must stay as set here.
  for (auto& channel : m_pts)
    for (int k = 0; k < kMaxPoints; ++k) channel[static_cast<std::size_t>(k)] = {k / 2, 0};
}

// The sum is a count only while each flag is 0 or 1; a larger value would make CalcLayout's rows
// too high.
int CSheetModel::ShownChannels() const { return m_bShowChan[0] + m_bShowChan[1] + m_bShowChan[2]; }

// Leaves storing the row length to the caller. With the default scales, cells of 100, a width of
// 1700, a height of 2501 and a label no higher than 80, a row holds 1700 * 800 / 100 = 13600
// frames, one channel gives a row height of 60 + 20 = 80, and (2501 - 50) / 80 gives 30 rows.
SampleIndex CSheetModel::CalcLayout() {
  const ViewBaseMetrics& m = m_metrics;
  // Both indices are clamped before they select table entries, here and in Spc().
  m_nSpeed = std::clamp(m_nSpeed, 0, 2);
  m_nAmpl = std::clamp(m_nAmpl, 0, 2);
  const SampleIndex rowSamples = m.m_nCellW > 0 && m.m_nDrawW > 0 ? SampleIndex(m.m_nDrawW) * Spc() / m.m_nCellW : 0;
  // Nonzero only when the record is shorter than one row, which the renderer takes as the sign to
  // stop after that row. 4000 frames at 800 per 100-pixel cell give 500 columns.
  m_nColumns = 0;
  const SampleIndex samples = HasRecord() ? Doc()->m_nSamples : 0;
  if (samples < rowSamples) m_nColumns = static_cast<int>(samples * m.m_nCellW / Spc());
  m_nPxPerMvSheet = m.m_nCellH / SheetScale::kMvDivisor[m_nAmpl];
  const int p = m_nPxPerMvSheet;
  m_nRowH = ShownChannels() * (m_nChanSpacing * p / 2) + m_nRowGap * p / 2;
  if (m_nRowH < m.m_nLabelH) m_nRowH = m.m_nLabelH;
  m_nRows = m_nRowH > 0 ? std::max(0, (m.m_nDrawH - m.m_nCellH * 5 / 10) / m_nRowH) : 0;
  return rowSamples;
}

void CSheetModel::Relayout() {
  m_nRowSamples = CalcLayout();
  // The start stays and the end follows the new row count, so a change of scale or pane size keeps
  // the first row in place.
  m_nSheetEnd = m_nSheetStart + m_nRows * m_nRowSamples;
}

bool CSheetModel::Degenerate() const {
  return !HasRecord() || m_metrics.m_nDrawW <= 0 || m_metrics.m_nCellW <= 0 || m_nRowSamples <= 0 || m_nRows <= 0 ||
         m_nRowH <= 0;
}

// A channel's band is half of spacing times pixels per millivolt, so a quarter of that product
// puts the zero line in the middle of the first band: 50 + 6 * 20 / 4 = 80 for a cell of 100.
int CSheetModel::FirstLineY() const { return m_metrics.m_nCellH * 5 / 10 + m_nChanSpacing * m_nPxPerMvSheet / 4; }

// Points past the returned count still hold an older row, so a caller must not draw beyond it. The
// mark lists are emptied before the first return, so a row that cannot be built leaves no old
// marks behind.
int CSheetModel::BuildRow() {
  m_listEventCols.clear();
  m_listEpisodeCols.clear();
  if (!HasRecord() || m_metrics.m_nCellW <= 0 || m_nRowSamples <= 0) return 0;
  CQuorvelDoc& doc = *Doc();
  std::array<CFilterIsoMio, 3> filters;
  for (CFilterIsoMio& f : filters) {
    f.Setup(doc.m_bIsoFilter, doc.m_bMioFilter, 0);
    f.Reset();
  }
  const std::span<const std::int16_t> all = doc.Samples();
  // Up to kSettleFrames frames before the row go through the filters and their output is dropped,
  // so the row does not begin with the filters' start-up from the reset state.
  const SampleIndex settleFrom = std::max<SampleIndex>(0, m_nRowStart - kSettleFrames);
  const bool settle = doc.m_bIsoFilter || doc.m_bMioFilter;
  for (SampleIndex i = settleFrom; settle && i < m_nRowStart && i < doc.m_nSamples; ++i)
    for (int c = 0; c < 3; ++c) filters[static_cast<std::size_t>(c)].Process(all[static_cast<std::size_t>(i * 3 + c)]);
  SampleIndex width = m_nRowSamples;
  // The call may move m_nRowStart back near the record end, so the code below reads it again
  // instead of using an earlier copy.
  const std::int16_t* frame = doc.GetSampleWindow(m_nRowStart, width);
  if (!frame) return 0;
  const int s = std::max(1, SheetScale::kColumnStep[m_nSpeed] / m_metrics.m_nCellW);
  // The scale is kept tenfold to save a fraction that m_nPxPerMvSheet loses: a cell of 25 with
  // divisor 2 gives 125 / 10 = 12.5 pixels per millivolt instead of 12.
  const std::int64_t k = SampleIndex(m_metrics.m_nCellH) * 10 / SheetScale::kMvDivisor[m_nAmpl];
  const std::int64_t div = std::max<std::int64_t>(1, 10LL * doc.m_nAdcPerMv);
  // The seeds lie outside the 16-bit sample range, so the first value of a column replaces both.
  std::array<int, 3> lo{80000, 80000, 80000}, hi{-80000, -80000, -80000};
  int acc = 0, written = 0;
  const SampleIndex available = doc.m_nSamples - m_nRowStart;
  // With both filters off the filter only delays by its lag: the frames are
  // read that many earlier (zeros before the record start), which is the
  // same output without the ring.
  const bool plain = !doc.m_bIsoFilter && !doc.m_bMioFilter;
  const std::int16_t* lagged = frame - SampleIndex(CFilterIsoMio::kLag) * 3;
  const SampleIndex laggedFirst = std::max<SampleIndex>(0, SampleIndex(CFilterIsoMio::kLag) - m_nRowStart);
  for (SampleIndex i = 0; i < m_nRowSamples && i < available && written < kMaxColumns; ++i) {
    for (int c = 0; c < 3; ++c) {
      const int v = plain ? (i >= laggedFirst ? lagged[i * 3 + c] : 0)
                          : filters[static_cast<std::size_t>(c)].Process(frame[i * 3 + c]);
      lo[static_cast<std::size_t>(c)] = std::min(lo[static_cast<std::size_t>(c)], v);
      hi[static_cast<std::size_t>(c)] = std::max(hi[static_cast<std::size_t>(c)], v);
    }
    // The remainder carries over, so column widths stay even when the ratio is not whole. At a
    // cell of 100 and the middle speed s is 20000: the first column closes on frame 9 and each
    // later one after 8 more, so 13600 frames give 1699 columns.
    acc += 2500;
    if (acc > s) {
      acc -= s;
      for (std::size_t c = 0; c < 3; ++c) {
        // Screen y grows downward, hence the minus sign: the even point holds the minimum and is
        // the lower one on screen.
        m_pts[c][static_cast<std::size_t>(2 * written)].y = static_cast<int>(-(lo[c] * k / div));
        m_pts[c][static_cast<std::size_t>(2 * written + 1)].y = static_cast<int>(-(hi[c] * k / div));
        lo[c] = 80000;
        hi[c] = -80000;
      }
      ++written;
    }
  }
  // Marks of the row, as column ranges.
  const SampleIndex r0 = m_nRowStart, r1 = r0 + m_nRowSamples;
  const int drawW = m_metrics.m_nDrawW;
  // Held until the function returns, since the loop walks the document's own mark list.
  platform::CriticalSectionLock lock(doc.Locks().g_csMarkList);
  const CMarkType* types = doc.m_markTypes.data();
  const int nav = doc.m_nNavMarkType;
  for (const MarkRecord& mark : doc.m_listMarks) {
    if (!IsValidMarkType(mark.nType)) continue;
    const SampleIndex b = mark.nStart, e = mark.End();
    if (!((r0 < b && b < r1) || (r0 < e && e < r1) || (b < r0 && e > r1))) continue;
    // Columns are relative to the row and cut to its width: a mark 6800 frames into a row of
    // 13600, drawn 1700 wide, starts at column 850.
    const int x1 = std::max(0, platform::MulDiv(static_cast<int>(b - r0), drawW, static_cast<int>(m_nRowSamples)));
    const int x2 = std::min(drawW, platform::MulDiv(static_cast<int>(e - r0), drawW, static_cast<int>(m_nRowSamples)));
    const CMarkType& t = types[mark.nType];
    // Marks of types counted by number go to the event list whatever the navigation type is.
    // Others are listed only when they are of the navigation type or its child, or are quality
    // marks while the navigation type is itself counted by number.
    if (t.bByCount) {
      m_listEventCols.emplace_back(x1, x2);
    } else if (IsValidMarkType(nav) &&
               (mark.nType == nav || t.nParent == nav || (types[nav].bByCount && mark.nType == MarkType::Quality))) {
      m_listEpisodeCols.emplace_back(x1, x2);
    }
  }
  return written;
}

std::int64_t CSheetModel::RowTime(SampleIndex rowStart) const {
  const CQuorvelDoc& doc = *Doc();
  // Integer division drops the part of a second, and the lower bound of 1 keeps a zero sample rate
  // from dividing.
  return doc.m_timeStart + rowStart / std::max(1, doc.m_nSampleRate);
}

std::string CSheetModel::Caption(bool report) const {
  const CQuorvelDoc& doc = *Doc();
  // One channel puts the word in the singular.
  std::string leads = std::string(report ? "ЭКГ Лист    " : "") + (ShownChannels() == 1 ? "Отведение: " : "Отведения: ");
  bool first = true;
  for (std::size_t c = 0; c < 3; ++c) {
    if (!m_bShowChan[c]) continue;
    if (!first) leads += ",  ";
    first = false;
    leads += doc.m_strLeadName[c];
  }
  // Both scale texts come from the same indices as the layout, so the default of 1 and 1 reads 2
  // мм/мВ and 5 мм/сек.
  std::string text = "   " + leads + "       " + std::to_string(SheetScale::kAmplMmPerMv[m_nAmpl]) + " мм/мВ   " +
                     SheetScale::kSpeedText[m_nSpeed] + " мм/сек";
  if (doc.m_bIsoFilter) text += "    F-Изо";
  if (doc.m_bMioFilter) text += "    F-Мио";
  return text;
}

SheetHighlight CSheetModel::Highlight() const {
  SheetHighlight h;
  if (Degenerate()) return h;
  const ViewBaseMetrics& m = m_metrics;
  const int p = m_nPxPerMvSheet;
  // The width uses the same frames-per-cell scale as the traces: a window of 800 frames at the
  // middle speed is exactly one cell wide.
  const int w = static_cast<int>((m_nWinEnd - m_nWinStart) * m.m_nCellW / Spc());
  const int hh = m_nRowH - m_nRowGap * p / 2;
  const SampleIndex ra = (m_nWinStart - m_nSheetStart) / m_nRowSamples;
  const SampleIndex rb = (m_nWinEnd - m_nSheetStart) / m_nRowSamples;
  if (ra < 0 || ra >= m_nRows) return h;
  const int xa = static_cast<int>((m_nWinStart - ra * m_nRowSamples - m_nSheetStart) * m.m_nCellW / Spc());
  h.shown = true;
  h.x = m.m_nLabelW + xa;
  h.y = m.m_nCellH * 5 / 10 + static_cast<int>(ra) * m_nRowH;
  h.w = w;
  h.h = hh;
  // The first part keeps its full width and the overhang is repeated on the next row, if the sheet
  // has one. A start at 1650 with width 100 on a 1700 row leaves 50 pixels for the second part.
  if (rb != ra && rb < m_nRows && xa + w > m.m_nDrawW) {
    h.continued = true;
    h.x2 = m.m_nLabelW;
    h.y2 = h.y + m_nRowH;
    h.w2 = xa + w - m.m_nDrawW;
  }
  return h;
}

bool CSheetModel::OnPosition(SampleIndex pos, std::int64_t lParam) {
  if (!HasRecord()) return false;
  CQuorvelDoc& doc = *Doc();
  // Must come first, because the sheet's bounds and length used below depend on the current
  // metrics and scales.
  Relayout();
  m_nWinStart = std::max<SampleIndex>(0, pos - doc.m_nWindow / 2);
  m_nWinEnd = m_nWinStart + doc.m_nWindow;
  bool repaint = lParam == kPositionAfterOpen;
  const SampleIndex sheet = m_nRows * m_nRowSamples;
  // A window that leaves the sheet puts its start in the middle of a new sheet. During a drag this
  // is skipped, so the rows do not jump under the pointer.
  if (!m_bDragging && (m_nWinEnd > m_nSheetEnd || m_nWinStart < m_nSheetStart)) {
    m_nSheetStart = std::max<SampleIndex>(0, m_nWinStart - sheet / 2);
    m_nSheetEnd = m_nSheetStart + sheet;
    repaint = true;
  }
  // Pulls the sheet back from the record end. With 1000000 frames and a sheet of 136000, a start
  // of 881600 becomes 864000. A record shorter than the sheet starts at 0 and asks for a repaint
  // on every call.
  if (m_nSheetStart + sheet > doc.m_nSamples) {
    m_nSheetStart = std::max<SampleIndex>(0, doc.m_nSamples - sheet);
    m_nSheetEnd = m_nSheetStart + sheet;
    repaint = true;
  }
  return repaint;
}

std::optional<SampleIndex> CSheetModel::SampleAtPoint(int x, int y) const {
  if (Degenerate()) return std::nullopt;
  const ViewBaseMetrics& m = m_metrics;
  const int top = m.m_nCellH * 5 / 10;
  // Points above or below the rows count as the first or last row, and points left of the traces
  // as column 0. The right side has no such limit, so the result can pass the row or the record,
  // and callers clamp it.
  const int row = std::clamp((y - top) / m_nRowH, 0, m_nRows - 1);
  const SampleIndex col = std::max<SampleIndex>(0, m_nRowSamples * (x - m.m_nLabelW) / m.m_nDrawW);
  return row * m_nRowSamples + m_nSheetStart + col;
}

bool CSheetModel::SetPosFromPoint(int x, int y, bool bForce) {
  const std::optional<SampleIndex> at = SampleAtPoint(x, y);
  if (!at) return false;
  const int top = m_metrics.m_nCellH * 5 / 10;
  // Dividing by the row height is possible here only because SampleAtPoint has already refused a
  // degenerate layout.
  if (!bForce && x == m_ptLastX && (m_ptLastY - top) / m_nRowH == (y - top) / m_nRowH) return false;
  CQuorvelDoc& doc = *Doc();
  doc.m_nCurPos = *at;
  // The upper limit is applied before the lower one: with 300 frames and a window of 800 it gives
  // -100, which the next line raises to 0.
  if (doc.m_nCurPos + doc.m_nWindow / 2 > doc.m_nSamples) doc.m_nCurPos = doc.m_nSamples - doc.m_nWindow / 2;
  doc.m_nCurPos = std::max<SampleIndex>(0, doc.m_nCurPos);
  doc.SyncViews();
  m_ptLastX = x;
  m_ptLastY = y;
  return true;
}

bool CSheetModel::MoveToSheetStart() {
  const std::optional<SampleIndex> at = SampleAtPoint(m_ptLastX, m_ptLastY);
  if (!at) return false;
  CQuorvelDoc& doc = *Doc();
  doc.m_nCurPos = *at;
  if (doc.m_nCurPos + doc.m_nWindow / 2 > doc.m_nSamples) doc.m_nCurPos = doc.m_nSamples - doc.m_nWindow / 2;
  doc.m_nCurPos = std::max<SampleIndex>(0, doc.m_nCurPos);
  // Set before SyncViews, so that a position message finds the window starting exactly at the
  // sheet start and OnPosition has no cause to recentre the sheet.
  m_nSheetStart = std::max<SampleIndex>(0, doc.m_nCurPos - doc.m_nWindow / 2);
  m_nSheetEnd = m_nSheetStart + m_nRows * m_nRowSamples;
  doc.SyncViews();
  return true;
}

void CSheetModel::Broadcast(bool includeSelf) {
  CQuorvelDoc& doc = *Doc();
  // Walks a copy of the view list, so a handler that adds or removes a view does not disturb the
  // loop.
  for (IDocumentView* v : std::vector<IDocumentView*>(doc.Views()))
    if (includeSelf || v != m_self) v->OnDocumentMessage(UWM_POSITION, doc.m_nCurPos, m_nRowSamples);
}

void CSheetModel::OnBarCommand(int id) {
  if (!HasRecord()) return;
  CQuorvelDoc& doc = *Doc();
  switch (id) {
    case SheetCommand::SpeedUp: m_nSpeed = std::min(2, m_nSpeed + 1); break;
    case SheetCommand::SpeedDown: m_nSpeed = std::max(0, m_nSpeed - 1); break;
    case SheetCommand::AmplDown: m_nAmpl = std::max(0, m_nAmpl - 1); break;
    case SheetCommand::AmplUp: m_nAmpl = std::min(2, m_nAmpl + 1); break;
    case SheetCommand::PrevSheet:
      // Pages by the sheet's own length. The owning view is left out of the broadcast because the
      // OnPosition call at the end updates this model directly.
      doc.m_nCurPos = std::max<SampleIndex>(0, doc.m_nCurPos - (m_nSheetEnd - m_nSheetStart));
      Broadcast(false);
      break;
    case SheetCommand::NextSheet:
      doc.m_nCurPos += m_nSheetEnd - m_nSheetStart;
      if (doc.m_nCurPos + doc.m_nWindow / 2 > doc.m_nSamples) doc.m_nCurPos = doc.m_nSamples - doc.m_nWindow / 2;
      doc.m_nCurPos = std::max<SampleIndex>(0, doc.m_nCurPos);
      Broadcast(false);
      break;
    case SheetCommand::GapUp: m_nRowGap = std::min(8, m_nRowGap + 1); break;
    case SheetCommand::GapDown: m_nRowGap = std::max(1, m_nRowGap - 1); break;
    default: break;
  }
  // Runs for scale and gap changes too, since it is what recomputes the layout with the new
  // values.
  OnPosition(doc.m_nCurPos, m_nRowSamples);
}

// Uses the same end values as OnBarCommand, so a change of limits there must be repeated here.
bool CSheetModel::CommandEnabled(int id) const {
  if (!HasRecord()) return false;
  switch (id) {
    case SheetCommand::SpeedUp: return m_nSpeed != 2;
    case SheetCommand::SpeedDown: return m_nSpeed != 0;
    case SheetCommand::AmplUp: return m_nAmpl != 2;
    case SheetCommand::AmplDown: return m_nAmpl != 0;
    case SheetCommand::PrevSheet: return m_nSheetStart != 0;
    case SheetCommand::NextSheet: return m_nSheetEnd < Doc()->m_nSamples;
    case SheetCommand::GapUp: return m_nRowGap != 8;
    case SheetCommand::GapDown: return m_nRowGap != 1;
    default: return false;
  }
}

void CSheetModel::OnKey(SheetKey key) {
  if (!HasRecord()) return;
  CQuorvelDoc& doc = *Doc();
  // Up and Down move by a whole row, which keeps the window in the same column. SyncViews runs
  // even for a key without a step.
  switch (key) {
    case CSheetModel::SheetKey::PageUp: doc.m_nCurPos -= doc.m_nWindow / 2; break;
    case CSheetModel::SheetKey::PageDown: doc.m_nCurPos += doc.m_nWindow / 2; break;
    case CSheetModel::SheetKey::Left: doc.m_nCurPos -= 40; break;
    case CSheetModel::SheetKey::Right: doc.m_nCurPos += 40; break;
    case CSheetModel::SheetKey::Up: doc.m_nCurPos -= m_nRowSamples; break;
    case CSheetModel::SheetKey::Down: doc.m_nCurPos += m_nRowSamples; break;
    default: break;
  }
  doc.SyncViews();
}

double SheetHeightCm(int choice, int enteredHeight) {
  switch (choice) {
    case 1: return 12;
    case 2: return 8;
    // The entered height is passed on as it is; kSheetHeightMinCm and kSheetHeightMaxCm are not
    // applied here.
    case 3: return enteredHeight;
    default: return 25.5;
  }
}
