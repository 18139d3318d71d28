#pragma once
// Drawing of the hourly tables: the screen table (fixed header lines and
// left columns, the rest shifted by the scroll position) and the four
// report tables, each into any drawing context, so the report builder can
// draw them into its own pictures.

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"
#include "workstation/views/table_model.h"

struct HourTableScreen {
  int colW = 60, rowH = 18;
  int scrollX = 0, scrollY = 0;
  int width = 0, height = 0;  // client size
  platform::gui::COLORREF window = platform::gui::RGB(255, 255, 255);
  platform::gui::COLORREF face = platform::gui::RGB(240, 240, 240);
  platform::gui::COLORREF light = platform::gui::RGB(227, 227, 227);  // the cell bars
};

// The 8-point label font of the table.
platform::gui::Font HourTableFont();

void DrawHourTableScreen(platform::gui::DrawContext& dc, const HourTableData& data, const HourTableScreen& s);
// The cursor: a 2-pixel frame of one cell, the row of `pos`, column
// `screenCol`.
void DrawHourTableCursor(platform::gui::DrawContext& dc, const HourTableData& data, const HourTableScreen& s,
                         std::int64_t pos, int screenCol, int offsetSeconds);

// Report table n (1..4) in a logical window of 1801 x `height`.
void DrawHourReportTable(platform::gui::DrawContext& dc, int height, int n, const HourTableData& data);
// The same as a report picture of HourReportTableSize.
platform::gui::Picture HourReportTablePicture(int n, const HourTableData& data);
