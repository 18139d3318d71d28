#pragma once
// The colour scales of the heart-rate-variability overviews: a scale turns
// a value of 0..255 scale units into a colour along up to four colours with
// two thresholds. One scale per displayed parameter lives in a table of 32,
// filled with presets and kept in the profile ("Settings"/"ColorSetZebra",
// the 1280 bytes of the table). Qt-free.

#include <array>
#include <cstdint>

namespace platform {
class Profile;
}

// 0x00BBGGRR, as the drawing layer's COLORREF.
using ScaleColour = std::uint32_t;
constexpr ScaleColour ScaleRGB(int r, int g, int b) {
  return static_cast<ScaleColour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Ten little-endian int32 without gaps (40 bytes), the same in memory, in
// the profile and in colour-set files.
struct ColorPalette {
  std::int32_t crMin = 0, crMid1 = 0, crMid2 = 0, crMax = 0;  // colours
  std::int32_t nMid1 = 0, nMid2 = 0;                          // thresholds, 0..255
  std::int32_t bMid1 = 0, bMid2 = 0;                          // thresholds in use
  std::int32_t nFullScale = 255;  // parameter value at scale unit 256
  std::int32_t nReserved = 0;     // kept, never read
  bool operator==(const ColorPalette&) const = default;
};
static_assert(sizeof(ColorPalette) == 40);

inline constexpr int kPaletteCount = 32;
using PaletteTable = std::array<ColorPalette, kPaletteCount>;
static_assert(sizeof(PaletteTable) == 1280);

// Scale types (indices of the table).
namespace ScaleType {
inline constexpr int HeartRate = 0;
inline constexpr int Scatter = 1;
inline constexpr int SDNN = 2;
inline constexpr int RMSSD = 3;
inline constexpr int PNN50 = 4;
inline constexpr int Periodogram = 5;
inline constexpr int TP = 6;
inline constexpr int VLF = 7;
inline constexpr int LF = 8;
inline constexpr int HF = 9;
inline constexpr int LFHF = 10;
inline constexpr int Mode = 12;
inline constexpr int AMode = 13;
inline constexpr int Range = 14;
}  // namespace ScaleType

// The colour of `value` (scale units; clamped to 0..255) on `scale`.
ScaleColour ColourScaleValue(const ColorPalette& scale, int value);
// Fills the colours, thresholds and switches of `scale` with the preset of
// `type` (any type outside 0..14 gives the default preset) and writes the
// preset's full scale into `fullScale`; nothing else is touched.
void ColourScalePreset(int type, ColorPalette& scale, std::int32_t& fullScale);
PaletteTable DefaultPaletteTable();

// The table of the profile when its value is exactly 1280 bytes, else the
// defaults.
PaletteTable LoadPaletteTable(const platform::Profile* profile);
void SavePaletteTable(platform::Profile* profile, const PaletteTable& table);
