/*
 * Presents a QSplitter in terms of its shown panes, translating between those positions and Qt's
 * own indexes, which count hidden widgets too. A handle turns mouse input into a press, moves and
 * a release; the splitter passes each to a virtual hook, and the position returned by the move
 * hook is where the handle goes.
 */
#include "platform/gui/splitter.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <numeric>

namespace platform::gui {

Splitter::Splitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
  setOpaqueResize(true);
  setChildrenCollapsible(false);
}

int Splitter::PaneCount() const {
  int n = 0;
  // isHidden is true just for a widget hidden itself, so panes count even before the splitter is
  // on screen.
  for (int i = 0; i < count(); ++i) n += widget(i)->isHidden() ? 0 : 1;
  return n;
}

// With widgets A, hidden B and C, index 1 gives C. A negative or too large index gives null.
QWidget* Splitter::Pane(int index) const {
  for (int i = 0; i < count(); ++i) {
    if (widget(i)->isHidden()) continue;
    if (index-- == 0) return widget(i);
  }
  return nullptr;
}

std::vector<int> Splitter::PaneSizes() const {
  const QList<int> all = sizes();
  std::vector<int> result;
  for (int i = 0; i < count(); ++i) {
    if (!widget(i)->isHidden()) result.push_back(all.value(i));
  }
  return result;
}

// Hidden widgets get 0 without using up an entry: {100, 200} around a hidden middle widget becomes
// 100, 0, 200. Surplus entries are ignored.
void Splitter::SetPaneSizes(const std::vector<int>& paneSizes) {
  QList<int> all;
  std::size_t next = 0;
  for (int i = 0; i < count(); ++i) {
    if (widget(i)->isHidden()) {
      all.append(0);
    } else {
      all.append(next < paneSizes.size() ? std::max(0, paneSizes[next]) : 0);
      ++next;
    }
  }
  setSizes(all);
}

void Splitter::SetPaneSize(int index, int size) {
  std::vector<int> current = PaneSizes();
  const int n = static_cast<int>(current.size());
  if (index < 0 || index >= n) return;
  const int total = std::accumulate(current.begin(), current.end(), 0);
  current[static_cast<std::size_t>(index)] = std::max(0, size);
  if (n > 1) {
    // The total is kept: setting pane 0 of {100, 200, 300} to 150 leaves 600 - 350 = 250 for the
    // last pane.
    const int filler = index == n - 1 ? n - 2 : n - 1;
    int others = 0;
    for (int i = 0; i < n; ++i) {
      if (i != filler) others += current[static_cast<std::size_t>(i)];
    }
    current[static_cast<std::size_t>(filler)] = std::max(0, total - others);
  }
  SetPaneSizes(current);
}

// This changes only the pointer shape of existing handles; the lock itself is tested when a button
// goes down. Handles made later are covered by createHandle.
void Splitter::SetDraggable(bool draggable) {
  m_draggable = draggable;
  for (int i = 0; i < count(); ++i) {
    if (QSplitterHandle* h = handle(i)) {
      if (draggable) {
        h->unsetCursor();
      } else {
        h->setCursor(Qt::ArrowCursor);
      }
    }
  }
}

void Splitter::OnResized(QSize, QSize) {}
void Splitter::OnDragStart(int) {}
int Splitter::OnDragMove(int, int position) { return position; }
void Splitter::OnDragEnd(int) {}

QSplitterHandle* Splitter::createHandle() {
  auto* h = new SplitterHandle(orientation(), this);
  if (!m_draggable) h->setCursor(Qt::ArrowCursor);
  return h;
}

void Splitter::resizeEvent(QResizeEvent* event) {
  // The base class lays out the panes first, so the hook can read and correct the new sizes.
  QSplitter::resizeEvent(event);
  OnResized(event->oldSize(), event->size());
  emit resized(event->oldSize(), event->size());
}

// With A, hidden B and C, the handle before C has one shown pane in front of it and is bar 0.
int Splitter::BarOfHandle(const QSplitterHandle* h) const {
  // Handle i stands before widget i; count the shown panes in front of it.
  int shown = 0;
  for (int i = 0; i < count(); ++i) {
    if (handle(i) == h) return shown - 1;
    if (!widget(i)->isHidden()) ++shown;
  }
  return -1;
}

void Splitter::HandlePressed(int bar) {
  m_draggingBar = bar;
  OnDragStart(bar);
  emit dragStarted(bar);
}

int Splitter::HandleMoved(int bar, int position) { return OnDragMove(bar, position); }

void Splitter::HandleReleased(int bar) {
  // Cleared before the hook and the signal, so IsDragging is already false inside them.
  m_draggingBar = -1;
  OnDragEnd(bar);
  emit dragFinished(bar);
}

SplitterHandle::SplitterHandle(Qt::Orientation orientation, Splitter* parent)
    : QSplitterHandle(orientation, parent), m_splitter(parent) {}

void SplitterHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_splitter->IsDraggable()) {
    event->ignore();
    return;
  }
  m_pressed = true;
  // Where in the bar it was grabbed; subtracting this later keeps the bar from jumping to the
  // mouse.
  m_offset = Pick(event->position().toPoint());
  m_bar = m_splitter->BarOfHandle(this);
  m_splitter->HandlePressed(m_bar);
  event->accept();
}

void SplitterHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!m_pressed || !(event->buttons() & Qt::LeftButton)) return;
  // Measured in the splitter, because the handle itself moves during the drag. Grabbed 2 pixels
  // in, with the mouse at 302, the bar is asked to go to 300.
  const int position = Pick(m_splitter->mapFromGlobal(event->globalPosition().toPoint())) - m_offset;
  moveSplitter(m_splitter->HandleMoved(m_bar, position));
  event->accept();
}

void SplitterHandle::mouseReleaseEvent(QMouseEvent* event) {
  if (!m_pressed || event->button() != Qt::LeftButton) return;
  m_pressed = false;
  m_splitter->HandleReleased(m_bar);
  event->accept();
}

}  // namespace platform::gui
