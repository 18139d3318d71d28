#pragma once
// The painters of the BP pages: trends, pressure load, cosinor, histograms
// and the cuff-pressure signal, each drawable into any DrawContext (a
// window, an image, a report picture) at a given rectangle, full or in the
// reduced form of a collapsed band. The geometry comes from bp_view_model.

#include <string>
#include <vector>

#include "platform/gui/draw_context.h"
#include "workstation/bp/bp_study.h"
#include "workstation/bp/measurement_comments.h"
#include "workstation/views/view_base.h"

class CQuorvelDoc;

struct BpPageData {
  const CQuorvelDoc* doc = nullptr;
  const BpStudy* study = nullptr;
  int selected = -1;     // measurement shown in the legend, -1 none
  int traceCursor = -1;  // sample of the loaded trace, -1 none
  bool byTime = false;   // trends through the by-minute series
  SysColors colors;
  MessageLookup messages;
};

// Page `page` in the rectangle (x, y, w, h) of `dc`; the left 98 pixels of
// the rectangle hold the legend. `full`: the selected page's full form.
// `keepClear`: rectangles (in the page's coordinates) that the page's axis
// labels leave free, the legend's.
void DrawBpPage(platform::gui::DrawContext& dc, const BpPageData& data, int page, int x, int y, int w, int h,
                bool full, const std::vector<platform::gui::Rect>& keepClear = {});

// The legend of the selected measurement in the band (top, h) of a page:
// its rows in the largest font (11 down to 8 pixels) with which they fit
// the legend column, one under the other; rows that do not fit the band
// are left out.
struct BpLegendRow {
  platform::gui::Rect rect;
  std::string text;
  platform::gui::COLORREF color = 0;
  int fontHeight = -11;
};
std::vector<BpLegendRow> LayoutBpLegend(platform::gui::DrawContext& dc, const BpPageData& data, int top, int h,
                                        bool trendsPage, bool loadPage);

// The pressure labels of the trends chart's grid lines (`gridY` from the
// chart's top): right-aligned at the legend column's edge, or just inside
// the plot above their line where that place meets a `keepClear` rectangle.
struct BpAxisLabel {
  platform::gui::Rect rect;
  std::string text;
};
std::vector<BpAxisLabel> LayoutTrendAxisLabels(platform::gui::DrawContext& dc, const std::vector<int>& gridY, int top,
                                               const std::vector<platform::gui::Rect>& keepClear);

// The whole view: `pageCount` stacked bands with their tabs, the selected
// page in full, the legend and the cursors, in a client of w x h.
void DrawGraphAD(platform::gui::DrawContext& dc, const BpPageData& data, int w, int h, int page, int pageCount);
