#pragma once
// The template tab's two grids on ECG paper. CViewShabList shows one cell
// per QRS template (the averaged three-lead shape, its population and
// class) and, while a calculation runs, its progress; CViewShabShow shows
// the raw ECG of every member of the template chosen in the list. Both
// derive from CViewShabBase, which lays the cells out (CShabGrid), scrolls
// by rows, frames the current and the selected cells and handles the keys,
// the mouse with Ctrl-drag selection and the scale buttons of the pane.
//
// The two views talk with UWM_SHAB_SELECT and UWM_SHAB_SELCOUNT; each finds
// the other among the document's views. A click on a complex moves the
// record position there and has the strips select it.

#include <QImage>

#include <functional>
#include <string>
#include <vector>

#include "workstation/core/document_view.h"
#include "workstation/views/shab_cells.h"
#include "workstation/views/shab_grid.h"
#include "workstation/views/template_commands.h"
#include "workstation/views/view_base.h"

class CViewShabList;
class CViewShabShow;

// Modifier flags of OnCellMouse.
inline constexpr int kShabMouseControl = 0x08;

class CViewShabBase : public CViewBaseMM, public IDocumentView {
  Q_OBJECT

 public:
  CViewShabBase(CQuorvelDoc* doc, QWidget* parent, bool captions, const char* speedKey, const char* amplKey);
  ~CViewShabBase() override;

  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  bool OnMouseWheel(int zDelta) override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  void Relayout();
  void EnsureCellVisible(int cell);
  // A key of the grid; true when it was one.
  bool OnGridKey(int qtKey);
  // The client as it would be painted now.
  QImage RenderClient();

  CShabGrid& Grid() { return m_grid; }
  const CShabGrid& Grid() const { return m_grid; }
  int CurrentCell() const { return m_grid.m_nCurCell; }
  // The status text last given to the pane.
  const std::string& StatusText() const { return m_strStatus; }

  virtual void OnCellMouse(int flags, int x, int y) = 0;

 protected:
  // Draws cell `cell` at the current origin; true when it is to be framed
  // as current.
  virtual bool DrawCell(platform::gui::DrawContext& dc, int cell) = 0;
  virtual void DrawContent(platform::gui::DrawContext& dc);
  virtual void UpdateStatus() = 0;
  // The views' work is refused while a calculation fills the lists.
  bool Busy() const;

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  // Tab belongs to the grid (it moves to the other template view).
  bool focusNextPrevChild(bool) override { return false; }
  void OnScrolled() override;

  void DrawGrid(platform::gui::DrawContext& dc);
  // The three traces of a cell centred in their lead bands; leads of
  // `greyLeads` in grey.
  void DrawTraces(platform::gui::DrawContext& dc, const ShabCellTrace& trace, int greyLeads,
                  platform::gui::COLORREF colour);
  void SetStatus(const std::string& text);
  void UpdateBar();
  std::int64_t ToPane(std::uint32_t code, std::int64_t wParam, std::int64_t lParam);
  CViewShabList* ListView() const;
  CViewShabShow* ShowView() const;

  CShabGrid m_grid;
  bool m_bCaptured = false;
  int m_nDragFlags = 0;  // the modifier flags of the button press
  int m_nMouseCell = 0;
  std::string m_strStatus;

 private:
  const char* m_speedKey;
  const char* m_amplKey;
  bool m_bInLayout = false;
  bool m_bRegistered = false;
};

class CViewShabList : public CViewShabBase {
  Q_OBJECT

 public:
  explicit CViewShabList(CQuorvelDoc* doc, QWidget* parent = nullptr);

  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  void OnCellMouse(int flags, int x, int y) override;

  int Progress() const { return m_nProgress; }
  int ShowSelected() const { return m_nShowSel; }
  // The whole templates selected (slot numbers).
  std::vector<int> SelectedSlots() const;
  // The slot of list cell `cell`, or -1.
  int SlotOfCell(int cell) const;

 protected:
  bool DrawCell(platform::gui::DrawContext& dc, int cell) override;
  void DrawContent(platform::gui::DrawContext& dc) override;
  void UpdateStatus() override;

 private:
  void OnShabSelect(int n, int code);
  void SelectTemplate(int n);
  void Reset();

  int m_nShowSel = 0;
  int m_nProgress = 0;
};

class CViewShabShow : public CViewShabBase {
  Q_OBJECT

 public:
  explicit CViewShabShow(CQuorvelDoc* doc, QWidget* parent = nullptr);

  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  void OnCellMouse(int flags, int x, int y) override;

  // The slot shown, or -1.
  int ShownSlot() const { return m_nSlot; }
  // Beat-list indices of the selected complexes.
  std::vector<std::size_t> SelectedBeats() const;
  const std::vector<std::size_t>& Members() const { return m_members; }
  // After an edit of the beats or templates: the template of list cell
  // `listCell` again, its selection cleared, the record position left
  // where it is.
  void Refresh(int listCell);

 protected:
  bool DrawCell(platform::gui::DrawContext& dc, int cell) override;
  void DrawContent(platform::gui::DrawContext& dc) override;
  void UpdateStatus() override;
  void timerEvent(QTimerEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // `click`: the first member is clicked (the record goes there).
  void ShowTemplate(int listCell, bool selectAll, bool click);
  void Recount();
  void StopAutoScroll();

  std::vector<std::size_t> m_members;
  int m_nSlot = -1;
  int m_nTimerUp = 0, m_nTimerDown = 0;
};

// The selection of the two views as the document's template commands take
// it: the whole templates of the list and, when the shown template is not
// one of them, the complexes selected in the complexes view.
ShabSelection GatherShabSelection(const CViewShabList* list, const CViewShabShow* show);

// The template views of the document (nullptr when absent).
CViewShabList* FindShabList(CQuorvelDoc& doc);
CViewShabShow* FindShabShow(CQuorvelDoc& doc);

// Selects, in the template views, the template of the beat that contains
// record frame `sample` (from its position to position + width) and its
// complex in the complexes view; `showTab` brings the template tab up
// first. Tells the user and returns false when the frame is in no beat or
// the beat's template is not shown.
bool SelectTemplateOfSample(CQuorvelDoc& doc, SampleIndex sample, const std::function<void()>& showTab);
