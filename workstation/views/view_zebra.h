#pragma once
// CViewZebra2: the classifier zebra. One row per shown mark type with the
// whole record across the data area (the pictures of CZebraModel), the
// heart-rate row pinned on top, rows opened into 60-pixel graphs, the value
// column with each type's count or total time, and the position as a red
// line. A click moves the position and chooses the current mark type;
// the context menu opens or closes every row, turns the pauses of the
// current type into artefact or removes the atrial-fibrillation marks.

#include <QImage>

#include <array>
#include <vector>

#include "workstation/core/document_view.h"
#include "workstation/views/view_base.h"
#include "workstation/views/zebra_model.h"

// Copies a picture of w x h scale colours (0x00BBGGRR) into `image`
// (made RGB32 of that size when it is not).
void CopyScaleImage(const std::vector<ScaleColour>& pixels, int w, int h, QImage& image);

// Commands of the view's context menu.
inline constexpr int ID_ZEBRA_EXPAND_ALL = 32890;
inline constexpr int ID_ZEBRA_COLLAPSE_ALL = 32891;
inline constexpr int ID_ZEBRA_PINNED_CLICK = 32893;
inline constexpr int ID_ZEBRA_TO_ARTEFACT = 34000;

class CViewZebra2 : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewZebra2(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewZebra2() override;

  void OnInitialUpdate() override;
  void Rebuild();
  void Relayout();
  // Runs a command of the context menu; false when it is not one.
  bool OnCommand(int commandId);
  // The fourth item of the context menu for the current type: its text,
  // empty when disabled.
  std::string ArtefactItemText() const;

  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  QImage RenderClient();
  const CZebraModel& Model() const { return m_model; }
  int ValueW() const { return m_nValueW; }
  SampleIndex Cursor() const { return m_nCursor; }
  bool PinnedClick() const { return m_bPinnedClick; }
  // Client x of a record position.
  int XOfPosition(SampleIndex pos) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void OnSize(int cx, int cy) override;

 private:
  void SetPositionFromX(int x);
  void ClickRow(int x, int y);
  void SelectType(int type);
  void EnsureVisible(int type);
  void RefreshImages();
  void Draw(platform::gui::DrawContext& dc);
  int DrawRow(platform::gui::DrawContext& dc, int type, int y);
  void DrawGraph(platform::gui::DrawContext& dc, int type, int y);
  std::string ValueText(int type) const;

  CZebraModel m_model;
  std::array<QImage, kMarkTypeCount> m_rowImages;
  int m_nValueW = 0, m_nValueH = 0, m_nValueW0 = 0;
  SampleIndex m_nCursor = 0;
  bool m_bPinnedClick = true;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
  int m_nLastDrawW = -1;
};
