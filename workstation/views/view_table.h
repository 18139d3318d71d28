#pragma once
// CViewTable: the hourly tables view. Draws the document's hourly event
// table (fixed header lines and left columns, both scroll bars), moves the
// record position to the hour or to the first event of a clicked column
// in that hour, pastes the four report tables into the report and exports
// the table to an .xlsx workbook.

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "workstation/core/document_view.h"
#include "workstation/views/table_renderer.h"
#include "workstation/views/view_base.h"

class IReportInsert;

class QCheckBox;
class QScrollBar;

// "Добавление таблиц в отчет ": the four tables to paste.
class CDlgAddTables : public QDialog {
  Q_OBJECT

 public:
  CDlgAddTables(const std::array<int, 4>& chosen, QWidget* parent = nullptr);
  std::array<int, 4> Chosen() const;
  QCheckBox* Box(int i) const { return m_boxes[static_cast<std::size_t>(i)]; }

 private:
  std::array<QCheckBox*, 4> m_boxes{};
};

class CViewTable : public CViewBase00, public IDocumentView {
  Q_OBJECT

 public:
  explicit CViewTable(CQuorvelDoc* doc, QWidget* parent = nullptr);
  ~CViewTable() override;

  void OnInitialUpdate() override;
  void UpdateScrollSizes();
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) override;

  // Command 32796: asks for the tables when `ask`, then pastes them.
  void ChooseTables();
  // The tables chosen last (the first when none is) into `report`, without
  // asking: the built report's tables section.
  void InsertChosenTables(IReportInsert& report);
  // Command 33926: asks for the file (the record's folder and name +
  // ".xlsx"), writes the workbook and offers to open it; 0, -1 or -2.
  int ExportToExcel();
  // The workbook of the current table without asking (also for tests).
  int ExportToFile(const std::string& path, std::string* error = nullptr);

  void SelectCell(int x, int y);
  QImage RenderClient();
  // Drops the cached picture of the table (the next paint draws it anew).
  void InvalidateTable() { m_cache = QImage(); }
  HourTableData Data() const;
  int ColW() const { return m_nColWidth; }
  int RowH() const { return m_nRowHeight; }
  int ScrollX() const { return m_nScrollX; }
  int SelCol() const { return m_nSelCol; }
  int SelRow() const { return m_nSelRow; }

  std::array<int, 4> m_bTable{1, 1, 1, 1};
  int m_bAskTables = 0;
  // The dialog of ChooseTables; tests replace it (nullopt = Cancel).
  std::function<std::optional<std::array<int, 4>>(const std::array<int, 4>&)> m_askTables;
  // Asks for the workbook's path (empty = cancelled); tests replace it.
  std::function<std::string(const std::string& proposed)> m_askPath;
  // Opens the written workbook with the desktop's default application.
  std::function<void(const std::string& path)> m_openFile;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  HourTableScreen Screen() const;
  int OffsetSeconds() const;
  bool Night() const;
  void LayoutHScroll();

  int m_nColWidth = 60, m_nRowHeight = 18;
  int m_nSelCol = -1, m_nSelRow = -1;
  int m_nCursorCol = 0;
  int m_nScrollX = 0;
  bool m_bCaptured = false;
  bool m_bRegistered = false;
  QScrollBar* m_hScroll = nullptr;
  // The table without the cursor, for the scroll position and size it was
  // drawn at; a position change repaints only the cursor over it.
  QImage m_cache;
  int m_nCacheX = -1, m_nCacheY = -1;
};
