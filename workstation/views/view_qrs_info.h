#pragma once
// CViewQRSIno: the small panel beside the ECG strip that lists the beat
// under the mouse pointer (texts from qrs_info.h). The strip hands it a
// copy of the beat; a click on its close cross hides it and tells the pane.

#include <QWidget>

#include <functional>

#include "platform/gui/draw_context.h"
#include "workstation/core/records.h"
#include "workstation/views/view_base.h"

// Draws the panel into a client of `width` x `height`.
void DrawQrsInfo(platform::gui::DrawContext& dc, const QrsBeatRecord& beat, int width, int height,
                 const SysColors& colors);

class CViewQRSIno : public QWidget {
  Q_OBJECT

 public:
  explicit CViewQRSIno(QWidget* parent = nullptr);

  void OnInitialUpdate();
  // Filled by the strip, then redrawn.
  void SetBeat(const QrsBeatRecord& beat);
  const QrsBeatRecord& Beat() const { return m_beat; }
  // Called after the close cross hid the panel (the pane lays itself out).
  void SetOnClose(std::function<void()> onClose) { m_onClose = std::move(onClose); }
  QImage RenderClient() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QrsBeatRecord m_beat;
  std::function<void()> m_onClose;
};
