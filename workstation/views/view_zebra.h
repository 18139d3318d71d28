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

#include "platform/gui/picture.h"
#include "workstation/views/view_zebra_base.h"
#include "workstation/views/zebra_model.h"

// Commands of the view's context menu.
inline constexpr int ID_ZEBRA_EXPAND_ALL = 32890;
inline constexpr int ID_ZEBRA_COLLAPSE_ALL = 32891;
inline constexpr int ID_ZEBRA_PINNED_CLICK = 32893;
inline constexpr int ID_ZEBRA_TO_ARTEFACT = 34000;
inline constexpr int ID_ZEBRA_TO_REPORT = 33925;  // "Добавить классификатор в отчет"

class CViewZebra2 : public CViewZebraBase {
  Q_OBJECT

 public:
  explicit CViewZebra2(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewZebra2() override;

  void OnInitialUpdate() override;
  void Rebuild();
  void Relayout();
  // Runs a command of the context menu; false when it is not one.
  bool OnCommand(int commandId);
  // The classifier as a picture into the report (command 33925); false
  // without a record or a report.
  bool AddToReport();
  // That picture (empty without a record); the built report takes it too.
  platform::gui::Picture ReportPicture();
  // The fourth item of the context menu for the current type: its text,
  // empty when disabled.
  std::string ArtefactItemText() const;

  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  const CZebraModel& Model() const { return m_model; }
  bool PinnedClick() const { return m_bPinnedClick; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void OnSize(int cx, int cy) override;
  void Draw(platform::gui::DrawContext& dc) override;

 private:
  void ClickRow(int x, int y);
  void SelectType(int type);
  void EnsureVisible(int type);
  void RefreshImages();
  int DrawRow(platform::gui::DrawContext& dc, int type, int y);
  void DrawGraph(platform::gui::DrawContext& dc, int type, int y);
  std::string ValueText(int type) const;

  CZebraModel m_model;
  std::array<QImage, kMarkTypeCount> m_rowImages;
  int m_nValueH = 0;
  bool m_bPinnedClick = true;
};
