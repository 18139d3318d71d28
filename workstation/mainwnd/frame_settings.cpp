/*
 * Turns stored profile values into settings the frame can use, and writes them back. The table
 * loaders start from defaults and let stored bytes replace them only where size and values are
 * right, while a window rectangle is checked for size on loading and for position by a separate
 * function. The store functions write raw bytes unchecked, so validation rests on the loading
 * side. Resolving the folders can also change the profile and create directories. The remaining
 * functions compute from their arguments alone.
 */
#include "workstation/mainwnd/frame_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/profile.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSizes = "Sizes";
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kDataFolder = "Holter_DataFiles";

// An empty folder stays empty, because a separator alone would name the root.
std::string WithSeparator(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

bool UsableFolder(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  return fs::is_directory(folder, ec) && access(folder.c_str(), R_OK | X_OK) == 0;
}

// The program folder's data folder, created when missing (one level).
std::string DataFolder(const fs::path& programFolder) {
  const fs::path folder = programFolder / kDataFolder;
  std::error_code ec;
  // A folder that already exists is no error here, and a failure is ignored: the path is returned
  // either way.
  fs::create_directory(folder, ec);
  return WithSeparator(folder.string());
}

}  // namespace

RatioTable DefaultRatios() {
  RatioTable t;
  for (auto& pair : t) pair = {0.7f, 0.3f};
  t[0] = {0.33f, 0.33f};
  t[4] = {0.33f, 0.33f};
  return t;
}

RatioTable LoadRatios(const platform::Profile& profile) {
  RatioTable t = DefaultRatios();
  RatioTable stored;
  // `stored` is uninitialised until this call succeeds, so the early return must not touch it.
  if (!profile.GetBinaryExact(kSizes, "Ratio", stored.data(), sizeof stored)) return t;
  // A pair with a value that is not a fraction (NaN, infinite, negative,
  // above 1) keeps its default: the panes are sized from it.
  const auto fraction = [](float f) { return std::isfinite(f) && f >= 0.0f && f <= 1.0f; };
  // Pairs are judged one by one: a stored {0.5, 1.2} in pair 3 leaves {0.7, 0.3} there, while
  // valid neighbours are still taken. The sum of a pair is not checked.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (std::all_of(stored[i].begin(), stored[i].end(), fraction)) t[i] = stored[i];
  return t;
}

bool StoreRatios(platform::Profile& profile, const RatioTable& ratios) {
  return profile.WriteBinary(kSizes, "Ratio", ratios.data(), sizeof ratios);
}

ScaleTable DefaultScales() {
  ScaleTable t;
  t.fill(StripScaleRecord{});
  return t;
}

ScaleTable LoadScales(const platform::Profile& profile) {
  ScaleTable t = DefaultScales();
  ScaleTable stored;
  if (!profile.GetBinaryExact(kSizes, "Mashtabes", stored.data(), sizeof stored)) return t;
  // A record with a value outside its range keeps its default.
  for (std::size_t i = 0; i < t.size(); ++i) {
    const StripScaleRecord& s = stored[i];
    // One bad value rejects the whole record: spacing 8 with speed 5 leaves the default, not a mix
    // of both.
    if (s.nChanSpacing >= 4 && s.nChanSpacing <= 16 && s.nSpeed >= 0 && s.nSpeed <= 4 && s.nAmpl >= 0 &&
        s.nAmpl <= 4)
      t[i] = s;
  }
  return t;
}

bool StoreScales(platform::Profile& profile, const ScaleTable& scales) {
  return profile.WriteBinary(kSizes, "Mashtabes", scales.data(), sizeof scales);
}

std::optional<FrameRect> LoadFrameRect(const platform::Profile& profile, std::string_view key) {
  FrameRect r;
  if (!profile.GetBinaryExact(kSizes, key, &r, sizeof r)) return std::nullopt;
  return r;
}

bool StoreFrameRect(platform::Profile& profile, std::string_view key, const FrameRect& rect) {
  return profile.WriteBinary(kSizes, key, &rect, sizeof rect);
}

bool FrameRectOnScreen(const FrameRect& r, int screenWidth, int screenHeight) {
  const auto inside = [&](std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x < screenWidth && y < screenHeight;
  };
  // On a 1920 x 1080 screen a right edge of 1919 passes and 1920 does not.
  return r.Width() > 0 && r.Height() > 0 && inside(r.left, r.top) && inside(r.right, r.bottom);
}

int ClampCurSel(int stored, std::size_t deviceCount) {
  // Must come first: with no devices the upper bound below would be -1, under the lower bound,
  // which std::clamp does not allow.
  if (deviceCount == 0) return 0;
  return std::clamp(stored, 0, static_cast<int>(deviceCount) - 1);
}

RecordFolders ResolveRecordFolders(platform::Profile& profile, const fs::path& programFolder) {
  RecordFolders f;
  std::string search = profile.GetString(kSettings, "PrevSearchPath");
  if (!UsableFolder(search)) {
    search = DataFolder(programFolder);
    // Unstored, the folder is only resolved again at the next start.
    static_cast<void>(profile.WriteString(kSettings, "PrevSearchPath", search));
  }
  search = WithSeparator(search);
  std::string write = profile.GetString(kSettings, "FolderWrite");
  if (!UsableFolder(write)) {
    write = search.empty() ? DataFolder(programFolder) : search;
    std::error_code ec;
    fs::create_directory(write, ec);
    static_cast<void>(profile.WriteString(kSettings, "FolderWrite", write));
  }
  f.search = search;
  f.write = WithSeparator(write);
  f.arhiv = profile.GetString(kSettings, "FolderArhiv");
  return f;
}

std::string FrameTitleText(std::string_view title, std::string_view activity, std::int64_t pos,
                           std::int64_t total, bool& done) {
  // The zero test also guards the division below. The percentage is truncated, so 199 of 200 shows
  // 99%.
  if (total != 0 && total != pos) {
    const std::int64_t percent = pos * 100 / total;
    std::string text(title);
    text += " (";
    text += activity;
    text += ' ';
    text += std::to_string(percent);
    text += "%)";
    return text;
  }
  // The flag is set here but never cleared, so the caller resets it before the next activity.
  done = true;
  return std::string(title);
}

std::string_view SlotName(int slot) {
  // The empty entry 0 lets the slot number index the table directly; a slot outside 1..4 gives an
  // empty view.
  static constexpr std::string_view kNames[] = {"", "First", "Two", "Free", "Four"};
  return slot >= 1 && slot <= 4 ? kNames[slot] : std::string_view();
}

std::string SlotRectKey(int slot) { return "FrameRect" + std::to_string(slot); }
