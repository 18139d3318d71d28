#pragma once
// Splitter: the splitter windows of the tab tree, over QSplitter.
//
// A splitter holds one row or one column of panes. The workstation keeps
// the sizes of its rows as fractions and enforces its own minimums, so this
// class offers what that needs: the sizes of the shown panes (hidden
// placeholder panes are skipped), setting them, a gap between panes, bars
// that can be locked, and hooks a derived splitter overrides (or signals to
// connect) for a resize, the start, each step and the end of a bar drag. The
// step hook may change the position the bar moves to, which is how minimum
// pane sizes are kept while dragging.
//
// Panes follow the mouse while a bar is dragged (opaque resize). Sizes are
// in pixels along the splitter's direction: heights for rows, widths for
// columns. QSplitter's own limits (minimum size hints of the panes) still
// apply on top of the hooks.

#include <QSplitter>
#include <QSplitterHandle>

#include <vector>

namespace platform::gui {

class Splitter : public QSplitter {
  Q_OBJECT

 public:
  explicit Splitter(Qt::Orientation orientation, QWidget* parent = nullptr);

  // The panes that are not hidden, in order.
  int PaneCount() const;
  QWidget* Pane(int index) const;
  std::vector<int> PaneSizes() const;
  // Sizes of the shown panes in order; missing ones become 0.
  void SetPaneSizes(const std::vector<int>& sizes);
  // Sets one pane's size; the last pane takes what the others leave (when
  // `index` is the last pane, the one before it does).
  void SetPaneSize(int index, int size);

  // Locked bars cannot be dragged.
  void SetDraggable(bool draggable);
  bool IsDraggable() const { return m_draggable; }
  // The gap between panes (the bar's thickness) in pixels.
  void SetGap(int pixels) { setHandleWidth(pixels); }
  bool IsDragging() const { return m_draggingBar >= 0; }

 signals:
  void resized(QSize oldSize, QSize newSize);
  // `bar` k lies between shown panes k and k + 1.
  void dragStarted(int bar);
  void dragFinished(int bar);

 protected:
  // Hooks for a derived splitter; the defaults do nothing (the signals are
  // emitted after them).
  virtual void OnResized(QSize oldSize, QSize newSize);
  virtual void OnDragStart(int bar);
  // Returns the position (in the splitter's coordinates, along its
  // direction) the bar moves to; `position` is where the mouse puts it.
  virtual int OnDragMove(int bar, int position);
  virtual void OnDragEnd(int bar);

  QSplitterHandle* createHandle() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class SplitterHandle;
  int BarOfHandle(const QSplitterHandle* handle) const;
  void HandlePressed(int bar);
  int HandleMoved(int bar, int position);
  void HandleReleased(int bar);

  bool m_draggable = true;
  int m_draggingBar = -1;
};

// The bar of a Splitter: forwards the drag to the splitter's hooks.
class SplitterHandle : public QSplitterHandle {
  Q_OBJECT

 public:
  SplitterHandle(Qt::Orientation orientation, Splitter* parent);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int Pick(QPoint p) const { return orientation() == Qt::Horizontal ? p.x() : p.y(); }

  Splitter* m_splitter;
  bool m_pressed = false;
  int m_offset = 0;
  int m_bar = -1;
};

}  // namespace platform::gui
