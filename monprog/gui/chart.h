#pragma once
// The chart the live ECG probe draws on: channels of points over an x range
// (days) and a y range. ChartWidget is ours; tests put a recording fake in
// its place.

#include <QWidget>

#include <vector>

namespace monprog {

class IChart {
 public:
  virtual ~IChart() = default;
  virtual void SetChannels(int count) = 0;
  virtual void SetColour(int channel, QColor colour) = 0;
  virtual void SetRange(double xFrom, double xTo, double yFrom, double yTo) = 0;
  virtual void AddPoint(double x, double y, int channel) = 0;
  virtual void Clear() = 0;
  virtual QWidget* Widget() = 0;  // null for a chart without a window
};

class ChartWidget : public QWidget, public IChart {
 public:
  explicit ChartWidget(QWidget* parent = nullptr);
  void SetChannels(int count) override;
  void SetColour(int channel, QColor colour) override;
  void SetRange(double xFrom, double xTo, double yFrom, double yTo) override;
  void AddPoint(double x, double y, int channel) override;
  void Clear() override;
  QWidget* Widget() override { return this; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Channel {
    QColor colour = Qt::black;
    std::vector<QPointF> points;
  };
  std::vector<Channel> m_channels;
  double m_x0 = 0, m_x1 = 1, m_y0 = 0, m_y1 = 1;
};

}  // namespace monprog
