#pragma once
// Messages between the analysis views and the panes that host them, beside
// the document's own (workstation/core/doc_messages.h).

#include <cstdint>

#include "platform/messages.h"

// To a hosted view: run bar command wParam (lParam 0, or 777 to re-apply
// the scale without moving the position).
inline constexpr std::uint32_t UWM_BAR_COMMAND = platform::WM_USER + 3;
// To a hosted view: refresh the enables of the pane's bar.
inline constexpr std::uint32_t UWM_BAR_UPDATE = platform::WM_USER + 4;
// To the strip pane: caliper readout (microvolts, milliseconds; -1 clears).
inline constexpr std::uint32_t UWM_CALIPER = platform::WM_USER + 7;
// To the strip: the QRS type dialog closed, leave the QRS edit mode.
inline constexpr std::uint32_t UWM_QRS_EDIT_DONE = platform::WM_USER + 25;
// To the template views: wParam = a list cell (or a complex), lParam = what
// to do (10 reset, 12 progress, 20/21 select and show, 22 recount, 223
// show with every member selected, 777 relayout).
inline constexpr std::uint32_t UWM_SHAB_SELECT = platform::WM_USER + 22;
// To the template list: wParam = complexes selected in the complexes view.
inline constexpr std::uint32_t UWM_SHAB_SELCOUNT = platform::WM_USER + 23;
// To a pane from its view: wParam 1 = the view was activated (lParam the flag).
inline constexpr std::uint32_t UWM_CHILD_NOTIFY = platform::WM_USER + 24;
