#pragma once
// The arithmetic of the time ruler (CViewTime), without a window: the
// mapping between ruler x and record position, and the ladder of label
// and tick steps that fit the ruler's width.

#include <cstdint>

#include "workstation/core/records.h"

struct RulerSteps {
  int label = 10;  // seconds between labels
  int tick = 2;    // seconds between ticks
};

// Steps for `n` labels over a record of `durationSec` seconds: from 10 s
// and 2 s up the ladder while n is below the duration over the label step.
RulerSteps RulerScaleSteps(int n, std::int64_t durationSec);

// Position under ruler x: MulDiv(samples, max(x - labelW, 0), drawW), kept
// within 0..samples; 0 for a ruler without a drawing area.
SampleIndex RulerPositionFromX(int x, int labelW, int drawW, SampleIndex samples);

// x of the position line (1 when the mapping gives 0), plus labelW.
int RulerXOfPosition(SampleIndex pos, int labelW, int drawW, SampleIndex samples);

// x of a position on the ruler (no minimum), plus labelW.
int RulerX(SampleIndex pos, int labelW, int drawW, SampleIndex samples);
