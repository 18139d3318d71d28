#pragma once
// CDlgViewBar: the thin bar at the bottom of the strip, full-disclosure and
// template panes: up to 31 small buttons in one row with etched separators,
// tool tips, and one text field (control 1001) for measurements or a
// template caption. The buttons start disabled; the hosted view enables
// them (EnableButton) when it answers the bar's update notice. A press is
// reported by the `command` signal, which the pane forwards to its view.

#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class CDlgViewBar : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kHeight = 26;

  // `buttons`: command ids, 0 = separator, two 0 in a row end the list.
  explicit CDlgViewBar(std::vector<int> buttons, QWidget* parent = nullptr);

  void SetText(const QString& text);
  QString Text() const { return m_text->text(); }
  void SetNavName(const QString& name);
  void EnableButton(int command, bool enable);
  QToolButton* Button(int command) const;
  const std::vector<int>& Buttons() const { return m_nCmd; }
  // x positions of the separator lines drawn (pairs x, x + 1 per slot).
  std::vector<int> SeparatorLines() const;

 signals:
  void command(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateToolTips();

  std::vector<int> m_nCmd;
  QString m_strNavName;
  std::map<int, QToolButton*> m_buttons;
  QLabel* m_text = nullptr;
  int m_textX = 13;
};
