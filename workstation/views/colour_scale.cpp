#include "workstation/views/colour_scale.h"

#include <algorithm>

#include "platform/arith.h"
#include "platform/profile.h"

namespace {

constexpr char kSection[] = "Settings";
constexpr char kKey[] = "ColorSetZebra";

int Component(std::int32_t colour, int shift) { return (static_cast<std::uint32_t>(colour) >> shift) & 0xFF; }

}  // namespace

ScaleColour ColourScaleValue(const ColorPalette& s, int value) {
  value = std::clamp(value, 0, 255);
  int lo = 0, hi = 256;
  std::int32_t a = s.crMin, b = s.crMax;
  if (s.bMid1 && value <= s.nMid1) {
    hi = s.nMid1;
    b = s.crMid1;
  } else {
    if (s.bMid1) {
      lo = s.nMid1;
      a = s.crMid1;
    }
    if (s.bMid2 && value <= s.nMid2) {
      hi = s.nMid2;
      b = s.crMid2;
    } else if (s.bMid2) {
      lo = s.nMid2;
      a = s.crMid2;
    }
  }
  int rgb[3];
  for (int k = 0; k < 3; ++k) {
    const int ca = Component(a, 8 * k), cb = Component(b, 8 * k);
    // A segment of no width (equal thresholds) gives its start colour.
    const int step = hi == lo ? 0 : platform::MulDiv(value - lo, ca - cb, hi - lo);
    rgb[k] = (ca - step) & 0xFF;
  }
  return ScaleRGB(rgb[0], rgb[1], rgb[2]);
}

void ColourScalePreset(int type, ColorPalette& s, std::int32_t& fullScale) {
  auto set = [&s](ScaleColour c0, ScaleColour c1, ScaleColour c2, ScaleColour c3, int m1, int m2) {
    s.crMin = static_cast<std::int32_t>(c0);
    s.crMid1 = static_cast<std::int32_t>(c1);
    s.crMid2 = static_cast<std::int32_t>(c2);
    s.crMax = static_cast<std::int32_t>(c3);
    s.nMid1 = m1;
    s.nMid2 = m2;
    s.bMid1 = 1;
    s.bMid2 = 1;
  };
  const ScaleColour white = ScaleRGB(255, 255, 255);
  auto teal = [&](int full) {
    set(white, ScaleRGB(180, 230, 230), ScaleRGB(80, 180, 180), ScaleRGB(0, 64, 64), 100, 190);
    fullScale = full;
  };
  auto standard = [&](int m1, int m2, int full) {
    set(ScaleRGB(0, 0, 255), white, white, ScaleRGB(95, 170, 170), m1, m2);
    fullScale = full;
  };
  switch (type) {
    case 0:
      set(ScaleRGB(0, 0, 255), white, white, ScaleRGB(255, 0, 0), 77, 115);
      fullScale = 150;
      break;
    case 1:
      set(ScaleRGB(0, 0, 128), ScaleRGB(0, 255, 0), ScaleRGB(255, 255, 0), ScaleRGB(255, 0, 0), 55, 140);
      fullScale = 200;
      break;
    case 2: standard(38, 180, 255); break;
    case 3: standard(38, 180, 150); break;
    case 4: teal(100); break;
    case 5:
      set(white, ScaleRGB(184, 232, 232), ScaleRGB(80, 180, 180), ScaleRGB(0, 98, 98), 3, 48);
      fullScale = 200;
      break;
    case 6: teal(30000); break;
    case 7: teal(20000); break;
    case 8: teal(5000); break;
    case 9: teal(3000); break;
    case 10: teal(2000); break;
    case 12: standard(64, 128, 2000); break;
    case 13: standard(38, 180, 100); break;
    case 14: standard(17, 51, 1000); break;
    default: standard(38, 180, 255); break;
  }
}

PaletteTable DefaultPaletteTable() {
  PaletteTable table{};
  for (int i = 0; i < kPaletteCount; ++i) {
    ColourScalePreset(i, table[i], table[i].nFullScale);
    table[i].nReserved = 0;
  }
  return table;
}

PaletteTable LoadPaletteTable(const platform::Profile* profile) {
  PaletteTable table = DefaultPaletteTable();
  if (profile) {
    PaletteTable stored{};
    if (profile->GetBinaryExact(kSection, kKey, stored.data(), sizeof stored)) table = stored;
  }
  return table;
}

void SavePaletteTable(platform::Profile* profile, const PaletteTable& table) {
  if (profile) profile->WriteBinary(kSection, kKey, table.data(), sizeof table);
}
