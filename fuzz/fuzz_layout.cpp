// The frame's layout settings from a fuzzed profile, without a window: the
// splitter ratio table, the strip scales and the window rectangles as the
// frame loads them, then the row arithmetic of every splitter over them.

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/profile.h"
#include "workstation/mainwnd/frame_settings.h"
#include "workstation/mainwnd/layout_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ClearScratch();
  const std::filesystem::path path = fuzz::ScratchFolder() / "profile.ini";
  fuzz::WriteFile(path, {data, size});
  platform::Profile profile(path);

  const RatioTable ratios = LoadRatios(profile);
  for (const auto& pair : ratios)
    for (float f : pair) FUZZ_CHECK(std::isfinite(f) && f >= 0.0f && f <= 1.0f);
  for (const StripScaleRecord& s : LoadScales(profile))
    FUZZ_CHECK(s.nChanSpacing >= 4 && s.nChanSpacing <= 16 && s.nSpeed >= 0 && s.nSpeed <= 4 && s.nAmpl >= 0 &&
               s.nAmpl <= 4);
  if (const auto rect = LoadFrameRect(profile, "FrameRect")) (void)FrameRectOnScreen(*rect, 1920, 1080);

  for (int height : {0, 100, 347, 1080, 4000}) {
    const int usable = UsableHeight(height);
    for (auto pair : ratios) {
      const auto rows = RatioRows(pair, usable);
      FUZZ_CHECK(rows[0] >= 0 && rows[0] <= usable + 30 && rows[1] >= 0 && rows[1] <= usable);
      for (int count : {2, 3}) {
        auto clamped = pair;
        if (ClampRowRatios(clamped, count, usable))
          for (float f : clamped) FUZZ_CHECK(f >= 0.0f && f <= 1.0f);
      }
    }
  }
  return 0;
}
