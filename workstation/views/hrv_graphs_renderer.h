#pragma once
// Drawing of the HRV graphs of one period (periodogram, R-R histogram,
// scatterogram with their indices) into any drawing context: the view's
// client area, or a report picture of 1801 units.

#include <QImage>

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"
#include "workstation/views/hrv_graphs_model.h"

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
