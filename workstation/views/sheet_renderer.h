#pragma once
// Draws the full-disclosure sheet of a CSheetModel: on screen (paper,
// row clocks, channel traces with the marks recoloured, caption, the strip
// window's outline) and at report scale into a picture of 0.1-mm units.

#include <QImage>

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"
#include "workstation/views/sheet_model.h"
#include "workstation/views/view_base.h"

inline constexpr platform::gui::COLORREF kSheetChannelColor[3] = {
    platform::gui::RGB(64, 64, 198), platform::gui::RGB(32, 168, 32), platform::gui::RGB(128, 64, 0)};
inline constexpr platform::gui::COLORREF kSheetEpisodeColor = platform::gui::RGB(128, 128, 128);
inline constexpr platform::gui::COLORREF kSheetEventColor = platform::gui::RGB(255, 0, 0);

struct SheetDrawParams {
  const QImage* gridTile = nullptr;
  platform::gui::COLORREF paper = platform::gui::RGB(250, 255, 250);
};

// The sheet on screen; rebuilds every row (the model keeps only the last).
void DrawSheetView(platform::gui::DrawContext& dc, CSheetModel& model, const SheetDrawParams& params);
// The sheet for the report, `heightCm` high and 180.1 mm wide (logical
// 1801 x int(heightCm x 100) + 1 units); the screen layout is restored.
platform::gui::Picture DrawSheetPicture(CSheetModel& model, double heightCm);
