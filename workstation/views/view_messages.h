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
