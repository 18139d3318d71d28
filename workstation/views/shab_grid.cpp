/*
 * Computes the layout, scrolling, hit testing and selection of a grid of equal cells, and the
 * texts shown beside it. The speed and amplitude modes set the cell size in UpdateCellSize;
 * Relayout then derives rows, columns and scroll range from that size, the cell count and the
 * client area. The lookups between cells, points and scroll positions rely on those results, so a
 * change of mode or cell count needs a new Relayout before they are used. Selection is stored per
 * cell index, apart from the layout.
 */
#include "workstation/views/shab_grid.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "workstation/core/records.h"

namespace {

constexpr std::array<std::int64_t, 5> kSpeedK = {2000000, 1000000, 400000, 200000, 100000};
constexpr std::array<int, 5> kPointsPerCell = {3, 6, 16, 30, 60};
constexpr std::array<int, 5> kAmplTenths = {2, 5, 10, 20, 40};
constexpr int kFitScrollHeight = 20;

// Out-of-range modes take the nearest valid one, which keeps the table lookups in bounds.
int Mode(int m) { return std::clamp(m, 0, 4); }

}  // namespace

std::int64_t CShabGrid::SpeedConstant(int speed) { return kSpeedK[static_cast<std::size_t>(Mode(speed))]; }

int CShabGrid::AmplitudeTenths(int amplitude) { return kAmplTenths[static_cast<std::size_t>(Mode(amplitude))]; }

// Changes only the multipliers; rows and columns keep their old values until Relayout runs.
void CShabGrid::UpdateCellSize() {
  switch (m_nSpeed) {
    case 2: m_mX = 2; break;
    case 3: m_mX = 3; break;
    case 4: m_mX = 4; break;
    default: m_mX = 1; break;
  }
  switch (m_nAmpl) {
    case 0: m_mY = 2; break;
    case 1: m_mY = 5; break;
    case 2: m_mY = 9; break;
    default: m_mY = 1; break;
  }
}

// The table holds tenths of a cell width, with two points per column: mode 2 and 39-pixel cells
// give 39 * 16 * 2 / 10 = 124 points, or 62 columns.
int CShabGrid::Points() const {
  return m_nCellW * kPointsPerCell[static_cast<std::size_t>(Mode(m_nSpeed))] * 2 / 10;
}

int CShabGrid::Relayout(int w, int h) {
  m_nClientW = std::max(w, 0);
  m_nClientH = std::max(h, 0);
  // Pitches, columns and rows are held at 1 or more, because they serve as divisors here and in
  // the lookups.
  const int rh = std::max(1, m_nCellH * m_mY + m_nGap + CaptionHeight());
  const int cw = std::max(1, m_nGap + m_mX * m_nCellW);
  m_nCols = std::max(1, m_nClientW / cw);
  m_nRows = std::max(1, m_nClientH / rh);
  m_nRowH = std::max(1, m_nClientH / m_nRows);
  int height = kFitScrollHeight;
  if (m_nRows * m_nCols < m_nCells) {
    // Rounds up to whole rows: 40 cells with 2 rows of 9 visible leave 22, which need 3 extra
    // rows.
    m_nExtraRows = (m_nCells - m_nRows * m_nCols + m_nCols - 1) / m_nCols;
    height = m_nClientH + m_nRowUnit * m_nExtraRows;
  } else {
    m_nExtraRows = 0;
  }
  // The scroll range may have shrunk, so the old position is clamped again.
  SetScroll(m_nScroll);
  return height;
}

int CShabGrid::FirstCell() const { return m_nCols * m_nScroll / std::max(1, m_nRowUnit); }

void CShabGrid::SetScroll(int pos) { m_nScroll = std::clamp(pos, 0, MaxScroll()); }

// Only computes the position; the caller applies it. With 9 columns, 2 visible rows and 40 cells,
// cell 39 lies in row 4, but the range ends at 3, which shows cells from 27 on and so includes it.
std::optional<int> CShabGrid::ScrollFor(int cell) const {
  const int first = FirstCell();
  if (cell >= first && cell < first + m_nCols * m_nRows) return std::nullopt;
  // The row that puts the cell on the top line, kept within the scroll
  // range (the last rows then show at the bottom).
  const int row = std::clamp(cell / std::max(1, m_nCols), 0, MaxScroll() / std::max(1, m_nRowUnit));
  return row * m_nRowUnit;
}

int CShabGrid::CellFromPoint(int x, int y) const {
  // An empty client area must leave here, as the clamp below needs an upper bound of at least 0.
  if (m_nClientW <= 0) return 0;
  x = std::clamp(x, 0, m_nClientW - 1);
  y = std::clamp(y, 0, std::max(0, m_nClientH - 1));
  const int pw = std::max(1, m_nClientW / m_nCols);
  const int ph = std::max(1, m_nClientH / m_nRows);
  // The division can leave spare pixels at the right edge: 800 pixels in 9 columns give a pitch of
  // 88, and x = 799 would fall in a tenth column. The last column takes them, and the last row
  // does the same below.
  const int column = std::min(x / pw, m_nCols - 1);
  const int row = std::min(y / ph, m_nRows - 1);
  const int cell = column + m_nCols * row + FirstCell();
  return std::clamp(cell, 0, std::max(m_nCells - 1, 0));
}

// Gives a point that CellFromPoint maps back to the cell only while the cell is visible. A cell
// above the view gets the first place, and one below it gets a point outside the client area, so
// scroll to it first.
ShabCellPlace CShabGrid::CellOrigin(int cell) const {
  const int k = std::max(0, cell - FirstCell());
  const int pw = m_nClientW / m_nCols;
  const int ph = m_nClientH / m_nRows;
  return {k % m_nCols * pw + 6, k / m_nCols * ph + 6};
}

ShabCellPlace CShabGrid::CellPlace(int k) const {
  const int pw = m_nClientW / m_nCols;
  const int ph = m_nClientH / m_nRows;
  const int rh = m_nCellH * m_mY + m_nGap + CaptionHeight();
  // Half of the space left over in each pitch goes before the drawing: 800 pixels with 9 columns
  // of 81 leave 71, giving a margin of 3. A cell larger than the client would make this negative,
  // hence the floor of 0.
  const int mx = std::max((m_nClientW - (m_nCellW * m_mX + m_nGap) * m_nCols) / m_nCols / 2, 0);
  const int my = std::max((m_nClientH - rh * m_nRows) / m_nRows / 2, 0);
  return {k % m_nCols * pw + mx, k / m_nCols * ph + my + CaptionHeight()};
}

// Returns the target without moving m_nCurCell. Steps past an end stop at the first or last cell,
// so Up from cell 4 in a 9-column grid goes to cell 0.
int CShabGrid::KeyTarget(ShabKey key) const {
  int cell = m_nCurCell;
  switch (key) {
    case ShabKey::PageUp: cell -= m_nCols * m_nRows; break;
    case ShabKey::PageDown: cell += m_nCols * m_nRows; break;
    case ShabKey::Left: cell -= 1; break;
    case ShabKey::Right: cell += 1; break;
    case ShabKey::Up: cell -= m_nCols; break;
    case ShabKey::Down: cell += m_nCols; break;
  }
  return std::clamp(cell, 0, std::max(m_nCells - 1, 0));
}

// These limits match the ones in BarCommand, so a button is disabled where its command would
// change nothing.
bool CShabGrid::BarEnabled(int id) const {
  switch (id) {
    case ShabCommand::SpeedUp: return m_nSpeed < 3;
    case ShabCommand::SpeedDown: return m_nSpeed > MinSpeed();
    case ShabCommand::AmplUp: return m_nAmpl < 2;
    case ShabCommand::AmplDown: return m_nAmpl > 0;
    default: return false;
  }
}

// A command at its limit returns false, as does an unknown id, so the caller can skip the new
// layout.
bool CShabGrid::BarCommand(int id) {
  const int speed = m_nSpeed, ampl = m_nAmpl;
  switch (id) {
    case ShabCommand::SpeedUp: m_nSpeed = std::min(m_nSpeed + 1, 3); break;
    case ShabCommand::SpeedDown: m_nSpeed = std::max(m_nSpeed - 1, MinSpeed()); break;
    case ShabCommand::AmplDown: m_nAmpl = std::max(m_nAmpl - 1, 0); break;
    case ShabCommand::AmplUp: m_nAmpl = std::min(m_nAmpl + 1, 2); break;
    default: return false;
  }
  UpdateCellSize();
  return speed != m_nSpeed || ampl != m_nAmpl;
}

void CShabGrid::SetCellCount(int cells) {
  m_nCells = std::max(cells, 0);
  if (static_cast<int>(m_selBits.size()) > m_nCells) {
    // Selected cells about to be cut off leave the count before the resize drops their bits.
    // Remaining cells keep their state and added ones start unselected.
    for (std::size_t i = static_cast<std::size_t>(m_nCells); i < m_selBits.size(); ++i)
      if (m_selBits[i]) --m_nSelected;
  }
  m_selBits.resize(static_cast<std::size_t>(m_nCells), false);
}

bool CShabGrid::IsSelected(int cell) const {
  return cell >= 0 && cell < static_cast<int>(m_selBits.size()) && m_selBits[static_cast<std::size_t>(cell)];
}

bool CShabGrid::SetSelected(int cell, bool on) {
  if (cell < 0 || cell >= static_cast<int>(m_selBits.size())) return false;
  // This is a vector<bool> proxy, not a copy: assigning to it below writes into m_selBits.
  // Declared as bool, the change would be lost.
  auto bit = m_selBits[static_cast<std::size_t>(cell)];
  // Setting a bit to its present state must not touch m_nSelected, or repeated calls would make
  // the count drift from the bits.
  if (bit == on) return false;
  bit = on;
  m_nSelected += on ? 1 : -1;
  return true;
}

void CShabGrid::SelectAll(bool on) {
  std::fill(m_selBits.begin(), m_selBits.end(), on);
  m_nSelected = on ? static_cast<int>(m_selBits.size()) : 0;
}

std::vector<int> CShabGrid::SelectedCells() const {
  std::vector<int> cells;
  for (std::size_t i = 0; i < m_selBits.size(); ++i)
    if (m_selBits[i]) cells.push_back(static_cast<int>(i));
  return cells;
}

int ClampShabMode(int stored, int low, int high) { return std::clamp(stored, low, high); }

// Colours have blue in the high byte, so 0xFF0000 is blue and 0x00007F dark red. Unconfirmed
// classes put a question mark before the letter; of these only ?N has a colour different from its
// confirmed class.
ShabClassCaption ShabCaptionOf(std::int32_t beatClass) {
  switch (beatClass) {
    case BeatClass::Normal: return {"N", 0xA0A000};
    case BeatClass::Blocked: return {"B", 0x7F0000};
    case BeatClass::Supraventricular: return {"S", 0xFF0000};
    case BeatClass::Ventricular: return {"V", 0x00007F};
    case BeatClass::Fusion: return {"F", 0x7F0080};
    case BeatClass::Paced: return {"P", 0x00C400};
    case BeatClass::Artefact: return {"A", 0x606060};
    case BeatClass::NormalUnconfirmed: return {"?N", 0x7F7F00};
    case BeatClass::VentricularUnconfirmed: return {"?V", 0x00007F};
    case BeatClass::SupraventricularUnconfirmed: return {"?S", 0xFF0000};
    case BeatClass::ArtefactUnconfirmed: return {"?A", 0x606060};
    default: return {"?", 0x000000};
  }
}

// The cell is counted from 0 and shown from 1, so cell 4 reads as number 5.
std::string ShabListStatus(int currentCell, int selectedComplexes) {
  char text[96];
  std::snprintf(text, sizeof text, "№ %d", currentCell + 1);
  std::string s = text;
  if (selectedComplexes > 0) {
    std::snprintf(text, sizeof text, ", выделено %d QRS комплексов", selectedComplexes);
    s += text;
  }
  return s;
}

std::string ShabShowStatus(int currentCell, int cells, int selected) {
  if (currentCell < 0) return {};
  char text[96];
  std::snprintf(text, sizeof text, "QRS №%d / %d", currentCell + 1, cells);
  std::string s = text;
  if (selected > 0) {
    std::snprintf(text, sizeof text, ", выделено %d", selected);
    s += text;
  }
  return s;
}

ShabProgressText ShabProgress(std::int64_t processed, std::int64_t total) {
  ShabProgressText t;
  t.caption = "Обработано QRS комплексов:";
  char text[128];
  // A total of 0 gives 0 percent instead of a division by zero. The processed count is shown in
  // whole thousands: 12345 of 56789 reads as 12 000 of 56 789 at 21%, both figures rounded down.
  const long long percent = total > 0 ? processed * 100 / total : 0;
  std::snprintf(text, sizeof text, "%lld 000 из %lld %lld (%lld%%)", static_cast<long long>(processed / 1000),
                static_cast<long long>(total / 1000), static_cast<long long>(total % 1000), percent);
  t.count = text;
  return t;
}
