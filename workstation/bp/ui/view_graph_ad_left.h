#pragma once
// CViewGraphADLeft: the analysis view of the BP tab. Stacked pages with
// vertical tabs on the left edge (trends, pressure load, cosinor,
// histograms, signal); the selected page takes the most height, the others
// show their tab and a reduced form. A click in the tab strip selects a
// page, a click right of the legend moves the record position, a drag in
// the signal band moves the trace cursor. The view keeps the study of its
// document (BpStudy), builds the measurement list on its first showing,
// and drives its two companions in the same window: the measurement list
// panel (CDlgADList) and the statistics text (CViewADStatText).

#include <QImage>
#include <QPointer>

#include "platform/gui/commands.h"
#include "workstation/bp/bp_study.h"
#include "workstation/bp/ui/bp_page_painter.h"
#include "workstation/core/document_view.h"
#include "workstation/views/bp_view_interface.h"
#include "workstation/views/view_base.h"

class ViewRegistry;
class CDlgADList;
class CViewADStatText;

inline constexpr int ID_BP_STEP_PREVIOUS = 33976;
inline constexpr int ID_BP_STEP_NEXT = 33977;
inline constexpr int ID_BP_BY_TIME = 33978;
inline constexpr int ID_BP_RECALC = 33979;
inline constexpr int ID_BP_REBUILD = 33980;
inline constexpr int ID_BP_TABLE_TO_REPORT = 33985;

class CViewGraphADLeft : public CViewBase00,
                         public IDocumentView,
                         public IBpAnalysisView,
                         public platform::gui::CommandTarget {
  Q_OBJECT

 public:
  explicit CViewGraphADLeft(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewGraphADLeft() override;

  void OnInitialUpdate() override;
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  // Builds the list and the statistics when not done yet (the BP tab's
  // entry calls it), then redraws and rewrites the statistics text.
  void RaschetAD(bool loadStoredList) override;
  // Refills the list panel and lets its selection follow the position.
  void RefreshMeasurementList() override;
  void SelectPage(int page);
  // The previous (33976) or next (33977) measurement that is not excluded,
  // before (after) the record position, becomes the selected one and the
  // position moves to it; nothing when there is none.
  void StepMeasurement(int command);
  // Loads measurement `index`'s own trace and its display run for the
  // signal page; the trace cursor goes 100 samples before its end.
  void SelectMeasurement(int index);
  // The statistics text of `page` into the companion text view.
  void WriteStatText(int page);
  // The measurement table at the report's caret; nothing for an empty list
  // or without a report.
  void InsertMeasurementTable();
  // After an edit in the list panel or the edit dialog: the statistics
  // again, the pages and the text redrawn.
  void OnListChanged();

  int SelectedPage() const { return m_nPage; }
  int PageCount() const { return m_nPages; }
  int SelectedMeasurement() const { return m_nSelected; }
  int TraceCursor() const { return m_nTraceCursor; }
  bool ByTime() const { return m_bByTime; }
  const BpStudy& Study() const { return m_study; }
  CDlgADList* ListPanel();
  CViewADStatText* StatTextView();

  BpPageData PageData() const;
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
  void SetTraceCursorFromX(int x);
  void PublishCurve();

  BpStudy m_study;
  int m_nPage = 0;
  int m_nPages = 5;
  int m_nSelected = -1;
  int m_nTraceCursor = -1;
  bool m_bByTime = false;
  int m_nDragMode = -1;  // 0 position, 4 trace cursor
  bool m_bRegistered = false;
  QPointer<CDlgADList> m_pList;
  QPointer<CViewADStatText> m_pStatText;
};

// Registers "CViewGraphADLeft", "CDlgADList" and "CViewADStatText".
void RegisterBpViews(ViewRegistry& registry);
