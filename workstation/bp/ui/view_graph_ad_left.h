#pragma once
// CViewGraphADLeft: the analysis view of the BP tab. Stacked pages with
// vertical tabs on the left edge (trends, pressure load, cosinor,
// histograms, signal); the selected page takes the most height, the others
// show their tab. A click in the tab strip selects a page, a click right of
// the legend moves the record position. The view keeps the study of its
// document (BpStudy) and builds the measurement list on its first showing.

#include <QImage>

#include "platform/gui/commands.h"
#include "workstation/bp/bp_study.h"
#include "workstation/core/document_view.h"
#include "workstation/views/view_base.h"

class ViewRegistry;

class CViewGraphADLeft : public CViewBase00, public IDocumentView, public platform::gui::CommandTarget {
  Q_OBJECT

 public:
  explicit CViewGraphADLeft(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewGraphADLeft() override;

  void OnInitialUpdate() override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  // Builds the list and the statistics when not done yet (the BP tab's
  // entry calls it), then redraws.
  void RaschetAD(bool loadStoredList);
  void SelectPage(int page);
  // The previous (33976) or next (33977) measurement that is not excluded,
  // before (after) the record position, becomes the selected one and the
  // position moves to it; nothing when there is none.
  void StepMeasurement(int command);
  // Loads measurement `index` (its trace and display run) and selects it.
  void SelectMeasurement(int index);
  int SelectedPage() const { return m_nPage; }
  int PageCount() const { return m_nPages; }
  int SelectedMeasurement() const { return m_nSelected; }
  const BpStudy& Study() const { return m_study; }

  // The whole client as drawn now.
  QImage RenderClient();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void OnSize(int cx, int cy) override;

 private:
  void SetPositionFromX(int x);

  BpStudy m_study;
  int m_nPage = 0;
  int m_nPages = 5;
  int m_nSelected = -1;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
};

// Draws the view's pages into a client of metrics.m_nWidth x m_nHeight.
void DrawGraphAD(platform::gui::DrawContext& dc, const ViewBaseMetrics& metrics, int page, int pageCount,
                 int selected, const SysColors& colors);

// Registers "CViewGraphADLeft".
void RegisterBpViews(ViewRegistry& registry);
