#pragma once
// Drawing of the beat-by-beat interval strip into any drawing context: the
// screen strip (labels, bars, the right panel of the beats in the main
// strip's window) and its report picture of 320 beats.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The texts of the label area and the right panel, laid out from measured
// widths: every text in the largest font (pixel height 8..14) with which
// the texts of its area fit its width and height, rows one font height
// apart, the range text split after its "-" when one line is too wide,
// and the scale arrow after the "Масштаб" caption. Texts that do not fit
// even in the smallest font are left out, never drawn over each other.
struct PqStripText {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
  platform::gui::COLORREF color = 0;
  int fontPx = 14;
};
struct PqStripTexts {
  std::vector<PqStripText> texts;
  int arrowLeft = 0, arrowTop = 0;  // the scale arrow: 9 x 4 pixels
  bool arrow = false;
};
// The width of `text` in Arial of cell height `fontPx`.
using PqTextWidth = std::function<int(std::string_view text, int fontPx)>;
PqStripTexts LayoutPqStripTexts(const PqStripScreen& s, const std::string& scaleText,
                                const std::vector<std::string>& panelTexts, const PqTextWidth& width);
// The right panel's texts of `st` in `mode`, in order (3 or 5).
std::vector<std::string> PqPanelTexts(const PqStripStats& st, int mode);
// The right panel's width: its widest texts at the largest font, with margins.
int PqPanelWidth(const PqTextWidth& width);

// Draws the strip; returns where its texts went.
PqStripTexts DrawPqStrip(platform::gui::DrawContext& dc, std::span<const QrsBeatRecord> beats, const PqStripRange& r,
                         const PqStripScreen& s);

// The report picture: 1801 x 280 units (180.1 x 28.09 mm) of 320 beats
// from `first`.
platform::gui::Picture PqStripReportPicture(std::span<const QrsBeatRecord> beats, std::size_t first, int mode,
                                            int rrScale);
