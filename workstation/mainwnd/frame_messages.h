#pragma once
// Message codes between the frame, its panes and the hosted views.

#include <cstdint>

#include "platform/messages.h"
#include "workstation/analysis/calc_messages.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/view_messages.h"

inline constexpr std::uint32_t UWM_TAB_CHANGE = platform::WM_USER + 16;
inline constexpr std::uint32_t UWM_PALETTE = platform::WM_USER + 24;      // to the frame
inline constexpr std::uint32_t UWM_HRV_DATA = platform::WM_USER + 25;

// Timers of the frame.
inline constexpr int IDT_MERGE = 111;   // 2000 ms while a calculation runs
inline constexpr int IDT_TITLE = 222;   // 1000 ms for the frame's life
inline constexpr int kMergeIntervalMs = 2000;
inline constexpr int kTitleIntervalMs = 1000;

// UWM_FRAME_NOTIFY codes handled by the frame.
inline constexpr std::int64_t kNotifyPatientChanged = 1;
inline constexpr std::int64_t kNotifyFonDone = 2;
inline constexpr std::int64_t kNotifyShabStart = 10;
inline constexpr std::int64_t kNotifyShabProgress = 11;
inline constexpr std::int64_t kNotifyShabDone = 12;  // kNotifyTemplatesRebuilt
inline constexpr std::int64_t kNotifyPatientSaved = 400;
inline constexpr std::int64_t kNotifyReportMade = 401;
inline constexpr std::int64_t kNotifyRecordRead = 402;
inline constexpr std::int64_t kNotifyCloseRecord = 403;
inline constexpr std::int64_t kNotifyWakeRefresh = 404;
