#pragma once
// The texts of the QRS information panel (CViewQRSIno) for one beat: class
// name, R-R before and after, QRS width, P, P-Q, Q-T, QTc (Bazett's formula
// with the mean of the two neighbouring R-R intervals) and the J and J+80
// levels of the three leads. Values in frames are shown in milliseconds
// (x 5 / 2), levels in microvolts (x 5 of the ADC difference). Qt-free.

#include <string>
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
