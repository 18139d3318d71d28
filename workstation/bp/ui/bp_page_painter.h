#pragma once
// The painters of the BP pages: trends, pressure load, cosinor, histograms
// and the cuff-pressure signal, each drawable into any DrawContext (a
// window, an image, a report picture) at a given rectangle, full or in the
// reduced form of a collapsed band. The geometry comes from bp_view_model.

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
void DrawBpPage(platform::gui::DrawContext& dc, const BpPageData& data, int page, int x, int y, int w, int h,
                bool full);

// The whole view: `pageCount` stacked bands with their tabs, the selected
// page in full, the legend and the cursors, in a client of w x h.
void DrawGraphAD(platform::gui::DrawContext& dc, const BpPageData& data, int w, int h, int page, int pageCount);
