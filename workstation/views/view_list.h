#pragma once
// CViewList: the full-disclosure sheet. What it shows is laid out and built
// by CSheetModel and drawn by the sheet renderer; the widget turns mouse,
// key and document messages into model calls. A click or drag moves the
// record position; the sheet follows the position when it moves elsewhere.
// "Добавить в отчет" puts the sheet into the report through IReportInsert,
// with the sheet's first frame.

#include <QImage>

#include "workstation/core/document_view.h"
#include "workstation/views/sheet_model.h"
#include "workstation/views/view_base.h"

class CViewList : public CViewBaseMM, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewList(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewList() override;

  CSheetModel& Model() { return m_sheet; }
  void OnInitialUpdate() override;
  void OnSize(int cx, int cy) override;
  bool OnMouseWheel(int zDelta) override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;
  // Commands 32795 (the add-sheet dialog, then the sheet to the report at
  // the chosen height) and 32889.
  void OnCommand(int commandId);
  // Where the add-sheet dialog's last choice and entered height are kept
  // (the frame's; the view's own until it is given).
  void SetSheetChoice(int* choice, int* height) {
    m_pSheetChoice = choice ? choice : &m_nOwnChoice;
    m_pSheetHeight = height ? height : &m_nOwnHeight;
  }
  // The sheet into the report at `heightCm`; false without a record or a report.
  bool CopySheetToReport(double heightCm);
  QImage RenderClient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // UWM_BAR_UPDATE: the enables of the pane's bar.
  void UpdateBar();

  CSheetModel m_sheet;
  bool m_bRegistered = false;
  int m_nOwnChoice = 0, m_nOwnHeight = 24;
  int* m_pSheetChoice = &m_nOwnChoice;
  int* m_pSheetHeight = &m_nOwnHeight;
};
