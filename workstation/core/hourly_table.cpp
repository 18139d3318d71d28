/*
 * Sorts the beats and marks of a record into clock-hour rows and record, day and night totals, and
 * turns the cells into text. BuildHourTable matches each beat and mark against kColumns, gathers
 * 64-bit sums and stores them clamped; heart rates are copied in from the input, and the minimum
 * and maximum rows come last because they read the finished hour rows. INT_MAX stands for "no
 * value" throughout. Column numbers are positions in kColumns, and the titles and several fixed
 * indices rely on them, so these must change together.
 */
#include "workstation/core/hourly_table.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/arith.h"
#include "platform/oletime.h"
#include "workstation/core/mark_types.h"
#include "workstation/core/text_catalogue.h"

namespace {

using K = HourColumnKind;

// The position in this list is the column number. A missing entry would still compile: the last
// one would be zero-filled and pass for a Rate column.
constexpr std::array<HourColumn, kHourColumns> kColumns = {{
    {K::Rate, 0, {0, 0}},
    {K::Rate, 0, {0, 0}},
    {K::Rate, 0, {0, 0}},
    {K::Duration, MarkType::Tachycardia, {0, 0}},
    {K::Duration, MarkType::Bradycardia, {0, 0}},
    {K::Duration, MarkType::Arrhythmia, {0, 0}},
    {K::Duration, MarkType::Rigid, {0, 0}},
    {K::Count, MarkType::Pause1, {0, 0}},
    {K::Count, MarkType::Pause2, {0, 0}},
    {K::Count, MarkType::Pause2RR, {0, 0}},
    {K::Beats, 0, {BeatClass::Supraventricular, BeatClass::SupraventricularUnconfirmed}},
    {K::Count, MarkType::SvSingle, {0, 0}},
    {K::Duration, MarkType::SvBigeminy, {0, 0}},
    {K::Duration, MarkType::SvTrigeminy, {0, 0}},
    {K::Count, MarkType::SvCouplet, {0, 0}},
    {K::Count, MarkType::SvTriplet, {0, 0}},
    {K::Count, MarkType::SvRun, {0, 0}},
    {K::Beats, 0, {BeatClass::Ventricular, BeatClass::VentricularUnconfirmed}},
    {K::Count, MarkType::VSingle, {0, 0}},
    {K::Duration, MarkType::VBigeminy, {0, 0}},
    {K::Duration, MarkType::VTrigeminy, {0, 0}},
    {K::Count, MarkType::VCouplet, {0, 0}},
    {K::Count, MarkType::VTriplet, {0, 0}},
    {K::Count, MarkType::VRun, {0, 0}},
    {K::Count, MarkType::VROnT, {0, 0}},
    {K::Duration, MarkType::StLead1, {0, 0}},
    {K::Duration, MarkType::StLead2, {0, 0}},
    {K::Duration, MarkType::StLead3, {0, 0}},
    {K::SumSV, 0, {0, 0}},
    {K::Beats, 0, {BeatClass::Blocked, 0}},
    {K::Beats, 0, {BeatClass::Fusion, 0}},
    {K::Beats, 0, {BeatClass::Paced, 0}},
}};

// Stops one below INT_MAX, so a huge sum can never be taken for "no value". Negative sums become
// 0.
std::int32_t Clamp32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, INT_MAX - 1)); }

// Turns the different forms of "none" in the rate summary into the table's single one; 72 stays
// 72, 0 becomes INT_MAX.
std::int32_t RateOrNone(std::int32_t rate) {
  return rate <= 0 || rate == platform::kExtremeNotFound ? INT_MAX : rate;
}

}  // namespace

const std::array<HourColumn, kHourColumns>& HourColumns() { return kColumns; }

// The range test comes first, so a column number outside the table gives false and never indexes
// the array.
bool IsDurationColumn(int column) {
  return column >= 0 && column < kHourColumns && kColumns[static_cast<std::size_t>(column)].kind == K::Duration;
}
bool IsRateColumn(int column) { return column >= 0 && column < 3; }

int BuildHourTable(const HourTableInput& in, HourTable& table) {
  for (auto& row : table) row.fill(0);
  // Frames from the start of the clock hour to the start of the record. A start at 10:20:30 gives
  // 1230 seconds, so frame 0 lies that far into row 0.
  const std::int64_t offset = std::int64_t(in.startOffsetSeconds) * kSampleRate;
  const std::int64_t samples = std::max<std::int64_t>(0, in.samples);
  // Rounds up, so a partly filled last hour gets a row. With 2880000 samples and an offset of
  // 720000 the record touches three clock hours: (3600000 + 1439999) / 1440000 = 3.
  const int rows = samples == 0
                       ? 0
                       : static_cast<int>(std::min<std::int64_t>(kHourRowsMax, (samples + offset + kHourFrames - 1) / kHourFrames));
  const bool night = in.nightBeg < in.nightEnd;
  // Without a valid night nothing counts as night, and all values go to the day row.
  const auto atNight = [&](std::int64_t pos) { return night && in.nightBeg < pos && pos < in.nightEnd; };
  // With an offset of 720000, frame 1000000 falls into 1720000 / 1440000 = row 1. Positions before
  // the record are treated as frame 0.
  const auto hourOf = [&](std::int64_t pos) { return (std::max<std::int64_t>(0, pos) + offset) / kHourFrames; };
  // Sums in 64 bits, stored clamped.
  std::array<std::array<std::int64_t, kHourColumns>, HourRow::Night + 1> sums{};
  const auto add = [&](int row, int col, std::int64_t v) { sums[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] += v; };
  // An event past the last hour row is still counted in the total and in day or night, so for
  // records longer than the table the hour rows can add up to less than the total.
  const auto addEverywhere = [&](std::int64_t hour, bool isNight, int col, std::int64_t v) {
    if (hour >= 0 && hour < rows) add(static_cast<int>(hour), col, v);
    add(HourRow::Total, col, v);
    add(isNight ? HourRow::Night : HourRow::Day, col, v);
  };

  // Beats by class.
  for (const QrsBeatRecord& b : in.beats) {
    const std::int64_t h = hourOf(b.nPos);
    for (int c = 0; c < kHourColumns; ++c) {
      const HourColumn& col = kColumns[static_cast<std::size_t>(c)];
      if (col.kind != K::Beats) continue;
      // 0 marks an unused class slot, so it must not match beats whose class is 0.
      if ((col.classes[0] != 0 && b.nClass == col.classes[0]) || (col.classes[1] != 0 && b.nClass == col.classes[1]))
        addEverywhere(h, atNight(b.nPos), c, 1);
    }
  }

  // Marks: counts by their start, durations split at the hour and night
  // boundaries.
  for (const MarkRecord& m : in.marks) {
    for (int c = 0; c < kHourColumns; ++c) {
      const HourColumn& col = kColumns[static_cast<std::size_t>(c)];
      // Rate, Beats and SumSV columns carry type 0 and can match a mark of type 0 here, but
      // neither branch below takes them.
      if (col.markType != m.nType) continue;
      if (col.kind == K::Count) {
        addEverywhere(hourOf(m.nStart), atNight(m.nStart), c, 1);
      } else if (col.kind == K::Duration && m.nDur > 0) {
        const std::int64_t a = std::max<std::int64_t>(0, m.nStart);
        // Widened before the addition, so the end of a late, long mark cannot overflow 32 bits.
        const std::int64_t e = std::int64_t(m.nStart) + m.nDur;
        if (e <= a) continue;
        // e is exclusive. Using e - 1 keeps a mark that ends exactly on the hour out of the next
        // row.
        for (std::int64_t h = hourOf(a); h <= hourOf(e - 1); ++h) {
          const std::int64_t hs = h * kHourFrames - offset, he = hs + kHourFrames;
          // With offset 0 a mark from 1400000 to 1500000 gives 40000 frames to row 0 and 60000 to
          // row 1.
          const std::int64_t part = std::min(e, he) - std::max(a, hs);
          if (part > 0 && h < rows) add(static_cast<int>(h), c, part);
        }
        // The full length is added once here, not the sum of the parts, so frames beyond the last
        // row count too.
        add(HourRow::Total, c, e - a);
        std::int64_t inNight = 0;
        // The overlap of mark and night; it is negative when they do not meet, hence the 0. The
        // rest goes to the day, so day and night always add up to the length.
        if (night) inNight = std::max<std::int64_t>(0, std::min(e, in.nightEnd) - std::max(a, in.nightBeg));
        add(HourRow::Night, c, inNight);
        add(HourRow::Day, c, e - a - inNight);
      }
    }
  }

  // Starts at column 3 because the three heart-rate columns are filled separately below.
  for (int r = 0; r <= HourRow::Night; ++r)
    for (int c = 3; c < kHourColumns; ++c) table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = Clamp32(sums[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  for (int r = 0; r <= HourRow::Night; ++r) {
    auto& row = table[static_cast<std::size_t>(r)];
    // S + V is made from the two finished beat columns, so it has to follow the loop above. The
    // sum is widened because two clamped values can exceed 32 bits.
    row[28] = Clamp32(std::int64_t(row[10]) + row[17]);
  }

  // Heart rate.
  for (int r = 0; r < kHourRowsMax; ++r) {
    auto& row = table[static_cast<std::size_t>(r)];
    if (r < rows) {
      row[0] = RateOrNone(in.rates.mean[static_cast<std::size_t>(r)]);
      row[1] = RateOrNone(in.rates.min[static_cast<std::size_t>(r)]);
      row[2] = RateOrNone(in.rates.max[static_cast<std::size_t>(r)]);
    } else {
      // Hours outside the record have no rate, whereas their counts stay 0.
      row[0] = row[1] = row[2] = INT_MAX;
    }
  }
  for (int g = 0; g < 3; ++g) {
    // The summary groups run record, day, night, the same order as the Total, Day and Night rows.
    auto& row = table[static_cast<std::size_t>(HourRow::Total + g)];
    row[0] = RateOrNone(in.rates.groupMean[static_cast<std::size_t>(g)]);
    row[1] = RateOrNone(in.rates.groupMin[static_cast<std::size_t>(g)]);
    row[2] = RateOrNone(in.rates.groupMax[static_cast<std::size_t>(g)]);
  }

  // Column extremes over the hour rows.
  auto& lo = table[HourRow::Min];
  auto& hi = table[HourRow::Max];
  // Empty cells are skipped below, so a column without any value ends with INT_MAX as minimum and
  // 0 as maximum. An hour with a count of 0 does take part.
  lo.fill(INT_MAX);
  hi.fill(0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < kHourColumns; ++c) {
      const std::int32_t v = table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      if (v == INT_MAX) continue;
      lo[static_cast<std::size_t>(c)] = std::min(lo[static_cast<std::size_t>(c)], v);
      hi[static_cast<std::size_t>(c)] = std::max(hi[static_cast<std::size_t>(c)], v);
    }
  return rows;
}

// Part seconds are dropped: 3725.9 seconds give "1:02:05".
std::string HourDurationText(std::int64_t frames) {
  const std::int64_t s = std::max<std::int64_t>(0, frames) / kSampleRate;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%lld:%.2lld:%.2lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
  return buf;
}

std::string HourValueText(int column, std::int32_t value, HourTextContext where) {
  if (value == INT_MAX) {
    if (where == HourTextContext::Screen) return IsRateColumn(column) ? "" : "-";
    if (where == HourTextContext::Sheet) return IsDurationColumn(column) ? "-" : "";
    return "-";
  }
  // Tested before the duration format, so no duration shows "-", while one shorter than a second
  // shows "0:00:00".
  if (value == 0) return "-";
  if (IsDurationColumn(column)) return HourDurationText(value);
  return std::to_string(value);
}

// Each index must describe the same column as kColumns. The catalogue texts are copied at the
// call, so titles kept by a caller do not follow later changes.
std::array<std::string, kHourColumns> HourColumnTitles(int pause1Ms, int pause2Ms) {
  std::array<std::string, kHourColumns> t;
  const auto msg = [](int n) { return g_arrMessages[static_cast<std::size_t>(n)]; };
  t[0] = msg(230);
  t[1] = msg(23);
  t[2] = msg(22);
  for (int i = 0; i < 4; ++i) t[static_cast<std::size_t>(3 + i)] = msg(233 + i);
  t[7] = std::to_string(pause1Ms);
  t[8] = std::to_string(pause2Ms);
  t[9] = "2RR";
  t[10] = msg(237);
  t[11] = "N:1";
  t[12] = msg(238);
  t[13] = msg(239);
  t[14] = "N:2";
  t[15] = "N:3";
  t[16] = "N:>3";
  t[17] = msg(240);
  t[18] = "N:1";
  t[19] = msg(238);
  t[20] = msg(239);
  t[21] = "N:2";
  t[22] = "N:3";
  t[23] = "N:>3";
  t[24] = "R на T";
  t[25] = "ST 1";
  t[26] = "ST 2";
  t[27] = "ST 3";
  t[28] = "S + V";
  t[29] = msg(241);
  t[30] = msg(242);
  t[31] = msg(243);
  return t;
}

// Takes off the minutes and seconds of the start: for 10:20:30, row 0 is "10:00" and row 2 is
// "12:00".
std::string HourRowTime(std::int64_t startTime, int row) {
  const platform::DateTime d = platform::LocalTime(startTime);
  const std::int64_t hourStart = startTime - (d.minute * 60 + d.second);
  return platform::FormatLocalTime(hourStart + std::int64_t(row) * 3600, "%H:%M");
}
