/*
 * Keeps the points of each channel in data units and scales them to pixels only while painting, so
 * a resized window needs no stored value changed. Changes to the points or the range ask for a
 * repaint through update(). The channel count has to be set first, since a colour or point for an
 * unknown channel is dropped.
 */
#include "monprog/gui/chart.h"

#include <QPainter>

namespace monprog {

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void ChartWidget::SetChannels(int count) { m_channels.resize(std::size_t(std::max(count, 0))); }

void ChartWidget::SetColour(int channel, QColor colour) {
  if (channel >= 0 && std::size_t(channel) < m_channels.size()) m_channels[std::size_t(channel)].colour = colour;
}

void ChartWidget::SetRange(double xFrom, double xTo, double yFrom, double yTo) {
  m_x0 = xFrom;
  m_x1 = xTo;
  m_y0 = yFrom;
  m_y1 = yTo;
  // Points of the window before are off the new one.
  for (Channel& c : m_channels) c.points.clear();
  update();
}

void ChartWidget::AddPoint(double x, double y, int channel) {
  if (channel < 0 || std::size_t(channel) >= m_channels.size()) return;
  m_channels[std::size_t(channel)].points.emplace_back(x, y);
  update();
}

void ChartWidget::Clear() {
  for (Channel& c : m_channels) c.points.clear();
  update();
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const double w = width() - 1, h = height() - 1;
  const double dx = m_x1 - m_x0, dy = m_y1 - m_y0;
  if (dx <= 0 || dy <= 0) return;
  painter.setPen(QColor(220, 220, 220));
  for (int s = 1; s < 6; ++s) painter.drawLine(QPointF(w * s / 6, 0), QPointF(w * s / 6, h));
  // Horizontal lines stand 5 units of y apart, counted from the lower bound and not from zero.
  for (double y = m_y0; y <= m_y1; y += 5) {
    const double py = h - (y - m_y0) / dy * h;
    painter.drawLine(QPointF(0, py), QPointF(w, py));
  }
  painter.setRenderHint(QPainter::Antialiasing);
  for (const Channel& c : m_channels) {
    painter.setPen(QPen(c.colour, 1.2));
    std::vector<QPointF> pts;
    pts.reserve(c.points.size());
    // Pixel y grows downwards, so the value is taken from h: with y from 0 to 10 and h 100, the
    // value 10 lands at 0, the top edge.
    for (const QPointF& p : c.points) pts.emplace_back((p.x() - m_x0) / dx * w, h - (p.y() - m_y0) / dy * h);
    if (pts.size() > 1) painter.drawPolyline(pts.data(), int(pts.size()));
  }
}

}  // namespace monprog
