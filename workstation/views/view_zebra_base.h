#pragma once
// What the two zebras share: the label column of 100 pixels at the left,
// the value column at the right (as wide as " = 24:09:2_4 "), the whole
// record across the data area between them, the red position line, the
// drag that moves the record position and the painting through a picture
// of the whole client. The classifier zebra (CViewZebra2) and the HRV
// zebra (CViewZebraH) draw their rows; this base does the rest.

#include <QImage>

#include <string_view>
#include <vector>

#include "workstation/core/document_view.h"
#include "workstation/views/colour_scale.h"
#include "workstation/views/view_base.h"

// Copies a picture of w x h scale colours (0x00BBGGRR) into `image`
// (made RGB32 of that size when it is not).
void CopyScaleImage(const std::vector<ScaleColour>& pixels, int w, int h, QImage& image);

class CViewZebraBase : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  static constexpr int kLabelW = 100;

  CViewZebraBase(CQuorvelDoc* doc, QWidget* parent);
  ~CViewZebraBase() override;

  // The client as it would be painted now.
  QImage RenderClient();
  int ValueW() const { return m_nValueW; }
  SampleIndex Cursor() const { return m_nCursor; }
  // Client x of a record position.
  int XOfPosition(SampleIndex pos) const;

  // A row's short name from (x, 1) in Arial 14, in a smaller height when
  // it would run past `right` (the row's switches), clipped there at worst.
  static void DrawRowLabel(platform::gui::DrawContext& dc, std::string_view text, int x, int right);
  // Where a row's name has to end: a few pixels before its first switch
  // ("+"/"-" of a graph at 76, of a group at 86), or at the label's edge.
  static int LabelRight(bool hasGraph, bool isGroup) { return hasGraph ? 72 : isGroup ? 82 : 97; }

 protected:
  // Joins the document's views once and measures the value column.
  void AttachToDocument();
  // Moves the record position to the data-area column `x` and broadcasts it.
  void SetPositionFromX(int x);
  virtual void Draw(platform::gui::DrawContext& dc) = 0;

  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  int m_nValueW = 0, m_nValueW0 = 0;
  SampleIndex m_nCursor = 0;
  bool m_bCaptured = false;
  int m_nLastDrawW = -1;

 private:
  bool m_bRegistered = false;
};
