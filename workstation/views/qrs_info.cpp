/*
 * Builds the text block with the class, intervals and J / J80 levels of one beat. QrsInfoTexts
 * puts padded strings at fixed positions, while QrsInfoLayout strips the padding and fits the same
 * values into a given width and height. Both take class name, P, P-Q, Q-T and QTc from the same
 * helpers, so a change there shows in both. A text's last field tells whether x is its right edge.
 */
#include "workstation/views/qrs_info.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

namespace {

// `format` must hold exactly one %lld, as the value is passed as long long.
std::string Format(const char* format, long long value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Names are padded with blanks for the fixed layout; QrsInfoLayout trims them. A class not listed
// gets "?".
std::string QrsInfoClassName(int beatClass) {
  switch (beatClass) {
    case BeatClass::Normal: return "Norm     ";
    case BeatClass::Blocked: return "Block    ";
    case BeatClass::Supraventricular: return "SVEC     ";
    case BeatClass::Ventricular: return "VEC      ";
    case BeatClass::Fusion: return "Fuse     ";
    case BeatClass::Paced: return "Pase     ";
    case BeatClass::Artefact: return "Arti     ";
    case BeatClass::NormalUnconfirmed: return "?Norm    ";
    case BeatClass::VentricularUnconfirmed: return "?VEC     ";
    case BeatClass::SupraventricularUnconfirmed: return "?SVEC    ";
    case BeatClass::ArtefactUnconfirmed: return "?Arti    ";
    default: return "?          ";
  }
}

// 0 frames means the interval was not measured and gives dashes instead of a number.
std::string QrsInfoInterval(int frames) {
  if (frames == 0) return "    ---";
  return Format("    %lld", FramesToMs(static_cast<long long>(frames)));
}

// Q-T divided by the square root of the mean of the R-R before and after, in seconds; 0.0005 both
// halves the sum and turns ms into seconds. With 800 and 800 ms the mean is 0.8 s, so a Q-T of 400
// ms gives 400 / 0.894 = 447.
std::string QrsInfoQTc(const QrsBeatRecord& beat) {
  const double seconds = (static_cast<double>(beat.nRRNext) + beat.nRR) * 0.0005;
  // Also catches a zero or negative R-R sum, which would otherwise reach the division or the root.
  if (beat.nQT == 0 || !(seconds > 0)) return "    ---";
  const double qtMs = FramesToMs(static_cast<double>(beat.nQT));
  return Format("    %lld", static_cast<long long>(qtMs / std::sqrt(seconds)));
}

std::vector<QrsInfoText> QrsInfoTexts(const QrsBeatRecord& b) {
  std::vector<QrsInfoText> t;
  t.push_back({2, 2, QrsInfoClassName(b.nClass), false});
  t.push_back({2, 19, Format("%lld    ", b.nRR), false});
  t.push_back({50, 19, "R-R", false});
  t.push_back({96, 19, Format("    %lld", b.nRRNext), true});
  t.push_back({2, 35, "QRS(mc)", false});
  t.push_back({96, 35, Format("     %lld", FramesToMs(static_cast<long long>(b.nWidth))), true});
  t.push_back({2, 51, "P", false});
  t.push_back({44, 51, QrsInfoInterval(b.nP), true});
  t.push_back({52, 51, "P-Q", false});
  t.push_back({96, 51, QrsInfoInterval(b.nPQ), true});
  t.push_back({2, 67, "Q-T", false});
  t.push_back({44, 67, QrsInfoInterval(b.nQT), true});
  t.push_back({52, 67, "QTc", false});
  t.push_back({96, 67, QrsInfoQTc(b), true});
  const int xs[3] = {44, 70, 96};
  t.push_back({2, 83, "J", false});
  // Levels are taken against the beat's own nIso, one per channel index, so 0 means level with it.
  // Widening to long long first keeps the arithmetic out of the narrower field type.
  for (int i = 0; i < 3; ++i)
    t.push_back({xs[i], 83, Format("      %lld", (static_cast<long long>(b.nJ[i]) - b.nIso[i]) * 5), true});
  t.push_back({2, 99, "J80", false});
  for (int i = 0; i < 3; ++i)
    t.push_back({xs[i], 99, Format("      %lld", (static_cast<long long>(b.nST[i]) - b.nIso[i]) * 5), true});
  return t;
}

namespace {

// A string of blanks alone gives an empty one; without that check substr would be called with
// npos.
std::string Trimmed(std::string s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// One row: cells, and which of them are captions (left-aligned).
struct InfoRow {
  std::vector<std::string> cells;
  std::vector<bool> caption;
};

}  // namespace

// Tries font heights from 14 down to 7 and places the rows with the first that fits. The positions
// hold for that size alone, so the texts have to be drawn with the `fontPx` handed back.
std::vector<QrsInfoText> QrsInfoLayout(const QrsBeatRecord& b, int width, int height, const QrsInfoMeasure& measure,
                                       int& fontPx) {
  auto v = [](long long x) { return std::to_string(x); };
  std::vector<InfoRow> rows;
  rows.push_back({{Trimmed(QrsInfoClassName(b.nClass))}, {true}});
  rows.push_back({{"R-R", v(b.nRR), v(b.nRRNext)}, {true, false, false}});
  rows.push_back({{"QRS(mc)", v(static_cast<long long>(b.nWidth) * 5 / 2)}, {true, false}});
  rows.push_back({{"P", Trimmed(QrsInfoInterval(b.nP)), "P-Q", Trimmed(QrsInfoInterval(b.nPQ))}, {true, false, true, false}});
  rows.push_back({{"Q-T", Trimmed(QrsInfoInterval(b.nQT)), "QTc", Trimmed(QrsInfoQTc(b))}, {true, false, true, false}});
  InfoRow j{{"J"}, {true}}, j80{{"J80"}, {true}};
  for (int i = 0; i < 3; ++i) {
    j.cells.push_back(v((static_cast<long long>(b.nJ[i]) - b.nIso[i]) * 5));
    j.caption.push_back(false);
    j80.cells.push_back(v((static_cast<long long>(b.nST[i]) - b.nIso[i]) * 5));
    j80.caption.push_back(false);
  }
  rows.push_back(j);
  rows.push_back(j80);

  constexpr int kMargin = 2, kGap = 4, kTop = 2;
  const int n = static_cast<int>(rows.size());
  // Each row's first caption takes its measured width; the rest of the row
  // shares what is left in equal slots.
  auto fits = [&](int px, int rowH) {
    // Height is checked first, which spares measuring the cells.
    if (kTop + n * rowH > height) return false;
    for (const InfoRow& r : rows) {
      const int firstW = measure(r.cells[0], px);
      if (r.cells.size() == 1) {
        if (kMargin + measure(r.cells[0], px) > width) return false;
        continue;
      }
      const int slots = static_cast<int>(r.cells.size()) - 1;
      // Has to give the same slot width as the placement below. At width 100 with a "J" 6 wide,
      // three slots of (100 - 4 - 6 - 4) / 3 = 28 remain, so each value may be 24 wide.
      const int slotW = (width - 2 * kMargin - firstW - kGap) / slots;
      for (std::size_t c = 1; c < r.cells.size(); ++c)
        if (measure(r.cells[c], px) + kGap > slotW) return false;
    }
    return true;
  };
  // Stays at 7 when no size passes; no text is dropped in that case.
  fontPx = 7;
  for (int px = 14; px >= 7; --px) {
    if (fits(px, px + 2)) {
      fontPx = px;
      break;
    }
  }
  const int rowH = fontPx + 2;
  std::vector<QrsInfoText> out;
  for (int ri = 0; ri < n; ++ri) {
    const InfoRow& r = rows[static_cast<std::size_t>(ri)];
    const int y = kTop + ri * rowH;
    out.push_back({kMargin, y, r.cells[0], false});
    if (r.cells.size() == 1) continue;
    const int slots = static_cast<int>(r.cells.size()) - 1;
    const int left = kMargin + measure(r.cells[0], fontPx) + kGap;
    // At least 1, so cells keep their left-to-right order even when the first caption uses up the
    // width.
    const int slotW = std::max(1, (width - kMargin - left) / slots);
    for (int c = 1; c <= slots; ++c) {
      const int slotLeft = left + (c - 1) * slotW;
      // A caption starts a gap into its slot and a value ends at the slot's right edge, so "P-Q"
      // stands clear of the P value that ends where its slot begins.
      if (r.caption[static_cast<std::size_t>(c)])
        out.push_back({slotLeft + kGap, y, r.cells[static_cast<std::size_t>(c)], false});
      else
        out.push_back({slotLeft + slotW, y, r.cells[static_cast<std::size_t>(c)], true});
    }
  }
  return out;
}
