#pragma once
// The pane frames of the tab tree: small containers that host one or more
// analysis views, lay them out in their client area and, where they have
// one, keep a button bar at their bottom whose commands go to the hosted
// view. Views that exist once (the strip, the full-disclosure sheet, the
// template views, the zebras and the lower P-Q view) are created hidden by
// the frame and taken by a pane by re-parenting; a pane never deletes a
// shared view.

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "workstation/mainwnd/layout_rules.h"
#include "workstation/views/pane_frame_interface.h"
#include "workstation/views/strip_host.h"

class CDlgViewBar;
class CQuorvelDoc;
class ViewRegistry;

// The hidden views of the frame (control ids 70..75).
struct SharedViews {
  QWidget* lenta = nullptr;     // CViewLenta (70)
  QWidget* list = nullptr;      // CViewList (71)
  QWidget* pqBase = nullptr;    // CViewPQ_Base (72)
  QWidget* shabShow = nullptr;  // CViewShabShow (73)
  QWidget* shabList = nullptr;  // CViewShabList (74)
  QWidget* zebraH = nullptr;    // CViewZebraH (75)
  QWidget* zebra2 = nullptr;    // CViewZebra2 (75)
};

// What the panes need of the frame.
struct PaneContext {
  CQuorvelDoc* doc = nullptr;
  const ViewRegistry* registry = nullptr;
  SharedViews* shared = nullptr;
  std::function<bool(const QWidget* view)> isActiveView;  // the frame's active view
  std::function<bool()> stripFull;                       // the strip spread over the window
  std::function<void()> stripRowFit;                     // ApplyStripRowFit on the splitters of tabs 2 and 8
  std::function<int()> activeTab;                        // the frame's current tab
  std::function<bool()> liveCheck;                       // the live ECG check runs
  std::function<void(int)> frameCommand;                 // WM_COMMAND to the frame
  std::function<void(int)> startFonRefresh;              // CMainFrame::StartFonRefresh
  std::function<void(int)> allowRecount;                 // a hand mark of group 9 or 35 was set
};

// The focus-frame colours: 0xC0C000 and 0xFAFAFF as the system's colour
// values (blue, green, red from the high byte down).
inline constexpr std::array<int, 3> kFocusActiveRgb = {0, 192, 192};
inline constexpr std::array<int, 3> kFocusInactiveRgb = {255, 250, 250};

class CViewFRM_Base : public QWidget, public IPaneFrame {
  Q_OBJECT

 public:
  CViewFRM_Base(const char* className, PaneContext context, QWidget* parent);
  ~CViewFRM_Base() override;

  const char* ClassName() const { return m_className; }
  CDlgViewBar* Bar() const { return m_pBar; }
  QWidget* View() const { return m_pView; }
  bool ShowExtra() const { return m_bShowExtra; }
  void SetShowExtra(bool show);

  // Lays the views out (only while the pane is shown, or always when it has
  // a bar).
  void RecalcLayout();

  std::int64_t OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  void SetBarText(const char* utf8) override;
  void EnableBarButton(int command, bool enable) override;

  // Takes a shared view: shows it and makes this pane its parent.
  void Take(QWidget* view);

 protected:
  void CreateBar(std::vector<int> buttons);
  QWidget* CreateOwn(const std::string& className);
  virtual void Layout(int w, int h) = 0;
  virtual void OnBarCommand(int id);
  virtual bool DrawsFocusFrames() const { return false; }
  virtual std::vector<QWidget*> FramedViews() const { return {m_pView}; }
  virtual void OnChildNotify() { RecalcLayout(); }

  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void Place(QWidget* view, int x, int y, int w, int h);

  const char* m_className;
  PaneContext m_ctx;
  CDlgViewBar* m_pBar = nullptr;
  QWidget* m_pView = nullptr;
  QWidget* m_pInfo = nullptr;
  bool m_bShowExtra = false;
};

// The strip pane: the strip, its QRS information panel at the left and the
// strip's button bar. It is the strip's host (caliper readout, bar state,
// panel, the frame's state and commands).
class CViewFRM_Lenta : public CViewFRM_Base, public IStripHost {
  Q_OBJECT
 public:
  CViewFRM_Lenta(PaneContext context, QWidget* parent);
  ~CViewFRM_Lenta() override;
  std::int64_t OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  // IStripHost.
  void OnCaliper(int microvolts, int ms) override;
  void UpdateBar(const StripBarState& state) override;
  bool QrsInfoShown() const override { return m_bShowExtra; }
  void ToggleQrsInfo() override;
  void ShowQrsInfo(const QrsBeatRecord& beat) override;
  int ActiveTab() const override { return m_ctx.activeTab ? m_ctx.activeTab() : 0; }
  bool ZoomMode() const override { return m_ctx.stripFull && m_ctx.stripFull(); }
  bool LiveCheckRunning() const override { return m_ctx.liveCheck && m_ctx.liveCheck(); }
  void SendFrameCommand(int commandId) override {
    if (m_ctx.frameCommand) m_ctx.frameCommand(commandId);
  }
  void StartFonRefresh(int mode) override {
    if (m_ctx.startFonRefresh) m_ctx.startFonRefresh(mode);
  }
  void AllowRecount(int parentType) override {
    if (m_ctx.allowRecount) m_ctx.allowRecount(parentType);
  }

 protected:
  void Layout(int w, int h) override;
  void OnBarCommand(int id) override;
  bool DrawsFocusFrames() const override { return true; }
};

class CViewFRM_List : public CViewFRM_Base {
  Q_OBJECT
 public:
  CViewFRM_List(PaneContext context, QWidget* parent);

 protected:
  void Layout(int w, int h) override;
};

// The template list and the complexes panes.
class CViewFRM_Shab : public CViewFRM_Base {
  Q_OBJECT
 public:
  CViewFRM_Shab(const char* className, QWidget* shared, PaneContext context, QWidget* parent);

 protected:
  void Layout(int w, int h) override;
  bool DrawsFocusFrames() const override { return true; }
};

class CViewFRM_Zebra : public CViewFRM_Base {
  Q_OBJECT
 public:
  CViewFRM_Zebra(PaneContext context, QWidget* parent);

 protected:
  void Layout(int w, int h) override;
};

// P-Q (mode 1) or Q-T (mode 2) zebra pane.
class CViewFRM_ZebPQ : public CViewFRM_Base {
  Q_OBJECT
 public:
  CViewFRM_ZebPQ(int mode, PaneContext context, QWidget* parent);
  int Mode() const { return m_nMode; }

 protected:
  void Layout(int w, int h) override;

 private:
  int m_nMode;
  QWidget* m_pOwnPQ = nullptr;
};

class CViewFRM_ZebHRV : public CViewFRM_Base {
  Q_OBJECT
 public:
  CViewFRM_ZebHRV(PaneContext context, QWidget* parent);
  std::int64_t OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

 protected:
  void Layout(int w, int h) override;
};

class CViewFRM_HRV_Gr : public CViewFRM_Base {
  Q_OBJECT
 public:
  CViewFRM_HRV_Gr(PaneContext context, QWidget* parent);
  const HrvGraphsLayout& LastLayout() const { return m_layout; }
  QWidget* SecondGraph() const { return m_pInfo; }
  // UWM_HRV_DATA: part 1 the periodogram scale (a ColorPalette or 0), 3 the
  // scatterogram's full scale, 4 its scale; the graphs copy them.
  std::int64_t OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  // Gives both graphs the HRV zebra's current scales.
  void TakeZebraScales();
  // CViewGraphH::Recalc on both graphs.
  void RecalcGraphs();

 protected:
  void Layout(int w, int h) override;
  bool DrawsFocusFrames() const override { return true; }
  std::vector<QWidget*> FramedViews() const override;
  void paintEvent(QPaintEvent* event) override;

 private:
  HrvGraphsLayout m_layout;
};

// The pane of a tree object by the class name of the table; nullptr for a
// class that is not a pane frame.
CViewFRM_Base* CreatePaneFrame(const std::string& className, PaneContext context, QWidget* parent);

// The P-Q view's height in the zebra panes: 80 for mode 1, else 120.
inline int PqViewHeight(int mode) { return mode == 1 ? 80 : 120; }
