#pragma once
// Command identifiers of the frame's menus and toolbars, their texts, the
// button sets of the main toolbar per tab and of the pane button bar.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_FILE_MRU_FIRST = 57616;  // recent files 1..12
inline constexpr int ID_RECALC_ALL = 32812;      // "Перерасчет всего сигнала"
inline constexpr int ID_RECALC_QRS_TYPES = 33921;  // "Перерасчет типов QRS"
inline constexpr int ID_ELECTRODES = 33930;      // "Расположение электродов"
inline constexpr int ID_STRIP_FULL = 33913;      // "Раскрыть ЭКГ на все окно"
inline constexpr int ID_STRIP_EDIT_LEAVE = 32838;

// The text of a command (menu item and tool tip); empty when unknown.
std::string_view CommandText(int id);
// The keyboard accelerators of the frame's commands (key in Qt's portable
// text form, "F2", "Ctrl+S", "Alt+F3").
const std::vector<std::pair<int, std::string_view>>& FrameAccelerators();
// A short label for a generated toolbar icon.
std::string_view CommandGlyph(int id);

// Toolbar resources (command ids in order, 0 = separator).
const std::vector<int>& ToolbarMain();    // 128
const std::vector<int>& ToolbarBP();      // 260
const std::vector<int>& ToolbarReport();  // 268

// The buttons of toolbar 128 for a tab (empty for the blood-pressure and
// report tabs, whose own toolbars replace it).
std::vector<int> TabToolbarCommands(int tab, bool liveEcg, bool qen7Edition);

// --- Pane button bar ---------------------------------------------------------
inline constexpr int ID_BAR_FIRST = 32817;
inline constexpr int ID_BAR_LAST = 32831;
inline constexpr int ID_BAR_PREV_EVENT = 32828;
inline constexpr int ID_BAR_NEXT_EVENT = 32829;

std::vector<int> DefaultBarButtons();
std::vector<int> ListBarButtons();      // the full-disclosure pane
std::vector<int> TemplateBarButtons();  // the template panes

// One slot of the bar: a button (command id) or a separator (0), with its
// x position; the walk stops at two 0 in a row, after 31 slots.
struct BarSlot {
  int command = 0;
  int x = 0;
};
std::vector<BarSlot> BarSlots(const std::vector<int>& buttons);
// The tool tip of a bar button; the two event buttons carry the navigation
// mark type's name.
std::string BarToolTip(int command, std::string_view navName);
