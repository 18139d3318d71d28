#pragma once
// Message and command codes the record document sends, posts or handles.

#include <cstdint>

#include "platform/messages.h"

// To every view: wParam = position, lParam = window width (0 keep the
// view's own width, -1 sent after opening and after a cut, when the record
// length may have changed).
inline constexpr std::uint32_t UWM_POSITION = platform::WM_USER + 5;
// To the views: beats were added (wParam 0, lParam 111 after the lists were
// emptied).
inline constexpr std::uint32_t UWM_BEATS_ADDED = platform::WM_USER + 13;
// To every view: the display filters changed (wParam 0, lParam 0).
inline constexpr std::uint32_t UWM_FILTERS_CHANGED = platform::WM_USER + 6;
// To every view, after an edit of the beats by the user: wParam = the delay
// (ms) after which a strip wakes the background refresh; lParam =
// kBeatsRemoved when beats were inserted or deleted (a strip builds its
// picture again and every view drops what it kept of the list),
// else 0.
inline constexpr std::uint32_t UWM_BEATS_EDITED = platform::WM_USER + 201;
// To every view: the templates were edited; wParam = the selected slot.
inline constexpr std::uint32_t UWM_TEMPLATES_EDITED = platform::WM_USER + 202;
// To every view: marks were added or removed (wParam 0, lParam 0).
inline constexpr std::uint32_t UWM_MARKS_CHANGED = platform::WM_USER + 203;
// To every view: the mark types were renamed (wParam 0, lParam 0); a strip
// builds its picture again, its labels having changed.
inline constexpr std::uint32_t UWM_MARK_TYPES_CHANGED = platform::WM_USER + 204;
// To every view: strips select the range wParam (start frame) .. wParam +
// lParam (duration in frames) and repaint.
inline constexpr std::uint32_t UWM_SELECT_RANGE = platform::WM_USER + 205;
// To every view: the patient's data or the record's sleep period changed.
inline constexpr std::uint32_t UWM_PATIENT_CHANGED = platform::WM_USER + 206;
// To every view: the hourly event table was filled again (wParam 0,
// lParam 0).
inline constexpr std::uint32_t UWM_HOURLY_TABLE_CHANGED = platform::WM_USER + 207;
// To the frame: calculate the whole record (wParam 0), calculation done
// (wParam 1111).
inline constexpr std::uint32_t UWM_CALC = platform::WM_USER + 101;

inline constexpr std::int64_t kPositionAfterOpen = -1;
inline constexpr std::int64_t kBeatsEmptied = 111;
inline constexpr std::int64_t kBeatsRemoved = 1;

// Document commands.
inline constexpr int ID_ISO_FILTER = 32782;         // "Стабилизация изолинии"
inline constexpr int ID_MIO_FILTER = 32783;         // "Фильтрация мышечных помех"
inline constexpr int ID_MARK_ARTEFACT = 32840;       // "Артефакт"
inline constexpr int ID_MIN_NN = 32805;              // "Минимальный N-N"
inline constexpr int ID_MAX_NN = 32806;              // "Максимальный N-N "
inline constexpr int ID_MIN_HR = 32807;              // "Минимальная ЧСС"
inline constexpr int ID_MAX_HR = 32808;              // "Максимальная ЧСС"
inline constexpr int ID_MIN_RR = 32809;              // "Минимальный R-R"
inline constexpr int ID_MAX_RR = 32810;              // "Максимальный R-R"
inline constexpr int ID_RESTORE_ANALYSIS = 34001;    // "Восстановить предыдущий сеанс"
inline constexpr int ID_DELETE_FILE_START = 33984;  // "Удалить начало файла"
inline constexpr int ID_DELETE_FILE_END = 33912;    // "Удалить окончание файла"
inline constexpr int ID_GO_TO_TIME = 33964;         // "Переход к заданному времени"
inline constexpr int ID_EXPORT_RR = 32790;          // "интервалограмму ..."
inline constexpr int ID_EXPORT_ECG = 32791;         // "электрокардиограмму ..."
inline constexpr int ID_EXPORT_BP = 33932;          // "значения АД"
inline constexpr int ID_EXPORT_HRV5MIN = 33958;     // "вариабельность R-R (5-и минутки)"
inline constexpr int ID_EXPORT_EXCEL = 33926;       // "таблицу в Excel ...\tCtrl+E"
inline constexpr int ID_TIME_SEQ_ANALYSIS = 33961;  // "Анализ временных последовательностей"
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
