/*
 * Builds the framed panes that host the program's views: each pane arranges one or more views,
 * with a command bar in some, and redoes the arrangement on resize, show or a change of its
 * extra-strip flag. CreatePaneFrame picks the pane by name, and the pane's constructor either
 * borrows a view from the frame's shared set or creates its own. Bar clicks and pane messages pass
 * through virtual handlers on the base class, which forward them to the hosted view or repaint the
 * focus frames. Because a shared view can sit in one pane at a time, layouts and destructors check
 * its current parent before touching it.
 */
#include "workstation/mainwnd/pane_frame_widgets.h"

#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>

#include "workstation/mainwnd/dlg_view_bar.h"
#include "workstation/mainwnd/frame_commands.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/hosted_views.h"
#include "workstation/views/view_graph_hrv.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_pq_base.h"
#include "workstation/views/view_zebra_hrv.h"
#include "workstation/views/view_qrs_info.h"

namespace {

QColor Rgb(const std::array<int, 3>& c) { return QColor(c[0], c[1], c[2]); }

}  // namespace

// ---- base ----------------------------------------------------------------------

CViewFRM_Base::CViewFRM_Base(const char* className, PaneContext context, QWidget* parent)
    : QWidget(parent), m_className(className), m_ctx(std::move(context)) {
  setObjectName(className);
}

// Qt deletes a widget's children with it, so a shared view still parented here would die with the
// pane. Views that another pane has since taken are left alone. When the pane is itself the
// top-level window there is no other window to hand them to, and they become parentless.
CViewFRM_Base::~CViewFRM_Base() {
  // Shared views are the frame's: hand them back before the pane's children
  // are deleted.
  if (m_ctx.shared) {
    const SharedViews& s = *m_ctx.shared;
    for (QWidget* v : {s.lenta, s.list, s.pqBase, s.shabShow, s.shabList, s.zebraH, s.zebra2}) {
      if (v && v->parentWidget() == this) {
        v->hide();
        v->setParent(window() != this ? window() : nullptr);
      }
    }
  }
}

// The flag is just stored here; each pane's Layout decides what it means. In most panes it shows
// an additional strip, in the HRV graph pane it hides the second graph.
void CViewFRM_Base::SetShowExtra(bool show) {
  m_bShowExtra = show;
  RecalcLayout();
}

void CViewFRM_Base::CreateBar(std::vector<int> buttons) {
  m_pBar = new CDlgViewBar(std::move(buttons), this);
  // OnBarCommand is virtual, so a click reaches the derived pane's override first.
  connect(m_pBar, &CDlgViewBar::command, this, [this](int id) { OnBarCommand(id); });
  m_pBar->show();
}

QWidget* CViewFRM_Base::CreateOwn(const std::string& className) {
  QWidget* v = CreateHostedView(*m_ctx.registry, className, *m_ctx.doc, this);
  // A provisional size; the pane's Layout gives the real one.
  v->setGeometry(0, 0, 10, 10);
  v->show();
  return v;
}

void CViewFRM_Base::Take(QWidget* view) {
  if (!view) return;
  // Qt hides a widget when its parent changes, so the show() below is needed even for a view that
  // was visible in its former pane.
  if (view->parentWidget() != this) view->setParent(this);
  view->show();
}

// Null views are ignored and negative sizes become zero, so layouts can subtract margins freely:
// in a pane 20 high, h - 28 gives -8 and the view gets height 0.
void CViewFRM_Base::Place(QWidget* view, int x, int y, int w, int h) {
  if (view) view->setGeometry(x, y, std::max(0, w), std::max(0, h));
}

void CViewFRM_Base::RecalcLayout() {
  // A pane with a bar is laid out even while hidden, which lets its constructor call this. A pane
  // without one waits until showEvent, when Qt already reports it visible.
  if (!m_pBar && !isVisible()) return;
  Layout(width(), height());
  update();
}

// The update follows the command so that the view reports its state as the command left it.
void CViewFRM_Base::OnBarCommand(int id) {
  SendToView(m_pView, UWM_BAR_COMMAND, id, 0);
  SendToView(m_pView, UWM_BAR_UPDATE, id, 0);
}

// Only a child notice with wParam 1 has an effect: panes with focus frames repaint them, the
// others get OnChildNotify. The result is 0 in either case.
std::int64_t CViewFRM_Base::OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t) {
  if (code == UWM_CHILD_NOTIFY && wParam == 1) {
    if (DrawsFocusFrames())
      update();
    else
      OnChildNotify();
  }
  return 0;
}

void CViewFRM_Base::EnableBarButton(int command, bool enable) {
  if (m_pBar) m_pBar->EnableButton(command, enable);
}

void CViewFRM_Base::SetBarText(const char* utf8) {
  if (m_pBar) m_pBar->SetText(QString::fromUtf8(utf8 ? utf8 : ""));
}

void CViewFRM_Base::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RecalcLayout();
}

void CViewFRM_Base::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RecalcLayout();
}

void CViewFRM_Base::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!DrawsFocusFrames()) return;
  for (QWidget* v : FramedViews()) {
    if (!v || v->isHidden()) continue;
    const bool active = m_ctx.isActiveView && m_ctx.isActiveView(v);
    p.setPen(Rgb(active ? kFocusActiveRgb : kFocusInactiveRgb));
    // drawRect paints one pixel beyond the rectangle's width and height. A view at x 10, 100 wide,
    // covers 10 to 109; the adjusted rectangle starts at 9 and is 101 wide, so the lines fall at 9
    // and 110, just outside the view, where the child does not cover them.
    const QRect r = v->geometry().adjusted(-1, -1, 0, 0);
    p.drawRect(r);
  }
}

// ---- strip pane ------------------------------------------------------------------

CViewFRM_Lenta::CViewFRM_Lenta(PaneContext context, QWidget* parent)
    : CViewFRM_Base("CViewFRM_Lenta", std::move(context), parent) {
  CreateBar(DefaultBarButtons());
  m_pView = m_ctx.shared ? m_ctx.shared->lenta : nullptr;
  Take(m_pView);
  m_pInfo = CreateOwn("CViewQRSIno");  // control id 145, hidden until switched on
  m_pInfo->hide();
  // Closing the beat panel from inside goes through SetShowExtra, so the strip gets the freed
  // width back at once.
  if (auto* info = dynamic_cast<CViewQRSIno*>(m_pInfo)) info->SetOnClose([this] { SetShowExtra(false); });
  if (auto* strip = dynamic_cast<CViewLenta*>(m_pView)) strip->SetHost(this);
  RecalcLayout();
}

// The host is cleared only if it is still this pane, since a newer pane may already have taken the
// strip and set itself. This runs before the base destructor gives the strip back.
CViewFRM_Lenta::~CViewFRM_Lenta() {
  // The strip is shared and outlives its pane.
  if (auto* strip = dynamic_cast<CViewLenta*>(m_pView); strip && strip->Host() == this) strip->SetHost(nullptr);
}

void CViewFRM_Lenta::OnCaliper(int microvolts, int ms) {
  m_pBar->SetText(QString::fromStdString(CaliperText(microvolts, ms)));
}

void CViewFRM_Lenta::UpdateBar(const StripBarState& state) {
  for (int id = StripCommand::First; id <= StripCommand::Last; ++id) m_pBar->EnableButton(id, state.Enabled(id));
  // An empty caption leaves the previous name on the bar.
  if (!state.caption.empty()) m_pBar->SetNavName(QString::fromStdString(state.caption));
}

void CViewFRM_Lenta::ToggleQrsInfo() { SetShowExtra(!m_bShowExtra); }

void CViewFRM_Lenta::ShowQrsInfo(const QrsBeatRecord& beat) {
  if (auto* info = dynamic_cast<CViewQRSIno*>(m_pInfo)) info->SetBeat(beat);
}

void CViewFRM_Lenta::Layout(int w, int h) {
  // With the panel shown and w = 800, the panel covers x 0 to 98 and the strip 100 to 798, leaving
  // columns 99 and 799 free. Without it the strip covers 1 to 798.
  const int left = m_bShowExtra ? 100 : 1;
  Place(m_pView, left, 1, w - left - 1, h - 28);
  if (m_pInfo) {
    m_pInfo->setVisible(m_bShowExtra);
    if (m_bShowExtra) Place(m_pInfo, 0, 0, 99, h - 26);
  }
  Place(m_pBar, 0, h - CDlgViewBar::kHeight, w, CDlgViewBar::kHeight);
}

void CViewFRM_Lenta::OnBarCommand(int id) {
  CViewFRM_Base::OnBarCommand(id);
  const bool resizes = id == 32819 || id == 32820 || id == 32821 || id == 32830 || id == 32831;
  // The base call above has already delivered the command, so the row is fitted to the new state.
  // A missing stripFull callback counts as not full.
  if (resizes && !(m_ctx.stripFull && m_ctx.stripFull()) && m_ctx.stripRowFit) m_ctx.stripRowFit();
}

std::int64_t CViewFRM_Lenta::OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  if (code == UWM_CALIPER) {
    m_pBar->SetText(QString::fromStdString(CaliperText(static_cast<int>(wParam), static_cast<int>(lParam))));
    return 0;
  }
  return CViewFRM_Base::OnPaneMessage(code, wParam, lParam);
}

// ---- full disclosure ----------------------------------------------------------------

CViewFRM_List::CViewFRM_List(PaneContext context, QWidget* parent)
    : CViewFRM_Base("CViewFRM_List", std::move(context), parent) {
  CreateBar(ListBarButtons());
  m_pView = m_ctx.shared ? m_ctx.shared->list : nullptr;
  Take(m_pView);
  RecalcLayout();
}

void CViewFRM_List::Layout(int w, int h) {
  Place(m_pView, 0, 0, w, h - CDlgViewBar::kHeight);
  Place(m_pBar, 0, h - CDlgViewBar::kHeight, w, CDlgViewBar::kHeight);
}

// ---- templates ------------------------------------------------------------------------

CViewFRM_Shab::CViewFRM_Shab(const char* className, QWidget* shared, PaneContext context, QWidget* parent)
    : CViewFRM_Base(className, std::move(context), parent) {
  CreateBar(TemplateBarButtons());
  m_pView = shared;
  Take(m_pView);
  // No bar command has run yet, so the update that normally follows one is sent here by hand.
  SendToView(m_pView, UWM_BAR_UPDATE, 0, 0);
  RecalcLayout();
}

void CViewFRM_Shab::Layout(int w, int h) {
  Place(m_pView, 1, 1, w - 2, h - 28);
  Place(m_pBar, 0, h - CDlgViewBar::kHeight, w, CDlgViewBar::kHeight);
  // Setting an unchanged geometry does not repaint in Qt, so the repaint is requested explicitly.
  if (m_pView) m_pView->update();
}

// ---- classifier zebra --------------------------------------------------------------------

CViewFRM_Zebra::CViewFRM_Zebra(PaneContext context, QWidget* parent)
    : CViewFRM_Base("CViewFRM_Zebra", std::move(context), parent) {
  if (m_ctx.shared) {
    m_pView = m_ctx.shared->zebra2;
    Take(m_pView);
  }
}

void CViewFRM_Zebra::Layout(int w, int h) {
  QWidget* pq = m_ctx.shared ? m_ctx.shared->pqBase : nullptr;
  int p = 0;
  // pqBase is one widget shared between several pane kinds; it is shown, hidden and placed only
  // while this pane holds it.
  if (pq && pq->parentWidget() == this) {
    pq->setVisible(m_bShowExtra);
    if (m_bShowExtra) {
      // Never taller than the pane: a strip cut off at the bottom loses
      // its lowest texts.
      p = std::min(PqViewHeight(0), std::max(0, h));
      Place(pq, 0, 0, w, p);
    }
  }
  Place(m_pView, 0, p, w, h - p);
}

// ---- P-Q and Q-T zebras ----------------------------------------------------------------------

CViewFRM_ZebPQ::CViewFRM_ZebPQ(int mode, PaneContext context, QWidget* parent)
    : CViewFRM_Base(mode == 1 ? "CViewFRM_ZebPQ" : "CViewFRM_ZebQT", std::move(context), parent), m_nMode(mode) {
  // Both views belong to this pane, so P-Q and Q-T panes can exist side by side without competing
  // for them.
  m_pOwnPQ = CreateOwn("CViewPQ_Base");  // control id 144
  if (auto* pq = dynamic_cast<CViewPQ_Base*>(m_pOwnPQ)) pq->SetMode(mode);
  m_pView = CreateOwn(mode == 1 ? "CViewZebraPQ" : "CViewZebraQT");
}

void CViewFRM_ZebPQ::Layout(int w, int h) {
  int y = std::min(PqViewHeight(m_nMode), std::max(0, h));
  Place(m_pOwnPQ, 0, 0, w, y);
  QWidget* shared = m_ctx.shared ? m_ctx.shared->pqBase : nullptr;
  if (m_nMode == 1 && shared && shared->parentWidget() == this) {
    shared->setVisible(m_bShowExtra);
    if (m_bShowExtra) {
      // The second strip gets at most what the first left over. If the heights were 80 and 100 in
      // a pane of 150, the strips would get 80 and 70, and the zebra none.
      const int extra = std::min(PqViewHeight(0), std::max(0, h - y));
      Place(shared, 0, y, w, extra);
      y += extra;
    }
  }
  Place(m_pView, 0, y, w, h - y);
}

// ---- HRV zebra ------------------------------------------------------------------------------------

CViewFRM_ZebHRV::CViewFRM_ZebHRV(PaneContext context, QWidget* parent)
    : CViewFRM_Base("CViewFRM_ZebHRV", std::move(context), parent) {
  m_pInfo = CreateOwn("CViewRR_i");  // control id 144
  if (m_ctx.shared) {
    m_pView = m_ctx.shared->zebraH;
    Take(m_pView);
  }
}

void CViewFRM_ZebHRV::Layout(int w, int h) {
  QWidget* pq = m_ctx.shared ? m_ctx.shared->pqBase : nullptr;
  int y = 0;
  // Unlike in the other zebra panes, the flag does not govern this strip; it switches the R-R view
  // below it.
  if (pq && pq->parentWidget() == this) {
    y = std::min(PqViewHeight(0), std::max(0, h));
    Place(pq, 0, 0, w, y);
  }
  if (m_pInfo) {
    m_pInfo->setVisible(m_bShowExtra);
    if (m_bShowExtra) {
      Place(m_pInfo, 0, y, w, 80);
      y += 80;
    }
  }
  Place(m_pView, 0, y, w, h - y);
}

std::int64_t CViewFRM_ZebHRV::OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  if (code == UWM_HRV_DATA) {
    // The data parts belong to the R-R view; it takes them as its own notice.
    return SendToView(m_pInfo, UWM_HRV_DATA, wParam, lParam);
  }
  return CViewFRM_Base::OnPaneMessage(code, wParam, lParam);
}

// ---- HRV graphs ------------------------------------------------------------------------------------

CViewFRM_HRV_Gr::CViewFRM_HRV_Gr(PaneContext context, QWidget* parent)
    : CViewFRM_Base("CViewFRM_HRV_Gr", std::move(context), parent) {
  m_pView = CreateOwn("CViewGraphH");  // graph kind 4
  m_pInfo = CreateOwn("CViewGraphH");  // graph kind 1
  if (auto* g = dynamic_cast<CViewGraphH*>(m_pInfo)) g->SetPeriod(1, false);
}

std::int64_t CViewFRM_HRV_Gr::OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) {
  // For this message lParam tells how to read wParam: 1 and 4 carry a palette pointer, 3 a number.
  // Both graphs receive it. A null pointer is passed on for 1 but ignored for 4.
  if (code != UWM_HRV_DATA) return CViewFRM_Base::OnPaneMessage(code, wParam, lParam);
  for (QWidget* v : {m_pView, m_pInfo}) {
    auto* g = dynamic_cast<CViewGraphH*>(v);
    if (!g) continue;
    if (lParam == 1) g->SetPeriodogramScale(reinterpret_cast<const ColorPalette*>(wParam));
    if (lParam == 3) g->SetScatterFull(static_cast<int>(wParam));
    if (lParam == 4 && wParam != 0) g->SetScatterScale(*reinterpret_cast<const ColorPalette*>(wParam));
  }
  return 0;
}

// Pulls from the zebra the same three settings that UWM_HRV_DATA delivers piecemeal. Entry 1
// supplies both the scatter scale and its full-scale value; entry 5 is used only while the
// periodogram is open, otherwise null is passed.
void CViewFRM_HRV_Gr::TakeZebraScales() {
  auto* zebra = dynamic_cast<CViewZebraH*>(m_ctx.shared ? m_ctx.shared->zebraH : nullptr);
  if (!zebra) return;
  const PaletteTable table = zebra->Palettes();
  const bool periodogram = zebra->Model().PeriodogramOpen();
  for (QWidget* v : {m_pView, m_pInfo})
    if (auto* g = dynamic_cast<CViewGraphH*>(v)) {
      g->SetPeriodogramScale(periodogram ? &table[5] : nullptr);
      g->SetScatterFull(table[1].nFullScale);
      g->SetScatterScale(table[1]);
    }
}

void CViewFRM_HRV_Gr::RecalcGraphs() {
  for (QWidget* v : {m_pView, m_pInfo})
    if (auto* g = dynamic_cast<CViewGraphH*>(v)) g->Recalc();
}

void CViewFRM_HRV_Gr::Layout(int w, int h) {
  if (!m_pView) return;
  // The result is kept because paintEvent draws the divider from it. Here the extra flag works in
  // reverse: when set, the second graph is hidden.
  m_layout = LayoutHrvGraphs(w, h, m_bShowExtra);
  const auto place = [this](QWidget* v, const PaneRect& r) { Place(v, r.x, r.y, r.w, r.h); };
  place(m_pView, m_layout.first);
  if (m_pInfo) {
    m_pInfo->setVisible(!m_bShowExtra);
    if (!m_bShowExtra) place(m_pInfo, m_layout.second);
  }
}

// The second graph may be hidden; the base paintEvent skips hidden views.
std::vector<QWidget*> CViewFRM_HRV_Gr::FramedViews() const { return {m_pView, m_pInfo}; }

void CViewFRM_HRV_Gr::paintEvent(QPaintEvent* event) {
  // The base call comes first because it fills the whole background and would erase the divider.
  CViewFRM_Base::paintEvent(event);
  if (m_bShowExtra) return;
  QPainter p(this);
  const int w = width(), h = height();
  const QPalette& pal = palette();
  if (m_layout.kind == HrvGraphsLayout::Kind::SideBySide) {
    p.setPen(pal.color(QPalette::Dark));
    // The divider is two pixels wide: at w = 600 the dark line is at x 299 and the shadow line at
    // 300.
    p.drawLine(w / 2 - 1, 0, w / 2 - 1, h);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(w / 2, 0, w / 2, h);
  } else if (m_layout.kind == HrvGraphsLayout::Kind::Stacked) {
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(0, h / 2 - 1, w, h / 2 - 1);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(0, h / 2, w, h / 2);
  }
}

// ---- factory -----------------------------------------------------------------------------------------

CViewFRM_Base* CreatePaneFrame(const std::string& name, PaneContext context, QWidget* parent) {
  // Read before the context is moved: the arguments of one call have no fixed evaluation order, so
  // the shared view must not be looked up through context there. Unknown names yield null.
  SharedViews* s = context.shared;
  if (name == "CViewFRM_Lenta") return new CViewFRM_Lenta(std::move(context), parent);
  if (name == "CViewFRM_List") return new CViewFRM_List(std::move(context), parent);
  if (name == "CViewFRM_ShabList")
    return new CViewFRM_Shab("CViewFRM_ShabList", s ? s->shabList : nullptr, std::move(context), parent);
  if (name == "CViewFRM_ShabShow")
    return new CViewFRM_Shab("CViewFRM_ShabShow", s ? s->shabShow : nullptr, std::move(context), parent);
  if (name == "CViewFRM_Zebra") return new CViewFRM_Zebra(std::move(context), parent);
  if (name == "CViewFRM_ZebPQ") return new CViewFRM_ZebPQ(1, std::move(context), parent);
  if (name == "CViewFRM_ZebQT") return new CViewFRM_ZebPQ(2, std::move(context), parent);
  if (name == "CViewFRM_ZebHRV") return new CViewFRM_ZebHRV(std::move(context), parent);
  if (name == "CViewFRM_HRV_Gr") return new CViewFRM_HRV_Gr(std::move(context), parent);
  return nullptr;
}
