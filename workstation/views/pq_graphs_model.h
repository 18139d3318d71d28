#pragma once
// The P-Q and Q-T graphs without the window: the integer layout of the
// histogram panels and the statistics panel, what each histogram panel
// shows (distribution, drawn bins, normal band, shares) and the worded
// statistics of the record as pieces of text. Plain C++.
//
// The P-Q panel shows the P-Q intervals and the P panel the P-wave widths
// of the P-Q pass, by the meaning of the result fields.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct PqQtResults;

struct PqGraphsLayout {
  int layout = 1;  // 1: all panels in one row; 2: statistics panel below
  int panelW = 0, panelH = 0;
  int textW = 0, textH = 0;
  std::array<std::array<int, 2>, 4> origin{};  // top-left corner of each panel
};
// The P-Q view: panels 0 and 1 histograms, 2 the statistics.
PqGraphsLayout CalcLayoutPQ(int W, int H);
// The Q-T view: panels 0..2 histograms, 3 the statistics.
PqGraphsLayout CalcLayoutQT(int W, int H);

struct PqShare {
  std::string label;  // "" for a value only
  int value = 0;      // percent
  bool labelLeft = false;
};

struct PqPanelSpec {
  std::string name;
  const std::int32_t* dist = nullptr;  // counts by index
  int firstIndex = 0;                  // index of drawn bin 0
  int bins = 120;                      // drawn bins
  int modeIndex = 0, modeCount = 0;
  int total = 0;                       // beats of the pass
  bool deviation = false;              // index 128 = 0 ms
  std::string left, right;             // axis labels
  int bandFirst = 0, bandLength = 0;   // drawn bins
  std::vector<PqShare> shares;         // above the band, then below it
  bool qtView = false;
};
// Panels of the P-Q view (2) or the Q-T view (3).
std::vector<PqPanelSpec> PqPanels(const PqQtResults& r);
std::vector<PqPanelSpec> QtPanels(const PqQtResults& r);
// "%dмс," (P-Q view) or "%dмс" of a mode index (2.5 ms bins).
std::string PqModeText(const PqPanelSpec& p);
// The modal count's share of the pass's beats, "%.1f%%", "" without beats.
std::string PqModeShareText(const PqPanelSpec& p);

// One piece of the statistics text; pieces are joined as they are.
using PqTimeText = std::function<std::string(std::int64_t pos)>;
std::vector<std::string> PqStatPieces(const PqQtResults& r, int beats, const PqTimeText& timeText);
std::vector<std::string> QtStatPieces(const PqQtResults& r, int beats, const PqTimeText& timeText);
