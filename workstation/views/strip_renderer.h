#pragma once
// Draws the ECG strip of a CStripModel through the drawing context: paper,
// title, channels with their calibration pulses and lead names, the R-R
// band, interval ticks, class letters, the "info" box, the mean rate,
// noise overlays, the selection and the mark labels. The caliper is drawn
// apart (DrawStripCaliper), as an XOR overlay over the static content.

#include <QImage>

#include "platform/gui/draw_context.h"
#include "workstation/views/strip_model.h"
#include "workstation/views/view_base.h"

struct StripDrawParams {
  int scrollY = 0;
  bool infoShown = false;  // the pane shows its QRS information panel
  int activeTab = 0;
  bool splitterDrag = false;
  SysColors colors;
  const QImage* gridTile = nullptr;
  platform::gui::COLORREF paper = platform::gui::RGB(250, 255, 250);
};

// Channel pen colours of the strip.
inline constexpr platform::gui::COLORREF kStripChannelColor[3] = {
    platform::gui::RGB(64, 64, 198), platform::gui::RGB(32, 168, 32), platform::gui::RGB(128, 64, 0)};
inline constexpr platform::gui::COLORREF kStripNoiseColor = platform::gui::RGB(192, 192, 192);
inline constexpr platform::gui::COLORREF kStripSelectionColor = platform::gui::RGB(255, 0, 0);
inline constexpr platform::gui::COLORREF kStripCaliperColor = platform::gui::RGB(0, 255, 255);

// Letter and colour of a beat class in the strip ("N", "?V", ...).
struct ClassLetter {
  const char* text;
  platform::gui::COLORREF color;
  bool ownColor;  // false: the current text colour
};
ClassLetter StripClassLetter(int beatClass);

// The character-occupancy rows of the mark labels: four rows of 2000 cells.
class LabelRows {
 public:
  static constexpr int kRows = 4;
  static constexpr int kCells = 2000;
  LabelRows();
  // Marks cells [first, first + count) of `row` taken (cut to the buffer).
  void Take(int row, int first, int count);
  // The first row whose cells are free (and takes them), or kRows when
  // every row is taken there.
  int Place(int first, int count);

 private:
  bool Free(int row, int first, int count) const;
  std::vector<std::uint8_t> m_cells;
};

// Draws the static content, in layers from back to front: paper, title,
// traces, beats (R-R band, interval ticks, class letters, R-R values),
// mean rate, marks (noise, selection, labels). Reads the model only.
void DrawStrip(platform::gui::DrawContext& dc, const CStripModel& model, const StripDrawParams& params);
// The caliper rectangle in XOR over what is drawn.
void DrawStripCaliper(platform::gui::DrawContext& dc, const CStripModel& model, int scrollY);
