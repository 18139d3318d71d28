#pragma once
// Drawing of the HRV graphs of one period (periodogram, R-R histogram,
// scatterogram with their indices) into any drawing context: the view's
// client area, or a report picture of 1801 units.

#include <QImage>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"
#include "workstation/views/hrv_graphs_model.h"

// Where a list of index names and values goes at the top right inside a
// plot, values right-aligned at its right edge: the names start a fixed
// distance left of that edge, or further left where the widest name and
// value need it, never left of the plot. Where the plot is too narrow even
// so, the font gets smaller (down to three quarters of `fontHeight`); a
// list that still does not fit, and lines below the plot, are left out
// rather than drawn over the axis labels. `scale`: units per screen pixel.
struct HrvIndexPlace {
  int nameX = 0, valueRight = 0, top = 0;
  int fontHeight = 0, lineH = 0;
  std::size_t lines = 0;  // lines shown, from the first
};
using HrvTextWidth = std::function<int(std::string_view text, int fontHeight)>;
HrvIndexPlace PlaceHrvIndexList(const HrvRect& plot, double scale, int fontHeight, int lineH,
                                const std::vector<std::pair<std::string, std::string>>& lines,
                                const HrvTextWidth& width);

// The screen: nothing below 90 pixels of height.
void DrawHrvGraphsScreen(platform::gui::DrawContext& dc, const HrvGraphsData& data, const QImage& scatter, int width,
                         int height);
// The report picture: logical 1801 x (height + 1) with the title band;
// `title` names the period.
void DrawHrvGraphsReport(platform::gui::DrawContext& dc, const HrvGraphsData& data, const QImage& scatter,
                         int height, const std::string& title);
// The same recorded: 1801 x 560 units, 180.1 x 56.1 mm.
platform::gui::Picture HrvGraphsReportPicture(const HrvGraphsData& data, const QImage& scatter,
                                              const std::string& title);
