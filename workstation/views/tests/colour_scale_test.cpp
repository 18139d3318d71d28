// The colour scales: the value-to-colour mapping with its thresholds and
// rounding, the presets, and the table kept in the profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/profile.h"
#include "workstation/views/colour_scale.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
Rgb Of(ScaleColour c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

ColorPalette Preset(int type) {
  ColorPalette p;
  ColourScalePreset(type, p, p.nFullScale);
  return p;
}

TEST(ColourScale, PresetValuesAlongTheScale) {
  struct Case {
    int type, value;
    Rgb colour;
  };
  const Case cases[] = {
      {0, 0, {0, 0, 255}},     {0, -5, {0, 0, 255}},     {0, 38, {126, 126, 255}}, {0, 77, {255, 255, 255}},
      {0, 100, {255, 255, 255}}, {0, 115, {255, 255, 255}}, {0, 200, {255, 101, 101}}, {0, 255, {255, 2, 2}},
      {0, 1000, {255, 2, 2}},  {1, 0, {0, 0, 128}},      {1, 55, {0, 255, 0}},     {1, 100, {135, 255, 0}},
      {1, 140, {255, 255, 0}}, {1, 255, {255, 2, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Of(ColourScaleValue(Preset(c.type), c.value)), c.colour) << c.type << "/" << c.value;
}

TEST(ColourScale, SwitchesAndThresholdOrder) {
  ColorPalette grey;
  grey.crMin = static_cast<std::int32_t>(ScaleRGB(255, 255, 255));
  grey.crMax = 0;
  EXPECT_EQ(Of(ColourScaleValue(grey, 128)), (Rgb{127, 127, 127}));  // halves round away from zero

  // A second threshold below the first: everything above the first lies in
  // the top segment from the second colour to the last.
  ColorPalette p = Preset(1);
  p.nMid1 = 150;
  p.nMid2 = 50;
  p.crMid2 = static_cast<std::int32_t>(ScaleRGB(0, 0, 0));
  p.crMax = static_cast<std::int32_t>(ScaleRGB(0, 0, 206));
  EXPECT_EQ(Of(ColourScaleValue(p, 150)), (Rgb{0, 255, 0}));
  EXPECT_EQ(Of(ColourScaleValue(p, 153)), (Rgb{0, 0, 0 + 103}));  // (153-50) of 206 over 206 steps
  // Equal thresholds give the threshold's colour, not a division by zero.
  p = Preset(0);
  p.nMid1 = p.nMid2 = 0;
  EXPECT_EQ(Of(ColourScaleValue(p, 0)), (Rgb{0, 0, 255}));
}

TEST(ColourScale, DefaultTableAndFullScales) {
  const PaletteTable table = DefaultPaletteTable();
  const int full[15] = {150, 200, 255, 150, 100, 200, 30000, 20000, 5000, 3000, 2000, 255, 2000, 100, 1000};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(table[i].nFullScale, full[i]) << i;
  for (int i = 15; i < kPaletteCount; ++i) EXPECT_EQ(table[i], table[11]) << i;
  EXPECT_EQ(table[7].crMax, table[6].crMax);
  EXPECT_EQ(table[12].nMid1, 64);
  // The preset leaves the reserved field and the record's own full scale
  // alone; the full scale goes where the caller says.
  ColorPalette p;
  p.nReserved = 77;
  p.nFullScale = 5;
  std::int32_t edit = 0;
  ColourScalePreset(99, p, edit);
  EXPECT_EQ(p.nReserved, 77);
  EXPECT_EQ(p.nFullScale, 5);
  EXPECT_EQ(edit, 255);
}

TEST(ColourScale, ProfileValueMustBeTheWholeTable) {
  const auto file = std::filesystem::temp_directory_path() / ("colour_scale_" + std::to_string(::getpid()) + ".ini");
  std::filesystem::remove(file);
  platform::Profile profile(file);
  std::vector<std::uint8_t> bytes(1281, 0);
  for (std::size_t size : {std::size_t(1279), std::size_t(1281)}) {
    ASSERT_TRUE(profile.WriteBinary("Settings", "ColorSetZebra", bytes.data(), size));
    EXPECT_EQ(LoadPaletteTable(&profile), DefaultPaletteTable()) << size;
  }
  PaletteTable edited = DefaultPaletteTable();
  edited[3].nFullScale = 321;
  edited[20].nReserved = 9;
  SavePaletteTable(&profile, edited);
  EXPECT_EQ(profile.GetBinary("Settings", "ColorSetZebra")->size(), 1280u);
  EXPECT_EQ(LoadPaletteTable(&profile), edited);
  EXPECT_EQ(LoadPaletteTable(nullptr), DefaultPaletteTable());
  std::filesystem::remove(file);
}

}  // namespace
