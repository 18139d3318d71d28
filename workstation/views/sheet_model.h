#pragma once
// CSheetModel: the full-disclosure sheet (CViewList) without a window. The
// sheet is a column of rows, each a run of consecutive frames of the shown
// channels at a slow paper speed (2.5, 5 or 10 mm/s) and amplitude (1, 2
// or 5 mm/mV). Only one row is kept: BuildRow filters and compresses the
// row at m_nRowStart to one minimum/maximum pair per pixel column and
// lists the columns of the marks in it; the renderer builds and draws the
// rows one after the other.
//
// Every division by a row length, width or row count is guarded: a drawing
// width, row length or row count of 0 or less lays out, draws and moves
// nothing. Each row's clock time comes from its own first frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "workstation/core/quorvel_doc.h"
#include "workstation/views/view_metrics.h"

namespace SheetScale {
inline constexpr int kSamplesPerCell[3] = {1600, 800, 400};
inline constexpr int kColumnStep[3] = {4000000, 2000000, 1000000};
inline constexpr int kMvDivisor[3] = {10, 5, 2};  // cell height / this = pixels per millivolt
inline constexpr int kAmplMmPerMv[3] = {1, 2, 5};
inline constexpr const char* kSpeedText[3] = {"2.5", "5", "10"};
}  // namespace SheetScale

// Bar commands of the sheet's pane.
namespace SheetCommand {
inline constexpr int SpeedUp = 32817;
inline constexpr int SpeedDown = 32818;
inline constexpr int AmplDown = 32819;
inline constexpr int AmplUp = 32820;
inline constexpr int PrevSheet = 32825;
inline constexpr int NextSheet = 32827;
inline constexpr int GapUp = 32830;
inline constexpr int GapDown = 32831;
}  // namespace SheetCommand
inline constexpr int ID_SHEET_TO_REPORT = 32795;     // "Добавить в отчет"
inline constexpr int ID_MOVE_TO_SHEET_START = 32889;  // "Переместить в начало листа"

// The add-sheet dialog's choice as a height in centimetres: 0 (and any
// other value) a full page of 25.5, 1 a half of 12, 2 a third of 8, 3 the
// entered height (4 to 25).
inline constexpr int kSheetHeightMinCm = 4;
inline constexpr int kSheetHeightMaxCm = 25;
double SheetHeightCm(int choice, int enteredHeight);

struct SheetPoint {
  int x = 0;
  int y = 0;
};

// The outline of the strip window on the sheet: a rectangle on its first
// row and, when the window runs past the row's end, the part on the next.
struct SheetHighlight {
  bool shown = false;
  int x = 0, y = 0, w = 0, h = 0;        // first part
  bool continued = false;
  int x2 = 0, y2 = 0, w2 = 0;            // the part on the next row (open at the left)
};

class CSheetModel {
 public:
  static constexpr int kMaxColumns = 2000;
  static constexpr int kMaxPoints = 2 * kMaxColumns;
  static constexpr int kSettleFrames = 512;

  explicit CSheetModel(ViewBaseMetrics& metrics);

  CQuorvelDoc* Doc() const { return m_metrics.m_pDoc; }
  bool HasRecord() const { return Doc() && Doc()->HasRecord(); }
  ViewBaseMetrics& Metrics() { return m_metrics; }
  // The view that owns the model, skipped when the position is broadcast.
  void SetSelf(IDocumentView* self) { m_self = self; }

  // Frames per row; sets m_nColumns, m_nPxPerMvSheet, m_nRowH and m_nRows.
  SampleIndex CalcLayout();
  // Builds the row at m_nRowStart (may move it back at the record end);
  // returns the columns written.
  int BuildRow();
  // Lays out again and keeps the sheet's end in step.
  void Relayout();
  // Nothing can be drawn or hit (no record, no width, no rows).
  bool Degenerate() const;
  int ShownChannels() const;
  int FirstLineY() const;
  // The clock (time_t) of the row starting at frame `rowStart`.
  std::int64_t RowTime(SampleIndex rowStart) const;
  // "Отведения: ..." with the scales and filters; `report` gives the
  // report's "ЭКГ Лист    Отведения: ...".
  std::string Caption(bool report) const;
  SheetHighlight Highlight() const;

  // UWM_POSITION; returns whether the whole sheet must be repainted.
  bool OnPosition(SampleIndex pos, std::int64_t lParam);
  // The frame under a client point, or nullopt when nothing is laid out.
  std::optional<SampleIndex> SampleAtPoint(int x, int y) const;
  // A click or drag; bForce 0 ignores a move that stays in one place.
  bool SetPosFromPoint(int x, int y, bool bForce);
  // Command 32889 at the pointer's last point.
  bool MoveToSheetStart();
  // A bar command; afterwards the sheet takes the position again.
  void OnBarCommand(int id);
  bool CommandEnabled(int id) const;
  // Every key then broadcasts the (clamped) position.
  enum class SheetKey { PageUp, PageDown, Left, Right, Up, Down, Other };
  void OnKey(SheetKey key);

  // ===== Members =====
  std::array<std::array<SheetPoint, kMaxPoints>, 3> m_pts{};
  std::vector<std::pair<int, int>> m_listEventCols;
  std::vector<std::pair<int, int>> m_listEpisodeCols;
  int m_nSpeed = 1, m_nAmpl = 1;
  SampleIndex m_nRowStart = 0;
  SampleIndex m_nSheetStart = 0, m_nSheetEnd = 0;
  SampleIndex m_nWinStart = 0, m_nWinEnd = 800;
  int m_ptLastX = 0, m_ptLastY = 0;
  SampleIndex m_nRowSamples = 0;
  int m_nColumns = 0;
  int m_nChanSpacing = 6;
  int m_nRowGap = 2;
  int m_nPxPerMvSheet = 0;
  int m_bDragging = 0;
  std::array<int, 3> m_bShowChan{1, 0, 0};
  int m_nRows = 0;
  int m_nRowH = 0;
  int m_nHighlightW = 0;

 private:
  int Spc() const { return SheetScale::kSamplesPerCell[m_nSpeed]; }
  void Broadcast(bool includeSelf);

  ViewBaseMetrics& m_metrics;
  IDocumentView* m_self = nullptr;
};
