#pragma once
// The main frame's stored settings and the small rules around them, kept
// free of widgets so that they are tested without a window: the splitter
// row ratios and strip scales of profile section "Sizes", the stored window
// rectangle, the device selection, the record folders and the title text.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "workstation/views/strip_host.h"

namespace platform {
class Profile;
}

// Row fractions of the splitters, pairs 0..11 ("Sizes"/"Ratio", 96 bytes).
using RatioTable = std::array<std::array<float, 2>, 12>;
// Strip scale per tab, the record the strip reads and writes
// ("Sizes"/"Mashtabes", 120 bytes; index 0 is tab 1).
using ScaleTable = std::array<StripScaleRecord, 10>;
static_assert(std::is_trivially_copyable_v<StripScaleRecord> && sizeof(StripScaleRecord) == 12);

static_assert(sizeof(RatioTable) == 96);
static_assert(sizeof(ScaleTable) == 120);

// (0.7, 0.3) in every pair, (0.33, 0.33) in pairs 0 and 4.
RatioTable DefaultRatios();
// The stored table when it is exactly 96 bytes, else the defaults; a pair
// holding anything but fractions 0..1 keeps its default.
RatioTable LoadRatios(const platform::Profile& profile);
[[nodiscard]] bool StoreRatios(platform::Profile& profile, const RatioTable& ratios);

ScaleTable DefaultScales();  // (6, 2, 1) ten times
ScaleTable LoadScales(const platform::Profile& profile);
[[nodiscard]] bool StoreScales(platform::Profile& profile, const ScaleTable& scales);

// A window rectangle as stored in the profile (16 bytes: left, top, right,
// bottom).
struct FrameRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t Width() const { return right - left; }
  std::int32_t Height() const { return bottom - top; }
};
static_assert(sizeof(FrameRect) == 16);

// The value of `key` in "Sizes" when it is exactly 16 bytes.
std::optional<FrameRect> LoadFrameRect(const platform::Profile& profile, std::string_view key);
[[nodiscard]] bool StoreFrameRect(platform::Profile& profile, std::string_view key, const FrameRect& rect);
// The start rectangle of the frame: positive width and height, and both the
// top-left and the bottom-right corner inside the screen (right and bottom
// edges of the screen excluded).
bool FrameRectOnScreen(const FrameRect& rect, int screenWidth, int screenHeight);

// The stored device selection clamped to the list (0 for an empty list).
int ClampCurSel(int stored, std::size_t deviceCount);

// The record folders of the frame, each ending with a separator.
struct RecordFolders {
  std::filesystem::path search;  // "Settings"/"PrevSearchPath"
  std::filesystem::path write;   // "Settings"/"FolderWrite"
  std::filesystem::path arhiv;   // "Settings"/"FolderArhiv" (as stored)
};

// Reads the folders. A search folder that is empty or not an accessible
// folder becomes "Holter_DataFiles" in the program folder (created when
// missing) and is written back; the same for the write folder, which falls
// back to the search folder. The current directory is not changed.
RecordFolders ResolveRecordFolders(platform::Profile& profile, const std::filesystem::path& programFolder);

// The window title: "%s (%s %d%%)" while an activity with a total runs
// (pos differs from total), else the plain title. `done` is set when the
// plain title was produced. The percentage is computed in 64 bits.
std::string FrameTitleText(std::string_view title, std::string_view activity, std::int64_t pos,
                           std::int64_t total, bool& done);

// The instance slot names of profile section "Mutex", slots 1..4.
std::string_view SlotName(int slot);
// "FrameRect1".."FrameRect4".
std::string SlotRectKey(int slot);
