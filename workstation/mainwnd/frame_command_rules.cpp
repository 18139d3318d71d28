/*
 * Holds the decisions behind frame commands as free functions that touch no window; the last two
 * look at the file system or the profile for external programs.
 */
#include "workstation/mainwnd/frame_command_rules.h"

#include <unistd.h>

#include "platform/paths.h"
#include "platform/profile.h"

void ToggleLeadShown(std::array<int, 3>& shown, int lead) {
  if (lead < 0 || lead > 2) return;
  const auto i = static_cast<std::size_t>(lead);
  shown[i] = shown[i] ? 0 : 1;
  // Switching off lead 2 as the last one shown turns on lead (2 + 1) % 3 = 0, so the pane is never
  // left without a lead.
  if (!shown[0] && !shown[1] && !shown[2]) shown[(i + 1) % 3] = 1;
}

StripFullTarget StripFullTargetOf(int tab) {
  StripFullTarget t;
  // Wraps to 0..7: tab 4 gives pair 3, and tabs 0 and 8 both give pair 7, as they share splitter
  // 38.
  t.pair = (tab - 1) & 7;
  switch (tab) {
    case 0:
    case 8: t.splitter = 38; break;
    case 2: t.splitter = 15; break;
    case 3: t.splitter = 20; break;
    case 4: t.splitter = 23; break;
    case 5: t.splitter = 27; break;
    case 6: t.splitter = 31; break;
    case 7: t.splitter = 35; break;
    default: t.splitter = 11; break;
  }
  t.stripInRow2 = tab >= 4 && tab <= 6;
  return t;
}

bool GoToSelectionUsable(std::string_view selection) { return selection.size() >= 8 && selection.size() <= 63; }

std::optional<std::filesystem::path> FindProgram(const std::filesystem::path& folder, std::string_view name) {
  // The plain name is tried first, so it wins when both files are there.
  for (const std::string& candidate : {std::string(name), std::string(name) + ".exe"}) {
    if (auto found = platform::FindFileNoCase(folder, candidate)) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(*found, ec) && ::access(found->c_str(), X_OK) == 0) return found;
    }
  }
  return std::nullopt;
}

std::filesystem::path ArchiverPath(const platform::Profile& profile) {
  const std::filesystem::path stored = profile.GetString("Settings", "Archiver");
  // A relative or empty setting is passed over in favour of the search below.
  if (stored.is_absolute()) return stored;
  for (const char* candidate : {"/usr/bin/rar", "/usr/local/bin/rar"})
    if (::access(candidate, X_OK) == 0) return candidate;
  return {};
}
