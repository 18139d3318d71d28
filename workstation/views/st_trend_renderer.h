#pragma once
// Drawing of the S-T trend graphs of a record into any drawing context:
// the heart-rate row with its limits and extremes, one S-T row per lead
// with its scale, limits, extremes and episode brackets, the label column
// with the values at a position and the position marker.

#include "platform/gui/draw_context.h"
#include "workstation/views/st_trend_model.h"

class CQuorvelDoc;

void DrawStTrends(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, const StTrendLayout& l, int width,
                  int height, int selRow);
// The label column for `pos` and the marker there.
void DrawStLabels(platform::gui::DrawContext& dc, const CQuorvelDoc& doc, const StTrendLayout& l, int width,
                  int height, SampleIndex pos);
