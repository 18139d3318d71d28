#pragma once
// Messages of the calculation workers to the main frame.

#include <cstdint>

#include "platform/messages.h"
#include "workstation/core/doc_messages.h"

// Worker notices; wParam is one of the codes below.
inline constexpr std::uint32_t UWM_FRAME_NOTIFY = platform::WM_USER + 17;
inline constexpr std::uint32_t UWM_THREAD_EXIT = platform::WM_USER + 20;

inline constexpr std::int64_t kCalcDone = 1111;         // UWM_CALC: the record end was reached
inline constexpr std::int64_t kCalcRecordChanged = 1112;  // UWM_CALC: stopped, the record changed on disk
inline constexpr std::int64_t kNotifyThreadExit = 222;  // UWM_FRAME_NOTIFY: the worker is leaving
inline constexpr std::int64_t kNotifyFonRefreshDone = 2;     // posted; payload: the trend block
inline constexpr std::int64_t kNotifyRecalcShabStart = 10;   // QRS-type recalculation began
inline constexpr std::int64_t kNotifyRecalcShabProgress = 11;  // lParam: record index (every 4096)
inline constexpr std::int64_t kNotifyTemplatesRebuilt = 12;
inline constexpr int kCalcExitCode = 222;
inline constexpr int kRecalcShabDoneExitCode = 333;
inline constexpr int kRecalcShabStoppedExitCode = 993;
inline constexpr int kFonRefreshExitCode = 992;
