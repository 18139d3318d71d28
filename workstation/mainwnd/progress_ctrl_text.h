#pragma once
// CProgressCtrlText: a progress bar that paints itself in one pass into an
// off-screen image: the background, the bar as a colour gradient (or a
// brush), and a text over both, in one colour over the bar and another
// over the background (progress_text_model.h holds the arithmetic).

#include <QColor>
#include <QProgressBar>

#include <vector>

class CProgressCtrlText : public QProgressBar {
  Q_OBJECT
 public:
  explicit CProgressCtrlText(QWidget* parent = nullptr);

  // An empty format or style 0 switches the text off.
  void SetBarText(const QString& format, unsigned style);
  void SetBarColours(const QColor& first, const QColor& second = QColor());
  void SetMargins(int left, int top, int right, int bottom);

  QColor m_clrBackground;
  QColor m_clrTextOnBar;
  QColor m_clrTextOnBackground;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<QColor> m_barColours;
  QString m_strFormat;
  unsigned m_nStyle = 0;
  int m_margin[4] = {0, 0, 0, 0};
};
