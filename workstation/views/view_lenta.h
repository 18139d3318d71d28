#pragma once
// CViewLenta: the ECG strip. Three channels of the record around the
// current position on ECG paper, with the beats, R-R band, interval ticks,
// marks, noise, caliper and range selection. What it shows is built by
// CStripModel and drawn by the strip renderer into a cached image; the
// caliper is an XOR overlay repainted over that image while the mouse
// drags. The widget turns mouse, key, wheel, timer and document messages
// into model calls.
//
// The pane that hosts the strip implements IStripHost (caliper readout,
// QRS information panel, bar, frame). The view registers itself with the
// document in OnInitialUpdate and leaves it when destroyed.

#include <QImage>

#include <string>

#include "platform/gui/timers.h"
#include "workstation/core/document_view.h"
#include "workstation/views/strip_host.h"
#include "workstation/views/strip_model.h"
#include "workstation/views/view_base.h"

class CDlgQRSType;

// What a strip fragment sent to the report shows.
struct FragmentOptions {
  std::array<int, 3> channels{1, 1, 1};  // channels 1..3 drawn
  int context = 1;                       // "+ Контекст"
  int qrsMarking = 0;                    // "Разметка QRS"
  int contextLead = 0;                   // 0..2
  std::string caption;
};

class CViewLenta : public CViewBaseMM, public IDocumentView {
  Q_OBJECT

 public:
  static constexpr int IDT_WIDTH_POLL = 777;
  static constexpr int IDT_DEFERRED_REFRESH = 7759;

  explicit CViewLenta(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewLenta() override;

  void SetHost(IStripHost* host);
  // The frame's scale record of the active tab (ApplySavedScale reads it,
  // the bar commands write it).
  void SetSavedScale(StripScaleRecord* scale) { m_strip.m_pSavedScale = scale; }
  // Class letters under the beats (while the QRS-types tab is active).
  void SetClassLetters(bool on) {
    m_strip.m_bClassLetters = on ? 1 : 0;
    Invalidate();
  }
  IStripHost* Host() const { return m_host; }
  CStripModel& Model() { return m_strip; }
  const CStripModel& Model() const { return m_strip; }

  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  bool OnMouseWheel(int zDelta) override;

  // Builds the strip's picture again from the document's lists.
  void BuildStrip();
  SampleIndex CalcWindowSamples() { return m_strip.CalcWindowSamples(); }
  int XToMs(int x) const { return m_strip.XToMs(x); }
  void ApplySavedScale();
  void ClearMeasure();
  void UpdateQrsInfo(int x) { m_strip.UpdateQrsInfo(x); }
  void UpdateScrollSizes();
  void OnBarCommand(int id, int lParam = 0);
  void OnBarUpdate();
  // Timers 777 and 7759 (7759 is started by the editing code).
  void SetTimer(int id, int milliseconds) { m_timers.SetTimer(id, milliseconds); }
  bool TimerRunning(int id) const { return m_timers.IsRunning(id); }
  void OnTimer(int id);

  // IDocumentView.
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  // The selection: a MarkRecord of type kSelectionNone, kSelectionRange or
  // a picked mark's type.
  MarkRecord Selection() const { return m_strip.m_sel; }
  void SetSelection(const MarkRecord& selection);
  // The mark being set by hand; `pending.nType` is the pending state.
  void SetPendingMark(const MarkRecord& pending);
  // WM_COMMAND to the strip: its bar commands, the QRS information panel
  // and the artefact command 32840.
  void OnCommand(int commandId);
  // (Re)starts the one-shot timer IDT_DEFERRED_REFRESH with `delayMs`; when
  // it fires the background refresh is woken.
  void StartDeferredRefresh(int delayMs) { SetTimer(IDT_DEFERRED_REFRESH, delayMs); }

  // The QRS type dialog (created by the first command 32838), or nullptr.
  CDlgQRSType* QrsDialog() const { return m_pDlgQrs; }
  bool EditMode() const { return m_strip.m_bEditQrs != 0; }
  // The context menu at a client point, as shown (the caller runs it).
  void PrepareContextMenu(QPoint client);
  // Command 32793 with `options`: the visible fragment into the report
  // (through IReportInsert, with its start frame); false when nothing is
  // sent (no channel chosen, no record, no report).
  bool AddFragmentToReport(const FragmentOptions& options);
  // Command 32793: the fragment dialog filled from m_frag; on OK with at
  // least one lead the choices are kept and the fragment is sent.
  void OnAddFragmentToReport();
  FragmentOptions m_frag;

  // The client as it would be painted now (static content and overlays).
  QImage RenderClient();
  // Marks the static content stale and schedules a repaint.
  void Invalidate();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void OnScrolled() override;

 private:
  void RenderCache();
  void AfterWindowChange();
  void ToggleEditMode();
  void LeaveEditMode();

  CStripModel m_strip;
  IStripHost m_noHost;
  IStripHost* m_host = &m_noHost;
  platform::gui::TimerSet m_timers;
  QImage m_cache;
  bool m_bDirty = true;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
  QPoint m_ptMouse;
  CDlgQRSType* m_pDlgQrs = nullptr;
};
