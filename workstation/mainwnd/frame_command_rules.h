#pragma once
// The small rules of the frame's commands, without a window.

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>

// Commands 32886..32888: toggles the display of lead `lead` (0..2); when
// all three are off afterwards, the next lead is switched on.
void ToggleLeadShown(std::array<int, 3>& shown, int lead);

// Command 33913: the ratio pair and the splitter of the tab's strip rows.
struct StripFullTarget {
  int pair = 0;
  int splitter = 11;
  bool stripInRow2 = false;
};
StripFullTarget StripFullTargetOf(int tab);

// Command 33963: the selection is taken only with 8 to 63 characters.
bool GoToSelectionUsable(std::string_view selection);

// An external program of the program folder: "name" or "name.exe" (either
// case), when it is there and executable.
std::optional<std::filesystem::path> FindProgram(const std::filesystem::path& folder, std::string_view name);

namespace platform {
class Profile;
}
// The archiver: "Settings"/"Archiver" when it names an absolute path, else
// rar in the system's program folders; empty when there is none.
std::filesystem::path ArchiverPath(const platform::Profile& profile);
