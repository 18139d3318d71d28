#pragma once
// The grid of equal cells on ECG paper that the template list and the
// complexes view share: the cell size from the speed and amplitude modes,
// the rows and columns that fit the client area, scrolling by whole rows,
// the cell under a point, the keys that move the current cell, the scale
// buttons of the pane bar and the selection of cells. Qt-free; the views
// (view_shab.h) feed it their client size and grid cell and draw what it
// lays out.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Bar commands of the template panes.
namespace ShabCommand {
inline constexpr int SpeedUp = 32817;
inline constexpr int SpeedDown = 32818;
inline constexpr int AmplDown = 32819;
inline constexpr int AmplUp = 32820;
}  // namespace ShabCommand

// Keys the grid moves its current cell with.
enum class ShabKey { PageUp, PageDown, Left, Right, Up, Down };

// Top left of a cell's drawing (its paper, below the caption line) and the
// pitch of the cells, client pixels.
struct ShabCellPlace {
  int x = 0, y = 0;
};

class CShabGrid {
 public:
  // Samples of K per pixel column (K / cell width / 2500 samples a column)
  // and the trace points of a cell, by speed mode 0..4.
  static std::int64_t SpeedConstant(int speed);
  // Pixels of one millivolt as a multiple of the cell height, x 10, by
  // amplitude mode 0..4 (2, 5, 10, 20, 40: 1/5 .. 4 cell heights).
  static int AmplitudeTenths(int amplitude);

  // The cell size in grid cells from the modes.
  void UpdateCellSize();
  // Lays the grid out for a client of w x h pixels. Returns the scroll
  // height: h + rows beyond the visible ones, or 20 when every cell fits.
  int Relayout(int w, int h);

  // First cell of the scroll position; the scroll position counts rows.
  int FirstCell() const;
  int MaxScroll() const { return m_nExtraRows * m_nRowUnit; }
  // Sets the scroll position (kept within 0..MaxScroll()).
  void SetScroll(int pos);
  int Scroll() const { return m_nScroll; }
  // The scroll position that shows `cell`, or nothing when it is visible.
  std::optional<int> ScrollFor(int cell) const;

  // The cell under a client point, within 0..m_nCells - 1 (0 without
  // cells); a point outside the client area counts as its nearest edge.
  int CellFromPoint(int x, int y) const;
  // A client point inside `cell` (used to simulate a click on it).
  ShabCellPlace CellOrigin(int cell) const;
  // Where the drawing of the k-th visible cell starts (caption above it).
  ShabCellPlace CellPlace(int k) const;
  int CaptionHeight() const { return m_bCaptions ? m_nCellH * 4 / 10 : 0; }
  int CellPixelW() const { return m_mX * m_nCellW; }
  int CellPixelH() const { return m_mY * m_nCellH; }
  int VisibleCells() const { return m_nRows * m_nCols; }
  // Points of one lead trace of a cell at the current speed.
  int Points() const;
  // Height of one lead's band in a cell.
  int LeadBand() const { return 2 * (m_nCellH * m_mY / 6); }

  // The current cell after `key`, within 0..m_nCells - 1.
  int KeyTarget(ShabKey key) const;

  // Bar commands: true when the scale changed (then Relayout again).
  bool BarCommand(int id);
  bool BarEnabled(int id) const;
  // Speed modes the grid allows: 2..3 with captions (the list), else 1..3.
  int MinSpeed() const { return m_bCaptions ? 2 : 1; }

  // Selection, one bit per cell; the set grows with the cell count.
  void SetCellCount(int cells);
  bool IsSelected(int cell) const;
  // Returns whether the bit changed. Cells outside 0..m_nCells-1 are ignored.
  bool SetSelected(int cell, bool on);
  void SelectAll(bool on);
  int SelectedCount() const { return m_nSelected; }
  std::vector<int> SelectedCells() const;

  // Layout (the names of the drawing they describe).
  int m_nCells = 0;
  int m_nRowUnit = 1;
  int m_nRows = 1;
  int m_nCols = 1;
  int m_nExtraRows = 0;
  int m_mX = 3;
  int m_mY = 4;
  int m_nGap = 3;
  int m_nCurCell = 0;
  int m_nRowH = 0;
  int m_nSpeed = 2;
  int m_nAmpl = 1;
  bool m_bCaptions = true;
  bool m_bSelectOn = false;  // the state a Ctrl-drag applies
  int m_nCellW = 39, m_nCellH = 39;  // one grid cell, pixels
  int m_nClientW = 0, m_nClientH = 0;

 private:
  int m_nScroll = 0;
  std::vector<bool> m_selBits;
  int m_nSelected = 0;
};

// Display modes of a template pane as stored in profile section "mX_mY":
// a stored value below the range is raised to its lower bound, one above
// it lowered to the upper bound.
int ClampShabMode(int stored, int low, int high);

// The class letter and caption colour of a template's class (0x00BBGGRR),
// "?" for a class without a letter.
struct ShabClassCaption {
  const char* letter;
  std::uint32_t colour;
};
ShabClassCaption ShabCaptionOf(std::int32_t beatClass);

// The status texts of the panes' bars.
// "№ n" (cell + 1) and, when complexes are selected, ", выделено %d QRS комплексов".
std::string ShabListStatus(int currentCell, int selectedComplexes);
// "QRS №n / count" and ", выделено %d" when cells are selected; empty for a
// negative current cell.
std::string ShabShowStatus(int currentCell, int cells, int selected);
// The two lines of the list's progress display.
struct ShabProgressText {
  std::string caption;
  std::string count;
};
ShabProgressText ShabProgress(std::int64_t processed, std::int64_t total);
