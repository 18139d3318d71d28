#pragma once
// The classifier zebra without a window: one picture row per mark type over
// the whole record (a count table of marks per column, coloured from blue
// for one event to red for eleven or more; durations as a line), the
// activity and heart-rate colour rows, the curves of the open heart-rate
// row, the row layout kept in the document's mark-type table, and the
// commands of the view (open or close rows, current type, pauses into
// artefact, removal of the atrial-fibrillation marks). Qt-free.

#include <array>
#include <cstdint>
#include <vector>

#include "workstation/core/mark_types.h"
#include "workstation/core/records.h"
#include "workstation/views/colour_scale.h"

class CQuorvelDoc;

struct ZebraColours {
  ScaleColour window = ScaleRGB(255, 255, 255);  // empty mark rows
  ScaleColour light = ScaleRGB(227, 227, 227);   // activity and heart-rate rows
};

struct ZebraPoint {
  int x = 0, y = 0;
};

class CZebraModel {
 public:
  static constexpr int kBitmapW = 2048;
  static constexpr int kBitmapH = 8;
  static constexpr int kLabelW = 100;
  static constexpr int kRowH = 18;
  static constexpr int kOpenRowH = 61;
  static constexpr int kGraphH = 60;

  explicit CZebraModel(CQuorvelDoc* doc);

  // Recounts the marks (number, total duration and beats of types 2..44)
  // and repaints every row picture for a data area `drawW` pixels wide.
  // Nothing without a record, a duration or a data area.
  void Rebuild(int drawW, const ZebraColours& colours = {});
  bool Built() const { return m_bBuilt; }
  void Invalidate() { m_bBuilt = false; }
  int DrawW() const { return m_nDrawW; }

  // Pixel (x, y) of a row picture (8 rows of kBitmapW, 0x00BBGGRR).
  const std::vector<ScaleColour>& Row(int type) const { return m_rows[type]; }
  ScaleColour Pixel(int type, int x, int y) const { return m_rows[type][y * kBitmapW + x]; }
  // Marks counted per column of a row (after Rebuild).
  int Count(int type, int column) const;

  // The activity byte (trend point) at record position `pos`, or -1 when
  // the record has no activity data.
  int ActivityAt(SampleIndex pos) const;
  // Trend steps of the heart-rate row: record minutes over the step length,
  // within 1..2048.
  int TrendSteps() const;
  // The three heart-rate curves of the open row (minimum, mean, maximum
  // R-R), y from 0 (200 a minute) to 60 (20 a minute or no value); x in
  // client coordinates.
  const std::array<std::vector<ZebraPoint>, 3>& Curves() const { return m_curves; }

  // --- Layout (in the document's mark-type table).
  // Height of the pinned heart-rate row: 61 when open, else 18.
  int PinnedHeight() const;
  // Row tops of types 2..44 below the pinned row (-1 for a hidden row) and
  // the total height.
  int Relayout();
  int TotalHeight() const { return m_nTotalH; }
  static int RowHeight(const CMarkType& type) { return type.nRowState == 3 ? kOpenRowH : kRowH; }
  // The type of the row at content y (the scroll added), or -1; with
  // `pinnedClick` a point in the pinned row is the heart-rate row.
  int RowAt(int contentY, int clientY, bool pinnedClick) const;
  // A click at x on the row of `type`: right of 83 flips a group, at 83 or
  // left of it a row's graph. Returns whether the layout changed.
  bool ToggleAt(int type, int x);
  void ExpandAll();
  void CollapseAll();
  // The next or previous shown row from the current type, or the current.
  int NeighbourRow(int type, int direction) const;

  // --- Commands.
  // The beats that close the pauses of `type` (the first beat at or after
  // each mark's end), in list order.
  std::vector<std::size_t> PauseClosingBeats(int type) const;
  // Removes every atrial-fibrillation mark in one pass under the mark lock
  // (through the document, which keeps the type counts); the number removed.
  int RemoveFibrillationMarks();

 private:
  void BuildActivityRow(const ZebraColours& colours);
  void BuildHeartRateRow(const ZebraColours& colours);
  void Fill(int type, ScaleColour colour);
  void Column(int type, int x, int width, ScaleColour colour);
  void Add(int type, int column, int amount);

  CQuorvelDoc* m_pDoc;
  int m_nDrawW = 0;
  int m_nCols = 0;  // min(drawW, kBitmapW)
  bool m_bBuilt = false;
  int m_nTotalH = 0;
  std::array<std::vector<ScaleColour>, kMarkTypeCount> m_rows;
  std::vector<std::int32_t> m_counts;  // kMarkTypeCount x kBitmapW
  std::array<std::vector<ZebraPoint>, 3> m_curves;
};

// Rows of the classifier picture for the report, in half-centimetre units:
// 0 for the groups 4, 9, 14 and 35, for types 3, 18 and 26 and for the
// activity row without activity data; 4 for a row with a graph, else 1.
int ZebraReportUnits(const CQuorvelDoc& doc, int type);
