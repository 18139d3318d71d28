/*
 * Shows QRS templates and the beats belonging to one of them as two linked grids of small traces.
 * The common base handles layout, scrolling, keys, dragging and frames, while the derived views
 * draw a cell and act on a click. They find each other through the document's view list: the list
 * sends the chosen cell, the complexes view sends back how many beats are selected. The shared
 * selection in the document is a cell number of the list, which the order table turns into a
 * template slot. Templates and beats are drawn under the results lock, because a recalculation can
 * write them meanwhile.
 */
#include "workstation/views/view_shab.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cstdio>

#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/views/pane_frame_interface.h"
#include "workstation/views/view_messages.h"

using namespace platform::gui;

namespace {

constexpr char kProfileSection[] = "mX_mY";
constexpr COLORREF kCurrentFrame = RGB(0, 0, 255);
constexpr COLORREF kSelectedFrame = RGB(255, 0, 0);
constexpr COLORREF kGreyLead = RGB(192, 192, 192);
constexpr COLORREF kOtherClassTrace = RGB(127, 0, 127);
// Stands in for the position of a cell without a beat, and is also the lowest position that gets a
// highlight, so that subtracting the lead of 96 cannot go below zero.
constexpr SampleIndex kNoMemberPos = 400;
constexpr SampleIndex kHighlightLead = 96;
constexpr SampleIndex kHighlightLength = 256;
constexpr int kScrollTimerMs = 250;

// Codes of UWM_SHAB_SELECT.
constexpr int kShabReset = 10;
constexpr int kShabProgress = 12;
constexpr int kShabForward = 20;
constexpr int kShabSelectShow = 21;
// The complexes view alone gives this code and kShabShowAll a meaning of their own; the list
// treats both as a plain selection.
constexpr int kShabRecount = 22;
constexpr int kShabShowAll = 223;
constexpr int kShabRelayout = 777;

// Returns the first registered view of the wanted type, or nullptr when there is no document or no
// such view, so callers have to test the result.
template <class View>
View* FindView(CQuorvelDoc* doc) {
  if (!doc) return nullptr;
  for (IDocumentView* v : doc->Views())
    if (auto* view = dynamic_cast<View*>(v)) return view;
  return nullptr;
}

COLORREF CaptionColour(std::uint32_t c) { return static_cast<COLORREF>(c); }

}  // namespace

CViewShabList* FindShabList(CQuorvelDoc& doc) { return FindView<CViewShabList>(&doc); }
CViewShabShow* FindShabShow(CQuorvelDoc& doc) { return FindView<CViewShabShow>(&doc); }

// ---- base --------------------------------------------------------------------------

CViewShabBase::CViewShabBase(CQuorvelDoc* doc, QWidget* parent, bool captions, const char* speedKey,
                             const char* amplKey)
    : CViewBaseMM(doc, parent), m_speedKey(speedKey), m_amplKey(amplKey) {
  setFocusPolicy(Qt::StrongFocus);
  m_grid.m_bCaptions = captions;
  const platform::Profile* profile = doc ? doc->ProfileStore() : nullptr;
  // Without a document or profile store the defaults are speed 2 and amplitude 0. Stored numbers
  // go through the same limits before the cell size is worked out from them.
  const int speed = profile ? profile->GetInt(kProfileSection, speedKey, 2) : 2;
  const int ampl = profile ? profile->GetInt(kProfileSection, amplKey, 0) : 0;
  m_grid.m_nSpeed = ClampShabMode(speed, m_grid.MinSpeed(), 3);
  m_grid.m_nAmpl = ClampShabMode(ampl, 0, 2);
  m_grid.UpdateCellSize();
}

CViewShabBase::~CViewShabBase() {
  if (m_bRegistered && m_pDoc) m_pDoc->RemoveView(this);
}

void CViewShabBase::OnInitialUpdate() {
  CViewBaseMM::OnInitialUpdate();
  m_nLabelW = 0;
  if (m_pDoc && !m_bRegistered) {
    const auto& views = m_pDoc->Views();
    // The view may already be in the document's list; it is then not added twice. The flag is set
    // in both cases, so the destructor takes it out either way.
    if (std::find(views.begin(), views.end(), this) == views.end()) m_pDoc->AddView(this);
    m_bRegistered = true;
  }
  m_grid.m_nCurCell = 0;
  Relayout();
}

void CViewShabBase::OnSize(int cx, int cy) {
  CViewBaseMM::OnSize(cx, cy);
  Relayout();
}

// Fits the grid to the client area and then the scroll range to the grid. The flag stops a second
// pass from starting inside the first when the new scroll sizes lead back here through OnSize.
void CViewShabBase::Relayout() {
  if (m_bInLayout) return;
  m_bInLayout = true;
  m_grid.m_nCellW = std::max(1, m_nCellW);
  m_grid.m_nCellH = std::max(1, m_nCellH);
  const int total = m_grid.Relayout(ClientWidth(), height());
  SetScrollSizes(total);
  // Positions count rows: a line is a row, a page the rows shown.
  SetScrollSteps(m_grid.m_nRowUnit, m_grid.m_nRows * m_grid.m_nRowUnit);
  // Laid out a second time with the width read again, because a scroll bar that appeared or went
  // away with the new sizes changes the room for columns.
  m_grid.Relayout(ClientWidth(), height());
  m_grid.SetScroll(m_nScrollY);
  m_bInLayout = false;
  EnsureCellVisible(m_grid.m_nCurCell);
  update();
}

// Does nothing when the grid asks for no scrolling. Otherwise the position passes through the
// grid, then through the view's scrolling, and the value the view ended up with is copied back, so
// that drawing and hit tests use the same offset.
void CViewShabBase::EnsureCellVisible(int cell) {
  if (const std::optional<int> pos = m_grid.ScrollFor(cell)) {
    m_grid.SetScroll(*pos);
    ScrollTo(m_grid.Scroll());
    m_grid.SetScroll(m_nScrollY);
    update();
  }
}

void CViewShabBase::OnScrolled() {
  m_grid.SetScroll(m_nScrollY);
  update();
}

bool CViewShabBase::OnMouseWheel(int zDelta) {
  // One row per wheel event, whatever the size of the delta.
  ScrollTo(m_nScrollY + (zDelta > 0 ? -m_grid.m_nRowUnit : m_grid.m_nRowUnit));
  return false;
}

// Both grids ignore cell clicks while this is true: during a calculation of the main frame, or
// while the list holds a progress count other than 0.
bool CViewShabBase::Busy() const {
  if (m_pDoc && m_pDoc->Frame() && m_pDoc->Frame()->CalculationRunning()) return true;
  const CViewShabList* list = ListView();
  return list && list->Progress() != 0;
}

CViewShabList* CViewShabBase::ListView() const { return FindView<CViewShabList>(m_pDoc); }
CViewShabShow* CViewShabBase::ShowView() const { return FindView<CViewShabShow>(m_pDoc); }

// Climbs the parent chain to the nearest pane frame, since other widgets may lie between; without
// a pane the answer is 0.
std::int64_t CViewShabBase::ToPane(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) return pane->OnPaneMessage(code, wParam, lParam);
  return 0;
}

void CViewShabBase::SetStatus(const std::string& text) {
  // Kept even when no pane is found to show it.
  m_strStatus = text;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) {
      pane->SetBarText(text.c_str());
      return;
    }
}

void CViewShabBase::UpdateBar() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* pane = dynamic_cast<IPaneFrame*>(w)) {
      for (int id : {ShabCommand::SpeedUp, ShabCommand::SpeedDown, ShabCommand::AmplDown, ShabCommand::AmplUp})
        pane->EnableBarButton(id, m_grid.BarEnabled(id));
      return;
    }
}

std::int64_t CViewShabBase::OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t) {
  switch (code) {
    case UWM_BAR_COMMAND:
      if (m_grid.BarCommand(static_cast<int>(wParam))) {
        // The scale is the user's choice: it is kept for the next start.
        if (platform::Profile* profile = m_pDoc ? m_pDoc->ProfileStore() : nullptr) {
          bool stored = profile->WriteInt(kProfileSection, m_speedKey, m_grid.m_nSpeed);
          // The call stands to the left of &&, so the amplitude is written even when writing the
          // speed failed.
          stored = profile->WriteInt(kProfileSection, m_amplKey, m_grid.m_nAmpl) && stored;
          static_cast<void>(stored);  // in use for this run all the same
        }
        Relayout();
      }
      // Also done when the command changed nothing, so the buttons match the grid's limits in any
      // case.
      UpdateBar();
      return 0;
    case UWM_BAR_UPDATE:
      UpdateBar();
      return 0;
    case UWM_FILTERS_CHANGED:
      update();
      return 0;
    default:
      return 0;
  }
}

// Turns keys into clicks on the target cell, so keyboard and mouse share the rules in OnCellMouse.
// Returns true when the key was used up; other keys go on to the base class.
bool CViewShabBase::OnGridKey(int key) {
  std::optional<ShabKey> move;
  switch (key) {
    case Qt::Key_PageUp: move = ShabKey::PageUp; break;
    case Qt::Key_PageDown: move = ShabKey::PageDown; break;
    case Qt::Key_Left: move = ShabKey::Left; break;
    case Qt::Key_Right: move = ShabKey::Right; break;
    case Qt::Key_Up: move = ShabKey::Up; break;
    case Qt::Key_Down: move = ShabKey::Down; break;
    case Qt::Key_Insert: {
      // A Ctrl-click on the current cell, then one to the right.
      const int cell = m_grid.m_nCurCell;
      // Has to be set before the click, because OnCellMouse reads it as the state to give the
      // cell: a selected cell gets false and is cleared.
      m_grid.m_bSelectOn = !m_grid.IsSelected(cell);
      const ShabCellPlace at = m_grid.CellOrigin(cell);
      OnCellMouse(kShabMouseControl, at.x, at.y);
      move = ShabKey::Right;
      break;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
      // The focus goes to whichever of the two grids this one is not. The key counts as used even
      // if the other view does not exist.
      QWidget* other = dynamic_cast<CViewShabList*>(this) ? static_cast<QWidget*>(ShowView())
                                                           : static_cast<QWidget*>(ListView());
      if (other) other->setFocus(Qt::TabFocusReason);
      return true;
    }
    default: return false;
  }
  const int target = m_grid.KeyTarget(*move);
  if (target != m_grid.m_nCurCell) {
    // Scrolling comes before the origin is taken: OnCellMouse turns the point back into a cell,
    // and an origin from before the scroll would hit a different one.
    EnsureCellVisible(target);
    const ShabCellPlace at = m_grid.CellOrigin(target);
    OnCellMouse(0, at.x, at.y);
  }
  return true;
}

void CViewShabBase::keyPressEvent(QKeyEvent* event) {
  if (!OnGridKey(event->key())) CViewBaseMM::keyPressEvent(event);
}

void CViewShabBase::focusInEvent(QFocusEvent* event) {
  CViewBaseMM::focusInEvent(event);
  // The last argument tells the pane whether this view gained the focus (1) or lost it (0).
  ToPane(UWM_CHILD_NOTIFY, 1, 1);
}

void CViewShabBase::focusOutEvent(QFocusEvent* event) {
  CViewBaseMM::focusOutEvent(event);
  ToPane(UWM_CHILD_NOTIFY, 1, 0);
}

void CViewShabBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || m_grid.m_nCells <= 0) return;
  const QPoint p = event->position().toPoint();
  const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
  // The first cell decides for the whole drag: starting on a selected cell clears, starting on an
  // unselected one selects. It is read before the click, which changes that cell's state.
  if (ctrl) m_grid.m_bSelectOn = !m_grid.IsSelected(m_grid.CellFromPoint(p.x(), p.y()));
  // A drag begun with Ctrl selects (or clears) every cell it passes.
  m_nDragFlags = ctrl ? kShabMouseControl : 0;
  OnCellMouse(m_nDragFlags, p.x(), p.y());
  m_bCaptured = true;
}

void CViewShabBase::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  const QPoint p = event->position().toPoint();
  OnCellMouse(m_nDragFlags, p.x(), p.y());
}

void CViewShabBase::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  m_bCaptured = false;
  const QPoint p = event->position().toPoint();
  UpdateStatus();
  OnCellMouse(m_nDragFlags, p.x(), p.y());
}

void CViewShabBase::paintEvent(QPaintEvent*) {
  CheckScreen();
  QPainter painter(this);
  DrawContext dc(painter, ImageMetrics(QImage(width(), height(), QImage::Format_RGB32)));
  DrawContent(dc);
}

QImage CViewShabBase::RenderClient() {
  QImage image(std::max(1, ClientWidth()), std::max(1, height()), QImage::Format_RGB32);
  QPainter painter(&image);
  DrawContext dc(painter, ImageMetrics(image));
  DrawContent(dc);
  return image;
}

void CViewShabBase::DrawContent(DrawContext& dc) {
  dc.FillSolidRect(0, 0, std::max(1, ClientWidth()), std::max(1, height()), Colors().window);
  if (m_pDoc && m_pDoc->HasRecord()) DrawGrid(dc);
}

void CViewShabBase::DrawGrid(DrawContext& dc) {
  const CShabGrid& g = m_grid;
  const int first = g.FirstCell();
  const int ch = g.CaptionHeight();
  const int w = g.CellPixelW(), h = g.CellPixelH();
  Font font = LabelFont();
  dc.SelectFont(font);
  dc.SetBkMode(TRANSPARENT);
  // The second condition ends a page that is not full: with 12 visible cells, first = 10 and 15
  // cells in all, k runs from 0 to 4.
  for (int k = 0; k < g.VisibleCells() && first + k < g.m_nCells; ++k) {
    const int cell = first + k;
    const ShabCellPlace at = g.CellPlace(k);
    dc.SaveDC();
    // Moves the origin to the cell's trace area, so DrawCell works from (0, 0) and a caption lies
    // at negative y. The restore at the end of the loop keeps the offsets of successive cells from
    // adding up.
    dc.OffsetViewportOrg(at.x, at.y);
    for (int ty = 0; ty < g.m_mY; ++ty)
      for (int tx = 0; tx < g.m_mX; ++tx) dc.DrawImage(tx * m_nCellW, ty * m_nCellH, m_bmpGrid);
    const bool current = DrawCell(dc, cell);
    dc.SelectBrush(Brush::Hollow());
    dc.SelectPen({PS_SOLID, 1, current ? kCurrentFrame : m_clrGrid});
    dc.Rectangle(0, -ch, w + 1, h + 1);
    if (g.IsSelected(cell)) {
      // Drawn one pixel outside the cell's own frame, so a cell that is both current and selected
      // shows both colours.
      dc.SelectPen({PS_SOLID, 1, kSelectedFrame});
      dc.Rectangle(-1, -ch - 1, w + 2, h + 2);
    }
    dc.RestoreDC(-1);
  }
}

// Stacks three leads in bands of equal height, each centred on the middle of its own extremes.
// Bits 0 to 2 of greyLeads pick the leads drawn in grey.
void CViewShabBase::DrawTraces(DrawContext& dc, const ShabCellTrace& trace, int greyLeads, COLORREF colour) {
  const int band = m_grid.LeadBand();
  const std::size_t count = static_cast<std::size_t>(std::max(0, m_grid.Points() - 6));
  std::vector<Point> points;
  for (int l = 0; l < 3; ++l) {
    const auto& lead = trace.lead[static_cast<std::size_t>(l)];
    const std::size_t n = std::min(count, lead.size());
    if (n < 2) continue;
    const int centre = l * band + band / 2;
    // With a band of 40, lead 1 has its centre at 60. If its trace runs from -10 to 30, the middle
    // is 10 and the shift 50, so it is drawn from 40 to 80.
    const int shift = centre - (trace.minY[static_cast<std::size_t>(l)] + trace.maxY[static_cast<std::size_t>(l)]) / 2;
    points.resize(n);
    for (std::size_t i = 0; i < n; ++i) points[i] = {lead[i].x, lead[i].y + shift};
    // Grey applies to the grid without captions, which is the complexes view. A mask of 5 greys
    // leads 0 and 2.
    const bool grey = !m_grid.m_bCaptions && (greyLeads & (1 << l)) != 0;
    dc.SelectPen({PS_SOLID, 1, grey ? kGreyLead : colour});
    dc.Polyline(points);
  }
}

// ---- template list ----------------------------------------------------------------------

CViewShabList::CViewShabList(CQuorvelDoc* doc, QWidget* parent)
    : CViewShabBase(doc, parent, true, "ShabList_mX", "ShabList_mY") {}

// Cells are positions on screen and slots are places in the template array; the order table links
// them. If its first entry is 7, cell 0 shows slot 7. Gives -1 for a cell that is not shown or an
// entry out of range.
int CViewShabList::SlotOfCell(int cell) const {
  if (!m_pDoc || cell < 0 || cell >= kShabSlots || cell >= m_pDoc->m_nShabShown) return -1;
  const int slot = m_pDoc->m_nShabOrder[static_cast<std::size_t>(cell)];
  return slot >= 0 && slot < kShabSlots ? slot : -1;
}

std::vector<int> CViewShabList::SelectedSlots() const {
  std::vector<int> chosen;
  for (int cell : m_grid.SelectedCells())
    if (const int slot = SlotOfCell(cell); slot >= 0) chosen.push_back(slot);
  return chosen;
}

// Just stores the number and ignores one out of range; telling the complexes view and redrawing
// are left to the caller.
void CViewShabList::SelectTemplate(int n) {
  if (m_pDoc && n >= 0 && n < kShabSlots) m_pDoc->m_nShabSel = n;
}

void CViewShabList::Reset() {
  m_grid.m_nCurCell = 0;
  m_grid.SelectAll(false);
  // Zero brings the grid back in place of the progress text and lets Busy() accept clicks again.
  m_nProgress = 0;
  m_grid.SetCellCount(m_pDoc ? m_pDoc->m_nShabShown : 0);
  m_grid.SelectAll(false);
  Relayout();
  UpdateStatus();
}

void CViewShabList::OnShabSelect(int n, int code) {
  // The count belonged to the beats of the template shown so far; the complexes view reports a new
  // one when its selection changes.
  m_nShowSel = 0;
  CViewShabShow* show = ShowView();
  switch (code) {
    case kShabReset:
      Reset();
      if (show) show->OnDocumentMessage(UWM_SHAB_SELECT, 0, 0);
      if (n != m_pDoc->m_nShabSel) SelectTemplate(n);
      break;
    case kShabProgress:
      // Zero would mean that no count is running, so progress is kept at 1 or more. The return
      // leaves the status text alone.
      m_nProgress = std::max(n, 1);
      update();
      return;
    case kShabForward:
      if (show) show->OnDocumentMessage(UWM_SHAB_SELECT, n, 0);
      if (n != m_pDoc->m_nShabSel) SelectTemplate(n);
      break;
    case kShabSelectShow: {
      // Stored before the click, so OnCellMouse sees no change of template and does not inform the
      // complexes view. A sender of this code has to tell that view itself, as
      // SelectTemplateOfSample does.
      SelectTemplate(n);
      const int cell = std::clamp(n, 0, std::max(m_grid.m_nCells - 1, 0));
      m_grid.m_nCurCell = cell;
      EnsureCellVisible(cell);
      const ShabCellPlace at = m_grid.CellOrigin(cell);
      OnCellMouse(0, at.x, at.y);
      break;
    }
    case kShabRelayout:
      m_grid.SetCellCount(m_pDoc->m_nShabShown);
      Relayout();
      // The complexes view follows when it shows no template yet.
      if (show && show->ShownSlot() < 0 && m_grid.m_nCells > 0) show->Refresh(m_pDoc->m_nShabSel);
      break;
    default:
      if (n != m_pDoc->m_nShabSel) SelectTemplate(n);
      break;
  }
  UpdateStatus();
  update();
}

std::int64_t CViewShabList::OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  if (!m_pDoc) return 0;
  switch (code) {
    case UWM_SHAB_SELECT:
      OnShabSelect(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case UWM_SHAB_SELCOUNT: {
      m_nShowSel = static_cast<int>(wParam);
      const int sel = m_pDoc->m_nShabSel;
      const int slot = SlotOfCell(sel);
      const int population = slot >= 0 ? m_pDoc->m_shab[static_cast<std::size_t>(slot)].nCount : 0;
      // Selecting the last free beat of a template marks the template too, and clearing one
      // unmarks it: with 120 beats, 120 selected marks the cell and 119 does not. An empty
      // template is not marked.
      if (m_grid.SetSelected(sel, population > 0 && m_nShowSel == population)) update();
      UpdateStatus();
      return 0;
    }
    case UWM_TEMPLATES_EDITED: {
      // The templates were sorted again: selections refer to old cells.
      m_nShowSel = 0;
      m_grid.SetCellCount(m_pDoc->m_nShabShown);
      m_grid.SelectAll(false);
      // The selection stays on the same cell number where it can. If fewer cells are left it moves
      // to the last, and with no cells it becomes 0.
      const int sel = std::clamp(m_pDoc->m_nShabSel, 0, std::max(m_grid.m_nCells - 1, 0));
      m_pDoc->m_nShabSel = sel;
      m_grid.m_nCurCell = sel;
      Relayout();
      // The complexes view follows without moving the record position.
      if (CViewShabShow* show = ShowView()) show->Refresh(sel);
      UpdateStatus();
      return 0;
    }
    case UWM_POSITION:
      // Ordinary position changes leave the list as it is; opening a record starts it afresh.
      if (lParam == kPositionAfterOpen) Reset();
      return 0;
    case UWM_BEATS_ADDED:
      if (lParam == kBeatsEmptied) Reset();
      return 0;
    default:
      return CViewShabBase::OnDocumentMessage(code, wParam, lParam);
  }
}

void CViewShabList::UpdateStatus() {
  if (!m_pDoc) return;
  int selected = 0;
  for (int slot : SelectedSlots()) selected += m_pDoc->m_shab[static_cast<std::size_t>(slot)].nCount;
  // Single beats are added when their template is not selected itself, or they would be counted
  // twice. Two selected templates of 50 and 30 beats and 4 beats of a third give 84.
  if (!m_grid.IsSelected(m_pDoc->m_nShabSel)) selected += m_nShowSel;
  SetStatus(ShabListStatus(m_grid.m_nCurCell, selected));
}

void CViewShabList::DrawContent(DrawContext& dc) {
  dc.FillSolidRect(0, 0, std::max(1, ClientWidth()), std::max(1, height()), Colors().window);
  if (!m_pDoc || !m_pDoc->HasRecord()) return;
  if (m_nProgress != 0) {
    const ShabProgressText text = ShabProgress(m_nProgress, static_cast<std::int64_t>(m_pDoc->m_listQRS.size()));
    dc.SelectFont(LabelFont());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(0, 0, text.caption);
    dc.TextOut(16, 16, text.count);
    return;
  }
  if (m_grid.m_nCells != m_pDoc->m_nShabShown) {
    m_grid.SetCellCount(m_pDoc->m_nShabShown);
    // The grid alone is laid out here. The view's own Relayout also sets scroll sizes and asks for
    // another repaint, which has no place inside painting.
    m_grid.Relayout(ClientWidth(), height());
  }
  // The templates are written under the results lock (the QRS-type
  // recalculation works beside the interface).
  platform::CriticalSectionLock lock(m_pDoc->Locks().g_csResults);
  if (m_grid.m_nCells != 0) DrawGrid(dc);
}

bool CViewShabList::DrawCell(DrawContext& dc, int cell) {
  const int slot = SlotOfCell(cell);
  // Without a template the cell keeps its background and frame but gets no trace and does not
  // count as current.
  if (slot < 0) return false;
  const ShabTemplate& t = m_pDoc->m_shab[static_cast<std::size_t>(slot)];
  const ShabCellTrace trace =
      CompressCellTrace(TemplateCellValues(t, m_pDoc->m_bMioFilter != 0), m_grid, m_pDoc->m_nAdcPerMv);
  DrawTraces(dc, trace, 0, t.nClass > 15 ? kOtherClassTrace : m_clrTrace);
  if (m_grid.m_bCaptions) {
    const ShabClassCaption caption = ShabCaptionOf(t.nClass);
    char text[48];
    std::snprintf(text, sizeof text, "%d %s", t.nCount, caption.letter);
    dc.SetTextColor(CaptionColour(caption.colour));
    dc.TextOut(2, 1 - m_grid.CaptionHeight(), text);
  }
  // The current cell follows the document's selection, not the grid's cursor, so a template chosen
  // elsewhere is framed as well.
  return cell == m_pDoc->m_nShabSel;
}

// Handles real clicks, drag steps and clicks made from keys alike. A drag inside one cell changes
// neither template nor selection, so the complexes view is not rebuilt at each mouse move.
void CViewShabList::OnCellMouse(int flags, int x, int y) {
  if (!m_pDoc || Busy() || m_grid.m_nCells <= 0) return;
  const int c = m_grid.CellFromPoint(x, y);
  const bool changedTemplate = c != m_pDoc->m_nShabSel;
  if (changedTemplate) OnShabSelect(c, 0);
  bool bitChanged = false;
  if (flags & kShabMouseControl) bitChanged = m_grid.SetSelected(c, m_grid.m_bSelectOn);
  if (bitChanged || changedTemplate) {
    // A selected template opens with its beats selected as well, so the two grids agree; otherwise
    // they open unselected.
    if (CViewShabShow* show = ShowView())
      show->OnDocumentMessage(UWM_SHAB_SELECT, c, m_grid.IsSelected(c) ? kShabShowAll : 0);
  }
  m_nMouseCell = c;
  m_grid.m_nCurCell = c;
  UpdateStatus();
  update();
}

// ---- complexes -----------------------------------------------------------------------

CViewShabShow::CViewShabShow(CQuorvelDoc* doc, QWidget* parent)
    : CViewShabBase(doc, parent, false, "ShabShow_mX", "ShabShow_mY") {}

// Collects indices into the document's beat list, not copies of beats. They go stale when beats
// are removed, so this has to run again after that. The current cell is kept if it still exists,
// else moved to the last one.
void CViewShabShow::Recount() {
  m_members.clear();
  if (m_pDoc && m_nSlot >= 0) {
    platform::CriticalSectionLock lock(m_pDoc->Locks().g_csResults);
    m_members = SlotMembers(m_pDoc->m_listQRS, m_nSlot);
  }
  m_grid.SetCellCount(static_cast<int>(m_members.size()));
  m_grid.m_nCurCell = std::clamp(m_grid.m_nCurCell, 0, std::max(m_grid.m_nCells - 1, 0));
}

// Switches to the template in a list cell; a cell without a valid slot leaves the view empty. With
// click set, the first beat is clicked as if by the user, which moves the record position, so
// callers that must leave the position alone pass false.
void CViewShabShow::ShowTemplate(int listCell, bool selectAll, bool click) {
  m_nSlot = -1;
  if (m_pDoc && listCell >= 0 && listCell < kShabSlots && listCell < m_pDoc->m_nShabShown) {
    const int slot = m_pDoc->m_nShabOrder[static_cast<std::size_t>(listCell)];
    if (slot >= 0 && slot < kShabSlots) m_nSlot = slot;
  }
  m_grid.SetCellCount(0);
  m_grid.m_nCurCell = 0;
  Recount();
  // Comes after Recount, because the flags have to apply to the new template's cells.
  m_grid.SelectAll(selectAll);
  UpdateStatus();
  ScrollTo(0);
  m_grid.SetScroll(0);
  Relayout();
  if (click && !m_members.empty()) {
    const ShabCellPlace at = m_grid.CellOrigin(0);
    OnCellMouse(0, at.x, at.y);
  }
  update();
}

void CViewShabShow::Refresh(int listCell) {
  const int slot = m_pDoc && listCell >= 0 && listCell < kShabSlots && listCell < m_pDoc->m_nShabShown
                       ? m_pDoc->m_nShabOrder[static_cast<std::size_t>(listCell)]
                       : -1;
  // Compared by slot, because sorting can move a template to another cell: the same slot under a
  // new cell number is still the same template and keeps its current beat.
  if (slot != m_nSlot) {
    ShowTemplate(listCell, false, false);
    return;
  }
  // The same template: its members again (their indices moved with the
  // list), the current one kept where it can be, nothing selected.
  Recount();
  m_grid.SelectAll(false);
  Relayout();
  UpdateStatus();
}

std::int64_t CViewShabShow::OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  if (!m_pDoc) return 0;
  switch (code) {
    case UWM_SHAB_SELECT: {
      const int n = static_cast<int>(wParam);
      // With this code wParam is a cell of this grid, that is, a place in m_members. With the
      // other codes it is a cell of the template list.
      if (lParam == kShabSelectShow) {
        if (m_grid.m_nCells <= 0) return 0;
        const int cell = std::clamp(n, 0, m_grid.m_nCells - 1);
        m_grid.m_nCurCell = cell;
        EnsureCellVisible(cell);
        const ShabCellPlace at = m_grid.CellOrigin(cell);
        OnCellMouse(0, at.x, at.y);
      } else if (lParam == kShabRecount) {
        Refresh(n);
      } else {
        ShowTemplate(n, lParam == kShabShowAll, true);
      }
      return 0;
    }
    case UWM_BEATS_EDITED:
      // Indices of the members moved with the list.
      if (lParam == kBeatsRemoved) Refresh(m_pDoc->m_nShabSel);
      return 0;
    case UWM_BEATS_ADDED:
      if (lParam == kBeatsEmptied) {
        // With no slot, the list's relayout code can pick a template for this view again once new
        // ones arrive.
        m_nSlot = -1;
        m_members.clear();
        m_grid.SetCellCount(0);
        Relayout();
      }
      return 0;
    case UWM_POSITION:
      // Shown without a click, so opening a record does not jump to the first beat of the
      // template.
      if (lParam == kPositionAfterOpen) ShowTemplate(m_pDoc->m_nShabSel, false, false);
      return 0;
    default:
      return CViewShabBase::OnDocumentMessage(code, wParam, lParam);
  }
}

std::vector<std::size_t> CViewShabShow::SelectedBeats() const {
  std::vector<std::size_t> beats;
  for (int cell : m_grid.SelectedCells())
    if (cell < static_cast<int>(m_members.size())) beats.push_back(m_members[static_cast<std::size_t>(cell)]);
  return beats;
}

void CViewShabShow::DrawContent(DrawContext& dc) {
  // The beats are written under the results lock (the QRS-type
  // recalculation works beside the interface).
  if (m_pDoc) {
    platform::CriticalSectionLock lock(m_pDoc->Locks().g_csResults);
    CViewShabBase::DrawContent(dc);
  } else {
    CViewShabBase::DrawContent(dc);
  }
}

void CViewShabShow::UpdateStatus() {
  SetStatus(ShabShowStatus(m_grid.m_nCurCell, m_grid.m_nCells, m_grid.SelectedCount()));
}

bool CViewShabShow::DrawCell(DrawContext& dc, int cell) {
  SampleIndex pos = kNoMemberPos;
  int grey = 0;
  const CQrsList& list = m_pDoc->m_listQRS;
  if (cell >= 0 && cell < static_cast<int>(m_members.size())) {
    const std::size_t i = m_members[static_cast<std::size_t>(cell)];
    // The members may be older than the beat list, so an index past its end falls back to
    // kNoMemberPos instead of being read.
    if (i < list.size()) {
      pos = list[i].nPos;
      grey = list[i].nFlags & 7;
    }
  }
  const ShabCellTrace trace = CompressCellTrace(
      RawCellValues(m_pDoc->Samples(), m_pDoc->m_nSamples, pos, m_pDoc->m_bMioFilter != 0), m_grid, m_pDoc->m_nAdcPerMv);
  DrawTraces(dc, trace, grey, m_clrTrace);
  return cell == m_grid.m_nCurCell;
}

// Makes the cell current and moves the record to its beat. The position is copied into pos before
// messages go out, so the later steps do not depend on m_members, which a handler may rebuild.
void CViewShabShow::OnCellMouse(int flags, int x, int y) {
  if (!m_pDoc || Busy() || m_pDoc->m_listQRS.empty() || m_grid.m_nCells <= 0) return;
  const int c = m_grid.CellFromPoint(x, y);
  bool bitChanged = false;
  if (flags & kShabMouseControl) bitChanged = m_grid.SetSelected(c, m_grid.m_bSelectOn);
  m_nMouseCell = c;
  m_grid.m_nCurCell = c;
  std::optional<SampleIndex> pos;
  if (c < static_cast<int>(m_members.size()) && m_members[static_cast<std::size_t>(c)] < m_pDoc->m_listQRS.size())
    pos = m_pDoc->m_listQRS[m_members[static_cast<std::size_t>(c)]].nPos;
  UpdateStatus();
  update();
  // The list needs the new count to mark or unmark its own cell, and a plain click does not change
  // it.
  if (bitChanged)
    if (CViewShabList* list = ListView()) list->OnDocumentMessage(UWM_SHAB_SELCOUNT, m_grid.SelectedCount(), 1);
  if (pos) {
    // Dragging within one cell keeps the position, and then the views are not synchronised again.
    if (*pos != m_pDoc->m_nCurPos) {
      m_pDoc->m_nCurPos = *pos;
      m_pDoc->SyncViews();
    }
    // A beat at 1000 sends start 904 and length 256. A beat before 400 moves the record but sends
    // no range.
    if (*pos >= kNoMemberPos) m_pDoc->SendToViews(UWM_SELECT_RANGE, *pos - kHighlightLead, kHighlightLength);
  }
}

void CViewShabShow::StopAutoScroll() {
  if (m_nTimerUp) killTimer(m_nTimerUp);
  if (m_nTimerDown) killTimer(m_nTimerDown);
  m_nTimerUp = m_nTimerDown = 0;
}

void CViewShabShow::mouseMoveEvent(QMouseEvent* event) {
  if (!m_bCaptured) return;
  const QPoint p = event->position().toPoint();
  // Above or below the client area the view scrolls a row every 250 ms
  // while the button is held; the point counts as the nearest edge.
  if (p.y() < 0) {
    // A running timer is left alone: starting it again at each mouse move would keep putting off
    // the next tick. StopAutoScroll first ends one for the opposite direction.
    if (!m_nTimerUp) {
      StopAutoScroll();
      m_nTimerUp = startTimer(kScrollTimerMs);
    }
  } else if (p.y() >= height()) {
    if (!m_nTimerDown) {
      StopAutoScroll();
      m_nTimerDown = startTimer(kScrollTimerMs);
    }
  } else {
    StopAutoScroll();
  }
  OnCellMouse(m_nDragFlags, p.x(), std::clamp(p.y(), 0, height() - 1));
}

void CViewShabShow::mouseReleaseEvent(QMouseEvent* event) {
  StopAutoScroll();
  CViewShabBase::mouseReleaseEvent(event);
}

void CViewShabShow::timerEvent(QTimerEvent* event) {
  const int id = event->timerId();
  if (id != m_nTimerUp && id != m_nTimerDown) return;
  // The button is no longer held, so a timer still running has nothing to scroll for.
  if (!m_bCaptured) {
    StopAutoScroll();
    return;
  }
  ScrollTo(m_nScrollY + (id == m_nTimerUp ? -m_grid.m_nRowUnit : m_grid.m_nRowUnit));
}

// Either view may be missing. Beats picked one by one are added when their template is not among
// the selected ones, as a selected template already stands for its beats.
ShabSelection GatherShabSelection(const CViewShabList* list, const CViewShabShow* show) {
  ShabSelection selection;
  if (list) selection.templates = list->SelectedSlots();
  if (show && show->ShownSlot() >= 0 &&
      std::find(selection.templates.begin(), selection.templates.end(), show->ShownSlot()) == selection.templates.end())
    selection.complexes = show->SelectedBeats();
  return selection;
}

bool SelectTemplateOfSample(CQuorvelDoc& doc, SampleIndex sample, const std::function<void()>& showTab) {
  auto tell = [&](const char* text) {
    if (IUserPrompt* prompt = doc.Prompt()) prompt->MessageBox(text, "Проблема", MsgButtons::Ok, MsgIcon::Error);
    return false;
  };
  int slot = -1;
  std::size_t index = 0;
  {
    // The lock ends with this block, before the messages below, because their handlers take it
    // themselves when they collect the members.
    platform::CriticalSectionLock lock(doc.Locks().g_csResults);
    const CQrsList& list = doc.m_listQRS;
    // Finds the first beat after the sample, so the one before it is the last that starts at or
    // before it. This needs the list in ascending order of position; begin() means the sample lies
    // before the first beat.
    auto next = std::upper_bound(list.begin(), list.end(), sample,
                                 [](SampleIndex s, const QrsBeatRecord& q) { return s < q.nPos; });
    if (next != list.begin()) {
      const QrsBeatRecord& beat = *std::prev(next);
      // Both ends count: a beat at 1000 with width 50 takes samples 1000 to 1050, and 1051 is
      // refused.
      if (sample <= SampleIndex(beat.nPos) + beat.nWidth) {
        slot = beat.nShab;
        index = static_cast<std::size_t>(std::prev(next) - list.begin());
      }
    }
  }
  if (slot == -1) return tell("Укажите точку внутри QRS комплекса.\nОперaция прекрaщенa.");
  int cell = -1;
  // Goes from slot back to cell, the reverse of the order table, because the messages below carry
  // cell numbers.
  for (int i = 0; i < doc.m_nShabShown && i < kShabSlots; ++i)
    if (doc.m_nShabOrder[static_cast<std::size_t>(i)] == slot) cell = i;
  if (cell < 0) return tell("Не получается найти нужный тип QRS, не понятно почему.");
  if (showTab) showTab();
  if (CViewShabList* list = FindShabList(doc)) list->OnDocumentMessage(UWM_SHAB_SELECT, cell, kShabSelectShow);
  if (CViewShabShow* show = FindShabShow(doc)) {
    // Opens the template at its first beat; the message after the search then moves on to the beat
    // that was asked for.
    show->OnDocumentMessage(UWM_SHAB_SELECT, cell, 0);
    const std::vector<std::size_t>& members = show->Members();
    // The search relies on ascending member indices. With members 3, 8 and 15, index 8 is found at
    // place 1, and cell 1 is selected.
    const auto at = std::lower_bound(members.begin(), members.end(), index);
    if (at != members.end() && *at == index)
      show->OnDocumentMessage(UWM_SHAB_SELECT, at - members.begin(), kShabSelectShow);
  }
  return true;
}
