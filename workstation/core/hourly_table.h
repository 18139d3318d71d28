#pragma once
// The hourly event table of a record: one row per clock hour (at most 48),
// then the whole record, the day, the night and the per-column minimum and
// maximum of the hour rows, by 32 value columns (heart rate, rhythm
// episodes, pauses, supraventricular and ventricular ectopy, S-T episodes
// and QRS classes). The document fills it (CQuorvelDoc::CalcHourlyEvents)
// from the beat list, the mark list and the hourly heart rates of its rate
// summary; the tables view, the report tables and the spreadsheet export
// read it. Plain C++: the texts of the cells are built here too.
//
// Row r covers the record time from r x 3600 - (m x 60 + s) seconds to one
// hour later, m and s being the minutes and seconds of the record start,
// so row 0 is the clock hour the record starts in.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "workstation/core/records.h"

inline constexpr int kHourRowsMax = 48;
inline constexpr int kHourTableRows = 53;
inline constexpr int kHourColumns = 32;
inline constexpr std::int64_t kHourFrames = 1440000;

namespace HourRow {
inline constexpr int Total = 48, Day = 49, Night = 50, Min = 51, Max = 52;
}

using HourTable = std::array<std::array<std::int32_t, kHourColumns>, kHourTableRows>;

// What a column holds.
enum class HourColumnKind {
  Rate,      // heart rate, beats a minute (INT_MAX = none)
  Count,     // marks of the type that start in the hour
  Duration,  // frames of marks of the type inside the hour
  Beats,     // beats of the classes in the hour
  SumSV,     // all supraventricular plus all ventricular beats
};

struct HourColumn {
  HourColumnKind kind;
  int markType;        // Count and Duration
  int classes[2];      // Beats: up to two classes (0 = none)
};

const std::array<HourColumn, kHourColumns>& HourColumns();
bool IsDurationColumn(int column);
bool IsRateColumn(int column);

// The heart rates the table takes from the rate summary. Per hour row:
// mean, slowest and fastest window rate (0 = none). Per summary group
// (record, day, night): mean, lowest and highest rate (0 or 1111111 = none).
struct HourlyRates {
  std::array<std::int32_t, kHourRowsMax> mean{}, min{}, max{};
  std::array<std::int32_t, 3> groupMean{}, groupMin{}, groupMax{};
};

struct HourTableInput {
  std::span<const QrsBeatRecord> beats;
  std::span<const MarkRecord> marks;
  std::int64_t samples = 0;          // frames of the record
  int startOffsetSeconds = 0;        // m x 60 + s of the record start
  std::int64_t nightBeg = 0, nightEnd = 0;  // night when nightBeg < nightEnd (beats strictly inside)
  HourlyRates rates;
};

// Fills `table` and returns the number of hour rows (0..48).
int BuildHourTable(const HourTableInput& in, HourTable& table);

// Where a value is shown: its empty form differs.
enum class HourTextContext { Screen, Report, Sheet };

// "h:mm:ss" of a duration in frames; hours are not wrapped at 24.
std::string HourDurationText(std::int64_t frames);
// The text of a cell of `column`: "%d" or the duration, "-" for 0, and for
// INT_MAX (no value) "" on screen in the heart-rate columns and in the
// spreadsheet except the duration columns, else "-".
std::string HourValueText(int column, std::int32_t value, HourTextContext where);

// The screen titles of the 32 columns; the pause columns read the two
// pause thresholds in ms.
std::array<std::string, kHourColumns> HourColumnTitles(int pause1Ms, int pause2Ms);
// "%H:%M" of hour row `row` of a record starting at `startTime` (local
// time_t): the start's clock hour plus `row` hours.
std::string HourRowTime(std::int64_t startTime, int row);
