#pragma once
// Colour scales of the heart-rate-variability overviews: a scale of four
// colours and two thresholds (ColorPalette), the table of 32 scales by
// scale type (PaletteTable), a value's colour, the built-in presets, and
// the colour-set file ("ColorSet" and the 1280-byte table) that the
// palette dialog reads and writes. Plain C++; colours are COLORREF
// (0x00BBGGRR).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class Profile;
}

// A colour of the scales, 0x00BBGGRR.
using ScaleColour = std::uint32_t;
constexpr ScaleColour ScaleRGB(int r, int g, int b) {
  return static_cast<ScaleColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

struct ColorPalette {
  std::int32_t crMin = 0, crMid1 = 0, crMid2 = 0, crMax = 0;
  std::int32_t nMid1 = 0, nMid2 = 0;  // thresholds, scale units 0..255
  std::int32_t bMid1 = 0, bMid2 = 0;
  std::int32_t nFullScale = 0;  // parameter value at scale unit 256
  std::int32_t nReserved = 0;
  bool operator==(const ColorPalette&) const = default;
};
static_assert(sizeof(ColorPalette) == 40);

inline constexpr int kPaletteCount = 32;
using PaletteTable = std::array<ColorPalette, kPaletteCount>;
static_assert(sizeof(PaletteTable) == 1280);

// The colour of `value` (scale units; clamped to 0..255).
std::uint32_t ColourScaleValue(const ColorPalette& palette, int value);
// Fills the colours, thresholds and switches of `palette` with the preset
// of scale type `type` (outside 0..14: the default preset) and puts the
// preset's full-scale value into `fullScale`.
void ColourScalePreset(int type, ColorPalette& palette, std::int32_t& fullScale);
PaletteTable DefaultPaletteTable();

// The live table as the profile keeps it ("Settings"/"ColorSetZebra"):
// taken only when the value is exactly 1280 bytes, else the defaults.
PaletteTable LoadPaletteTable(const platform::Profile* profile);
void SavePaletteTable(platform::Profile* profile, const PaletteTable& table);

// The colour-set file: nullopt when it does not start with "ColorSet" or
// holds fewer than 1280 bytes after it.
std::optional<PaletteTable> ParseColorSetFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ColorSetFileBytes(const PaletteTable& table);

// A view that holds the live table (the HRV zebra).
class IPaletteHolder {
 public:
  virtual ~IPaletteHolder() = default;
  virtual PaletteTable Palettes() const = 0;
  // Takes the table, rebuilds its colours and repaints.
  virtual void SetPalettes(const PaletteTable& table) = 0;
};
