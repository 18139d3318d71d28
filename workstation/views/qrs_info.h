#pragma once
// The texts of the QRS information panel (CViewQRSIno) for one beat: class
// name, R-R before and after, QRS width, P, P-Q, Q-T, QTc (Bazett's formula
// with the mean of the two neighbouring R-R intervals) and the J and J+80
// levels of the three leads. Values in frames are shown in milliseconds
// (x 5 / 2), levels in microvolts (x 5 of the ADC difference). Qt-free.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/core/records.h"

struct QrsInfoText {
  int x = 0;
  int y = 0;
  std::string text;
  bool right = false;  // right-aligned at x
};

// "Norm     ", "?VEC     ", ... and "?          " for any other code.
std::string QrsInfoClassName(int beatClass);
// "    ---" for 0, else "    %d" of frames x 5 / 2.
std::string QrsInfoInterval(int frames);
// QTc in ms, or "    ---" when Q-T is not measured or the R-R sum is not
// above 0 (a loaded file can hold such beats).
std::string QrsInfoQTc(const QrsBeatRecord& beat);
std::vector<QrsInfoText> QrsInfoTexts(const QrsBeatRecord& beat);

// The panel laid out to fit `width` x `height` pixels: seven rows (class;
// R-R before and after; QRS; P and P-Q; Q-T and QTc; J of three leads; J80
// of three leads), values without padding, each caption and value in its
// own slot, in the largest font (pixel size 7..14, set in `fontPx`) with
// which every row fits. `measure` gives a text's width at a pixel size.
using QrsInfoMeasure = std::function<int(std::string_view text, int fontPx)>;
std::vector<QrsInfoText> QrsInfoLayout(const QrsBeatRecord& beat, int width, int height, const QrsInfoMeasure& measure,
                                       int& fontPx);
