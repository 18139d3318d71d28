#pragma once
// Drawing of the beat-by-beat interval strip into any drawing context: the
// screen strip (labels, bars, the right panel of the beats in the main
// strip's window) and its report picture of 320 beats.

#include <span>

#include "platform/gui/draw_context.h"
#include "platform/gui/picture.h"
#include "workstation/views/pq_strip_model.h"

struct PqStripScreen {
  int width = 0, height = 0;
  int labelW = 98, panelW = 70, labelH = 5;
  int barStep = 1;
  int mode = PqStripMode::PQ;
  std::string rangeText;  // position texts of the first and last beat shown
};

void DrawPqStrip(platform::gui::DrawContext& dc, std::span<const QrsBeatRecord> beats, const PqStripRange& r,
                 const PqStripScreen& s);

// The report picture: 1801 x 280 units (180.1 x 28.09 mm) of 320 beats
// from `first`.
platform::gui::Picture PqStripReportPicture(std::span<const QrsBeatRecord> beats, std::size_t first, int mode,
                                            int rrScale);
