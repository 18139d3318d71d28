#pragma once
// The ECG fragment that the strip sends to the report, as a recorded
// picture 180.1 mm wide in 0.1 mm units: the chosen leads at the chosen
// speed and gain over millimetre paper, the start time and scale above,
// the R-R values between the beats; with "Разметка QRS" a tick and class
// letter at each beat and rows of its QRS, P-Q, Q-T and J+80 values; with
// "+ Контекст" a band below showing the context lead over four times the
// fragment's stretch, the fragment framed in it.
//
// The traces pass through the document's display filters as the strip's
// do, so a beat's stored position falls on its complex in the picture as
// it does on screen.

#include <array>
#include <cstdint>

#include "platform/gui/picture.h"
#include "workstation/core/units.h"

class CQuorvelDoc;

struct FragmentRequest {
  std::array<int, 3> leads{1, 1, 1};  // leads 1..3 drawn
  int context = 0;                    // the context band
  int contextLead = 0;                // 0..2
  int qrsMarking = 0;                 // beat ticks, class letters and values
  int speed = 2;                      // 0..4: 5, 10, 25, 50, 100 mm/s
  int gain = 1;                       // 0..4: 2, 5, 10, 20, 40 mm/mV
  SampleIndex centre = 0;             // record frame in the middle
};

// Where things go in the picture (0.1 mm units, y down).
struct FragmentLayout {
  static constexpr int kWidth = 1801;
  SampleIndex start = 0;     // frame at x = 0
  SampleIndex span = 0;      // frames across the width
  int rrTop = 0;             // the R-R row
  int lanesTop = 0;          // first lead lane
  int laneH = 0;             // height of one lead lane
  int lanes = 0;             // leads drawn
  int marksTop = 0;          // value rows (QRS marking), or the lanes' end
  int marksH = 0;            // 0 without QRS marking
  int contextTop = 0;        // the context band, or the end
  int contextH = 0;          // 0 without context
  int height = 0;
  SampleIndex contextStart = 0, contextSpan = 0;
  double unitsPerAdc = 0;    // trace scale in the lead lanes

  // x of a record frame in the lanes (may lie outside the picture).
  double X(SampleIndex frame) const { return double(frame - start) * kWidth / double(span); }
  // x of a record frame in the context band.
  double ContextX(SampleIndex frame) const {
    return double(frame - contextStart) * kWidth / double(contextSpan);
  }
};

// The layout of a request over a record of `samples` frames (the stretch
// kept inside the record where it is long enough). Leads: none chosen
// gives no lanes.
FragmentLayout LayoutFragment(const FragmentRequest& request, SampleIndex samples, int adcPerMv);

// The picture, its physical size set (180.1 mm x height / 10 mm); reads
// the beats under the results lock. Empty when the document has no record
// or no lead is chosen.
platform::gui::Picture DrawFragmentPicture(CQuorvelDoc& doc, const FragmentRequest& request);
