#pragma once
// CHoverBitmapButton: the button of the pane button bar. It gives its
// command when pressed (not when released), is drawn raised while the
// pointer is over it, and with auto-repeat on gives the command again
// after 500 ms and then every 200 ms while it is held and the pointer stays
// over it.
//
// CButton3D: the program's own push button, check box and radio button,
// drawn with shades computed from a face colour (ButtonShades).

#include <QAbstractButton>
#include <QTimer>
#include <QToolButton>

#include <cstdint>

class CHoverBitmapButton : public QToolButton {
  Q_OBJECT
 public:
  static constexpr int kFirstRepeatMs = 500;
  static constexpr int kRepeatMs = 200;
  explicit CHoverBitmapButton(QWidget* parent = nullptr);
  void SetAutoRepeatCommand(bool on) { m_bRepeat = on; }
  bool Hovering() const { return m_bHover; }

 signals:
  void command();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QTimer m_timer;
  bool m_bHover = false;
  bool m_bRepeat = false;
};

// The shades of a 3D button (colours 0x00BBGGRR per channel).
struct ButtonShades {
  std::uint32_t highlight = 0, light = 0, face = 0, midShadow = 0, shadow = 0, darkShadow = 0, darkMidShadow = 0;
};
// Kind 3 (the expand button): light = face + 51, mid-shadow = face - 51 per
// channel; the other kinds take the system colours given and put the mid
// shades half way (integer arithmetic, toward zero).
ButtonShades ComputeButtonShades(int kind, std::uint32_t face, std::uint32_t highlight, std::uint32_t light,
                                 std::uint32_t shadow, std::uint32_t darkShadow);

class CButton3D : public QAbstractButton {
  Q_OBJECT
 public:
  enum Kind { Push = 0, Check = 1, Radio = 2, FacePush = 3 };
  explicit CButton3D(Kind kind = Push, QWidget* parent = nullptr);
  void SetFaceColor(std::uint32_t colorRef);
  const ButtonShades& Shades() const { return m_shades; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void UpdateColours();
  Kind m_kind;
  std::uint32_t m_face = 0;
  ButtonShades m_shades;
};
