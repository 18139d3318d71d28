/*
 * Maps a scale value to a colour by straight-line blending between up to four colours, and
 * supplies and stores the table of such scales. The presets fill a whole table first; a stored
 * table then replaces it entirely or not at all, so entries from two sources never mix. Profile
 * and file both carry the table's raw memory, which makes the field order and size of ColorPalette
 * part of the stored format.
 */
#include "workstation/views/colour_scale.h"

#include <algorithm>
#include <cstring>

#include "platform/arith.h"
#include "platform/profile.h"

namespace {

constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
// The mask also drops the sign bits that shifting a negative stored colour brings in.
int Channel(std::int32_t c, int shift) { return (c >> shift) & 0xFF; }

// Eight characters without a terminating zero: a string literal would make sizeof 9 and shift the
// table in the file by one byte.
constexpr char kMagic[8] = {'C', 'o', 'l', 'o', 'r', 'S', 'e', 't'};

}  // namespace

// Picks the segment lo..hi that holds the value, with its end colours a and b, then blends the
// three channels separately. Type 6, value 20: the segment is 0..100, red falls from 255 to 180,
// the step is 20 * 75 / 100 = 15, so red is 240; green and blue come to 250.
std::uint32_t ColourScaleValue(const ColorPalette& p, int value) {
  value = std::clamp(value, 0, 255);
  // The scale ends at 256 while values stop at 255, so the last segment stops just short of its
  // end colour.
  int lo = 0, hi = 256;
  std::int32_t a = p.crMin, b = p.crMax;
  if (p.bMid1 && value <= p.nMid1) {
    hi = p.nMid1;
    b = p.crMid1;
  } else {
    if (p.bMid1) lo = p.nMid1, a = p.crMid1;
    if (p.bMid2 && value <= p.nMid2) {
      hi = p.nMid2;
      b = p.crMid2;
    } else if (p.bMid2) {
      lo = p.nMid2, hi = 256, a = p.crMid2, b = p.crMax;
    }
  }
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    // A segment of no width (equal thresholds) keeps its start colour.
    const int step = hi == lo ? 0 : platform::MulDiv(value - lo, Channel(a, shift) - Channel(b, shift), hi - lo);
    // The step is the fall from a to b, so it is subtracted; a rising channel has a negative step.
    const int x = Channel(a, shift) - step;
    out |= static_cast<std::uint32_t>(x & 0xFF) << shift;
  }
  return out;
}

void ColourScalePreset(int type, ColorPalette& p, std::int32_t& fullScale) {
  struct Preset {
    std::int32_t min, mid1, mid2, max, t1, t2, full;
  };
  // Both middle colours are white, which leaves values 38 to 180 plain white.
  const Preset def{Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(95, 170, 170), 38, 180, 255};
  const Preset teal{Rgb(255, 255, 255), Rgb(180, 230, 230), Rgb(80, 180, 180), Rgb(0, 64, 64), 100, 190, 30000};
  // Type 11 has no case of its own and keeps this default too.
  Preset s = def;
  switch (type) {
    case 0: s = {Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 0, 0), 77, 115, 150}; break;
    case 1: s = {Rgb(0, 0, 128), Rgb(0, 255, 0), Rgb(255, 255, 0), Rgb(255, 0, 0), 55, 140, 200}; break;
    case 2: s = def; break;
    case 3: s = def, s.full = 150; break;
    case 4: s = teal, s.full = 100; break;
    case 5: s = {Rgb(255, 255, 255), Rgb(184, 232, 232), Rgb(80, 180, 180), Rgb(0, 98, 98), 3, 48, 200}; break;
    case 6: s = teal; break;
    case 7: s = teal, s.full = 20000; break;
    case 8: s = teal, s.full = 5000; break;
    case 9: s = teal, s.full = 3000; break;
    case 10: s = teal, s.full = 2000; break;
    // With full scale 2000, thresholds 64 and 128 stand for 64 * 2000 / 256 = 500 and 1000.
    case 12: s = def, s.t1 = 64, s.t2 = 128, s.full = 2000; break;
    case 13: s = def, s.full = 100; break;
    case 14: s = def, s.t1 = 17, s.t2 = 51, s.full = 1000; break;
    default: break;
  }
  p.crMin = s.min, p.crMid1 = s.mid1, p.crMid2 = s.mid2, p.crMax = s.max;
  p.nMid1 = s.t1, p.nMid2 = s.t2, p.bMid1 = 1, p.bMid2 = 1;
  fullScale = s.full;
}

PaletteTable DefaultPaletteTable() {
  PaletteTable t{};
  for (int i = 0; i < kPaletteCount; ++i) {
    ColorPalette& p = t[static_cast<std::size_t>(i)];
    ColourScalePreset(i, p, p.nFullScale);
    p.nReserved = 0;
  }
  return t;
}

std::optional<PaletteTable> ParseColorSetFile(std::span<const std::uint8_t> bytes) {
  // The size is tested first so that the comparison stays inside the data. Bytes after the table
  // are ignored.
  if (bytes.size() < sizeof kMagic + sizeof(PaletteTable) || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  PaletteTable t;
  std::memcpy(&t, bytes.data() + sizeof kMagic, sizeof t);
  return t;
}

std::vector<std::uint8_t> ColorSetFileBytes(const PaletteTable& table) {
  std::vector<std::uint8_t> out(sizeof kMagic + sizeof table);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  std::memcpy(out.data() + sizeof kMagic, &table, sizeof table);
  return out;
}

PaletteTable LoadPaletteTable(const platform::Profile* profile) {
  PaletteTable table = DefaultPaletteTable();
  if (profile) {
    PaletteTable stored{};
    // Read into a separate table, so a failed read leaves the defaults untouched.
    if (profile->GetBinaryExact("Settings", "ColorSetZebra", stored.data(), sizeof stored)) table = stored;
  }
  return table;
}

void SavePaletteTable(platform::Profile* profile, const PaletteTable& table) {
  // The palette in use stays as it is when the profile cannot be written.
  if (profile) (void)profile->WriteBinary("Settings", "ColorSetZebra", table.data(), sizeof table);
}
