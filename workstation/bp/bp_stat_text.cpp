/*
 * Turns finished blood-pressure statistics into display text, using numbered message templates.
 * BpStatText chooses a page: the summary goes through PanelRow and StatRow and adds the daily
 * profile, while the load and histogram pages build tab-separated tables. FormatText fills the
 * templates from typed arguments, so a missing value becomes the no-value text. The public
 * functions that take the text source test for an absent analysis; PanelRow and HistogramText rely
 * on that test having been made.
 */
#include "workstation/bp/bp_stat_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/oletime.h"
#include "workstation/core/units.h"

namespace {

// Declared early because PanelRow needs it; the definition stands in the second anonymous
// namespace, which is the same namespace within this source file.
std::pair<std::string, std::string> StatRow(const BpTextSource& src, int row, int kind, int period);

// The argument's own kind decides before the conversion letter does: missing values and texts go
// out unchanged, ignoring width and precision, and numbers are converted to the type the letter
// needs. A template that disagrees with its argument therefore never hands snprintf the wrong
// type.
std::string Conversion(const std::string& spec, char conv, const FormatArg& arg) {
  char out[128];
  if (arg.kind == FormatArg::kMissing) return kNoValueText;
  if (arg.kind == FormatArg::kText) return arg.s;
  if (conv == 's') {
    if (arg.kind == FormatArg::kInt) return std::to_string(arg.i);
    std::snprintf(out, sizeof out, "%.1f", arg.d);
    return out;
  }
  if (conv == 'f' || conv == 'e' || conv == 'g' || conv == 'E' || conv == 'G') {
    const double v = arg.kind == FormatArg::kReal ? arg.d : double(arg.i);
    const std::string f = "%" + spec + conv;
    std::snprintf(out, sizeof out, f.c_str(), v);
    return out;
  }
  // A real number under an integer conversion is cut toward zero: 7.9 with %d prints 7.
  const long long v = arg.kind == FormatArg::kInt ? arg.i : static_cast<long long>(arg.d);
  if (conv == 'c') return std::string(1, static_cast<char>(v));
  // FormatText has dropped the template's own length letters, so "ll" is added to match the long
  // long argument: spec "5" with 'd' becomes "%5lld".
  const std::string f = "%" + spec + "ll" + conv;
  std::snprintf(out, sizeof out, f.c_str(), v);
  return out;
}

// Without a lookup function every message is empty; calling an empty std::function would throw.
std::string Msg(const BpTextSource& src, int n) { return src.messages ? src.messages(n) : std::string(); }

std::string Fmt(const BpTextSource& src, int n, const std::vector<FormatArg>& args) {
  return FormatText(Msg(src, n), args);
}

long long L(std::int64_t v) { return static_cast<long long>(v); }

std::string TimeText(std::int64_t timeT, const char* format) { return platform::FormatLocalTime(timeT, format); }

// Frames are divided down to whole seconds before being added to the start: frame 60400 at 400 per
// second is 151 seconds into the record.
std::string RecordTime(const BpTextSource& src, const S_AD& m) {
  return TimeText(src.recordStart + m.nTime / kSampleRate, "%H:%M %d.%m.%y");
}

// "Выше нормы", "Ниже нормы" or "Норма" of a value against its limits.
std::string NormVerdict(const BpTextSource& src, int v, int high, int low) {
  // The limits themselves are normal: with 140 and 90, both 140 and 90 reach the last line, while
  // 141 and 89 do not.
  if (v > high) return Fmt(src, 14, {L(high)});
  if (v < low) return Fmt(src, 13, {L(low)});
  return Fmt(src, 15, {L(high), L(low)});
}

// Variability has only an upper limit, which itself still counts as normal. The normal wording
// comes from the caller because it differs between rows.
std::string VariabilityVerdict(const BpTextSource& src, int v, int limit, const char* normText) {
  if (v > limit) return Fmt(src, 14, {L(limit)});
  return FormatText(normText, {L(limit)});
}

// `format` must take four integers: the value of the chosen kind, then SBP, DBP and pulse of the
// same measurement, so that the extreme is shown with the readings it occurred with.
std::string ExtremeText(const char* format, const S_AD& m, int kind) {
  return FormatText(format, {L(BpKindValue(m, kind)), L(m.nSys), L(m.nDia), L(m.nPulse)});
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The first `n` UTF-8 characters of `s`, as a byte count.
std::size_t CharBytes(const std::string& s, std::size_t n) {
  // Continuation bytes (10xxxxxx) are taken along with their lead byte, so a cut never splits a
  // letter: the 8 characters of "Среднее " take 15 bytes. A shorter string gives its whole length.
  std::size_t i = 0;
  while (i < s.size() && n > 0) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    --n;
  }
  return i;
}

// A row of the statistics panel: the statistic renamed by the parameter's
// short name, then its remark.
std::string PanelRow(const BpTextSource& src, int param, int kind) {
  // Without a day/night split the day rows show the whole record.
  const bool split = src.analysis->stats.nCount[kBpDay] != 0;
  // The names change places here: this function's `kind` (1 to 8) is StatRow's row, and `param` (0
  // or 1) is StatRow's kind.
  const auto [value, remark] =
      StatRow(src, kind, param, kind <= 4 ? (split ? kBpDay : kBpAll) : kBpNight);
  // StatRow gives nothing for a period without measurements, and then the whole row is left out.
  if (value.empty()) return {};
  const std::string name = Msg(src, param == 0 ? 5 : 6);
  const bool day = kind <= 4;
  // Day rows 1 to 4 and night rows 5 to 8 follow the same order, so kind 7 gives (7 - 1) % 4 = 2,
  // the maximum.
  const int k = (kind - 1) % 4;  // 0 mean, 1 variability, 2 maximum, 3 minimum
  std::string row;
  if (k == 0) {
    // The name goes in at a fixed position, so the result depends on how message 12 opens:
    // rewording its start moves the place where the name lands.
    const std::size_t cut = CharBytes(value, 8);
    row = value.substr(0, cut) + name + "  " + value.substr(cut);
  } else if (k == 1) {
    // Message 118 is taken off the value when the value begins with it and put before the name, so
    // it is not repeated. A value that begins otherwise is kept whole.
    const std::string prefix = Msg(src, 118);
    row = prefix + name + "   " + (StartsWith(value, prefix) ? value.substr(prefix.size()) : value);
  } else {
    // Must match the openings of StatRow's "MAX %d" and "min %d" formats, case included; otherwise
    // the tag stays in the row next to the title.
    const std::string tag = k == 2 ? "MAX " : "min ";
    // Maximum titles are 111 for SBP and 112 for DBP, minimum titles 113 and 114.
    const int title = (k == 2 ? 111 : 113) + param;
    row = Msg(src, title) + (day ? " " : "") + (StartsWith(value, tag) ? value.substr(tag.size()) : value);
  }
  return row + "  " + remark + "\n";
}

// "\t%.1f" of a night value, or "\t----".
std::string NightColumn(bool night, const FormatArg& value) {
  // The dashes mean that there is no night at all. A night whose value is missing goes on to
  // FormatText and shows the no-value text instead.
  if (!night) return "\t----";
  return "\t" + FormatText("%.1f", {value});
}

}  // namespace

// Parses the template itself and passes single conversions to Conversion, taking the arguments in
// order; surplus arguments are ignored. Flags, width and precision are kept, so "%5.1f%%" with
// 12.34 gives " 12.3%". Width and precision can only be digits: '*' is treated as an unknown
// letter.
std::string FormatText(const std::string& format, const std::vector<FormatArg>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    std::string spec;
    while (j < format.size() && std::string_view("-+ #0").find(format[j]) != std::string_view::npos) spec += format[j++];
    while (j < format.size() && format[j] >= '0' && format[j] <= '9') spec += format[j++];
    if (j < format.size() && format[j] == '.') {
      spec += format[j++];
      while (j < format.size() && format[j] >= '0' && format[j] <= '9') spec += format[j++];
    }
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
    // A template that ends inside a conversion loses that unfinished piece.
    if (j >= format.size()) break;
    const char conv = format[j];
    // An unknown letter is copied with its percent sign and uses up no argument, so the
    // conversions after it still get theirs.
    if (std::string_view("diouxXeEfgGcs").find(conv) == std::string_view::npos) {
      out += format.substr(i, j - i + 1);
      i = j;
      continue;
    }
    out += next < args.size() ? Conversion(spec, conv, args[next]) : std::string(kNoValueText);
    ++next;
    i = j;
  }
  return out;
}

// Gives a missing value for a zero divisor, so an empty period prints the no-value text and not
// "inf" or "nan".
FormatArg Quotient(double a, double b) {
  if (b == 0) return Missing{};
  return a / b;
}

// The period chosen here matters only for kinds 0 and 1; StatRow works out its own for kinds 2 and
// 3.
std::pair<std::string, std::string> FormatBpStatRow(const BpTextSource& src, int row, int kind) {
  return StatRow(src, row, kind, row <= 4 ? kBpDay : row <= 8 ? kBpNight : kBpAll);
}

namespace {

// A statistics row of SBP or DBP (kinds 0, 1) taken from `period`; the
// other kinds keep the periods of their rows.
std::pair<std::string, std::string> StatRow(const BpTextSource& src, int row, int kind, int period) {
  // These checks come first because `kind` is used as an array index right below.
  if (!src.analysis || row < 1 || row > 10 || kind < 0 || kind > 3) return {};
  const BpStatistics& st = src.analysis->stats;
  const BpKindStatistics& k = st.kind[static_cast<std::size_t>(kind)];
  const AdNormRow& n = src.norm;
  std::string value, remark;
  if (kind <= 1) {
    if (st.nCount[static_cast<std::size_t>(period)] == 0) return {};
    const auto p = static_cast<std::size_t>(period);
    const bool sys = kind == 0;
    // Only the night has limits of its own; the whole-record period is judged by the day limits,
    // which is what PanelRow gets when there is no day/night split.
    const int high = period == kBpNight ? (sys ? n.nSysNightHigh : n.nDiaNightHigh) : (sys ? n.nSysDayHigh : n.nDiaDayHigh);
    const int low = period == kBpNight ? (sys ? n.nSysNightLow : n.nDiaNightLow) : (sys ? n.nSysDayLow : n.nDiaDayLow);
    const int var = period == kBpNight ? (sys ? n.nSysNightVar : n.nDiaNightVar) : (sys ? n.nSysDayVar : n.nDiaDayVar);
    switch (row) {
      case 1: case 5:
        value = Fmt(src, 12, {L(k.nMean[p])});
        remark = NormVerdict(src, k.nMean[p], high, low);
        break;
      case 2: case 6:
        value = Fmt(src, 16, {L(k.nSD[p])});
        // The two wordings differ by one blank: a limit of 15 prints "<15" in row 6 of SBP and "<
        // 15" in the other rows.
        remark = VariabilityVerdict(src, k.nSD[p], var, row == 6 && sys ? "Норма ( <%d )" : "Норма ( < %d )");
        break;
      case 3: case 7:
        value = ExtremeText("MAX %d (%d/%d ЧСС %d)", k.maxRecord[p], kind);
        remark = RecordTime(src, k.maxRecord[p]);
        break;
      case 4: case 8:
        value = ExtremeText("min %d (%d/%d ЧСС %d)", k.minRecord[p], kind);
        remark = RecordTime(src, k.minRecord[p]);
        break;
      // Rows 9 and 10 carry the mean and deviation without a verdict, so their remark stays empty.
      case 9:
        value = Fmt(src, 12, {L(k.nMean[p])});
        break;
      default:
        value = Fmt(src, 16, {L(k.nSD[p])});
        break;
    }
    return {value, remark};
  }
  // Kinds 2 and 3 have eight rows grouped differently: 1 to 3 day, 4 to 6 night, 7 and 8 the whole
  // record.
  if (row > 8) return {};
  const auto p = static_cast<std::size_t>(row <= 3 ? kBpDay : row <= 6 ? kBpNight : kBpAll);
  // Row 4 of kind 2 depends on a night being defined, not on its count, so it appears even when no
  // measurement fell into that night. The other rows need at least one measurement in their
  // period.
  if (kind == 2 && row == 4) {
    if (!src.bNightDefined) return {};
  } else if (st.nCount[p] == 0) {
    return {};
  }
  switch (row) {
    case 1: case 4: case 7:
      if (kind == 2) value = Fmt(src, 12, {L(k.nMean[p])});
      else value = FormatText(row == 1 ? "Среднее %d." : "Среднее %d", {L(k.nMean[p])});
      break;
    case 2: case 5:
      value = ExtremeText("MAX  %d (%d/%d ЧСС %d)", k.maxRecord[p], kind);
      remark = RecordTime(src, k.maxRecord[p]);
      break;
    case 3: case 6:
      value = ExtremeText("min  %d (%d/%d ЧСС %d)", k.minRecord[p], kind);
      remark = RecordTime(src, k.minRecord[p]);
      break;
    default:
      value = kind == 2 ? Fmt(src, 16, {L(k.nSD[p])}) : Msg(src, 118) + FormatText(" %d", {L(k.nSD[p])});
      break;
  }
  return {value, remark};
}

}  // namespace

std::string DailyIndexClass(int index, const MessageLookup& messages) {
  // The bounds are inclusive: 9 gives message 173, 10 and 19 give 174, and 20 gives 175.
  const int n = index < 0 ? 172 : index <= 9 ? 173 : index <= 19 ? 174 : 175;
  return messages ? messages(n) : std::string();
}

// Writes the night fall of SBP and DBP first, then their morning rises, and last the speeds of
// those rises.
std::string BpDailyProfileText(const BpTextSource& src) {
  if (!src.analysis) return {};
  const BpStatistics& st = src.analysis->stats;
  std::string out = Msg(src, 123) + "\n";
  for (int param = 0; param < 2; ++param) {
    const BpKindStatistics& k = st.kind[static_cast<std::size_t>(param)];
    const std::int64_t dayMean = k.nMean[kBpDay], nightMean = k.nMean[kBpNight];
    // A zero day mean cannot be divided by; the line is still written, with a missing index and no
    // class.
    if (dayMean == 0) {
      out += Fmt(src, 128 + param, {Missing{}, std::string()}) + "\n";
      continue;
    }
    // The quotient is cut to an integer before the subtraction: day 130 and night 115 give 11500 /
    // 130 = 88, so the index is 12. A night mean above the day mean makes it negative.
    const int index = static_cast<int>(100 - nightMean * 100 / dayMean);
    out += Fmt(src, 128 + param, {L(index), DailyIndexClass(index, src.messages)}) + "\n";
  }
  out += Msg(src, 130) + "\n";
  // Held in 64 bits because the rise is multiplied by 1440000 below.
  std::int64_t rise[2] = {}, span[2] = {};
  for (int param = 0; param < 2; ++param) {
    const S_AD& high = st.morning[param == 0 ? BpStatistics::kMorningSysHigh : BpStatistics::kMorningDiaHigh];
    const S_AD& low = st.morning[param == 0 ? BpStatistics::kEarlySysLow : BpStatistics::kEarlyDiaLow];
    rise[param] = param == 0 ? std::int64_t(high.nSys) - low.nSys : std::int64_t(high.nDia) - low.nDia;
    span[param] = std::int64_t(high.nTime) - low.nTime;
    // A rise of zero or less gets a message without a number, and the speed loop skips it too.
    if (rise[param] < 1)
      out += Msg(src, param == 0 ? 132 : 134) + "\n";
    else
      out += Fmt(src, param == 0 ? 131 : 133, {L(rise[param])}) + "\n";
  }
  // One hour is 3600 x 400 = 1440000 frames, so a rise of 30 over 2880000 frames gives 15 per
  // hour. The span test prevents division by zero and leaves out a low that came after the high.
  for (int param = 0; param < 2; ++param)
    if (rise[param] > 0 && span[param] > 0)
      out += Fmt(src, 135 + param, {L(rise[param] * 1440000 / span[param])}) + "\n";
  return out;
}

// Kind 1 writes the pressure load tables and kind 2 the cosinor table; any other kind gives an
// empty text.
std::string BpLoadText(const BpTextSource& src, int kind) {
  if (!src.analysis) return {};
  const BpAnalysisBlock& b = src.analysis->block;
  const AdNormRow& n = src.norm;
  std::string out;
  if (kind == 2) {
    out += Msg(src, 148) + "\n" + Msg(src, 207) + "\n";
    // All three lists are filled in this order, so the columns of the three lines correspond.
    const int order[3] = {kBpSys, kBpMean, kBpDia};
    std::vector<FormatArg> mesor, ampl, phase;
    for (int q : order) {
      mesor.push_back(L(b.nCosinor[q][0]));
      ampl.push_back(L(b.nCosinor[q][1]));
      // The phase counts minutes and is subtracted: a record started at 10:00 with a phase of -300
      // shows 15:00.
      phase.push_back(TimeText(src.recordStart - std::int64_t(b.nCosinor[q][2]) * 60, "%H:%M"));
    }
    out += Fmt(src, 107, mesor) + "\n" + Fmt(src, 108, ampl) + "\n" + Fmt(src, 109, phase) + "\n";
    return out;
  }
  if (kind != 1) return {};
  // The SBP group alone decides whether the night column is filled, for every block below.
  const bool night = b.load[kLoadNight][kSysAbove].nSeconds != 0;
  struct Block {
    int group, limitMsg, firstMsg, dayLimit, nightLimit;
  };
  // Writes the limits, then four lines whose messages follow one another from `firstMsg`, each
  // with whole-record, day and night columns.
  auto block = [&](const Block& k, bool last) {
    out += Fmt(src, k.limitMsg, {L(k.dayLimit), L(k.nightLimit)}) + "\tмм рт.ст.\n";
    const BpLoad* l[3] = {&b.load[kLoadWhole][k.group], &b.load[kLoadDay][k.group], &b.load[kLoadNight][k.group]};
    auto line = [&](int msg, auto value, const char* ending) {
      out += Fmt(src, msg, {value(*l[0]), value(*l[1])}) + NightColumn(night, value(*l[2])) + ending;
    };
    // An area of 7200 over 14400 seconds shows 7200 / 3600 = 2.0 here and 7200 / 14400 = 0.5 on
    // the next line.
    line(k.firstMsg, [](const BpLoad& g) -> FormatArg { return g.nArea / 3600.0; }, "\n");
    line(k.firstMsg + 1, [](const BpLoad& g) { return Quotient(g.nArea, g.nSeconds); }, "\n");
    line(k.firstMsg + 2, [](const BpLoad& g) { return Quotient(g.nSecondsBeyond * 100.0, g.nSeconds); }, "\t%\n");
    line(k.firstMsg + 3, [](const BpLoad& g) { return Quotient(g.nMeasurementsBeyond * 100.0, g.nMeasurements); },
         last ? "\t%\n" : "\t%\n\n");
  };
  out += Msg(src, 195) + "\n" + Msg(src, 178) + "\n";
  block({kSysAbove, 196, 197, n.nSysDayHigh, n.nSysNightHigh}, false);
  block({kDiaAbove, 201, 202, n.nDiaDayHigh, n.nDiaNightHigh}, false);
  // The lower-limit half reuses messages 196 to 205 with the low limits; heading 206 tells it from
  // the half above.
  out += Msg(src, 206) + "\n" + Msg(src, 178) + "\n";
  block({kSysBelow, 196, 197, n.nSysDayLow, n.nSysNightLow}, false);
  block({kDiaBelow, 201, 202, n.nDiaDayLow, n.nDiaNightLow}, true);
  return out;
}

namespace {

std::string HistogramText(const BpTextSource& src) {
  const BpAnalysisBlock& b = src.analysis->block;
  const AdNormRow& n = src.norm;
  // The night column is switched by load seconds, but its shares are divided by the histogram
  // count. With seconds present and a count of 0 it shows the no-value text, not dashes.
  const bool night = b.load[kLoadNight][kSysAbove].nSeconds != 0;
  const int all = b.nHistCount[kLoadWhole], nightCount = b.nHistCount[kLoadNight];
  // Without night measurements the day column repeats the 24-hour one.
  const int day = nightCount == 0 ? all : b.nHistCount[kLoadDay];
  std::string out = Msg(src, 176) + "\n" + Msg(src, 178) + "\n";
  out += Fmt(src, 179, {L(all), L(day), L(nightCount)}) + "\n\n";
  struct Quantity {
    int q, firstMsg, dayHigh, dayLow, nightHigh, nightLow;
  };
  // Each quantity uses five consecutive messages. Mean pressure takes its limits from nReserved in
  // the order day high, day low, night high, night low.
  const Quantity quantities[3] = {
      {kBpSys, 180, n.nSysDayHigh, n.nSysDayLow, n.nSysNightHigh, n.nSysNightLow},
      {kBpDia, 185, n.nDiaDayHigh, n.nDiaDayLow, n.nDiaNightHigh, n.nDiaNightLow},
      {kBpMean, 190, n.nReserved[0], n.nReserved[1], n.nReserved[2], n.nReserved[3]}};
  for (const Quantity& k : quantities) {
    // Holds pairs of below and above counts, for the whole record, the day and the night in turn.
    const std::int32_t* beyond = b.nBeyond[k.q];
    const int allBelow = beyond[0], allAbove = beyond[1];
    // Falls back under the same condition as `day`, so that counts and total describe the same
    // measurements.
    const int dayBelow = nightCount == 0 ? allBelow : beyond[2];
    const int dayAbove = nightCount == 0 ? allAbove : beyond[3];
    const int nightBelow = beyond[4], nightAbove = beyond[5];
    // The whole-record column shows the day limit, which is why that limit is passed twice.
    out += Fmt(src, k.firstMsg, {L(k.dayHigh), L(k.dayHigh), L(k.nightHigh)}) + "\n";
    out += Fmt(src, k.firstMsg + 1, {L(k.dayLow), L(k.dayLow), L(k.nightLow)}) + "\n";
    auto share = [](int count, int total) { return Quotient(count * 100.0, total); };
    out += Fmt(src, k.firstMsg + 2, {share(allAbove, all), share(dayAbove, day)}) +
           NightColumn(night, share(nightAbove, nightCount)) + "\t(%)\n";
    out += Fmt(src, k.firstMsg + 3, {share(allBelow, all), share(dayBelow, day)}) +
           NightColumn(night, share(nightBelow, nightCount)) + "\t(%)\n";
    // The share within limits is what remains: of 40 measurements with 10 above and 2 below, the
    // three lines show 25.0, 5.0 and 70.0.
    out += Fmt(src, k.firstMsg + 4,
               {share(all - allAbove - allBelow, all), share(day - dayAbove - dayBelow, day)}) +
           NightColumn(night, share(nightCount - nightAbove - nightBelow, nightCount)) +
           (k.q == kBpMean ? "\t(%)\n" : "\t(%)\n\n");
  }
  return out;
}

}  // namespace

std::string BpStatText(const BpTextSource& src, int page) {
  // Guards every page, including the helpers that read the analysis without a test of their own.
  if (!src.analysis || src.analysis->stats.nCount[kBpAll] == 0) return {};
  const BpStatistics& st = src.analysis->stats;
  switch (page) {
    case 0: {
      const int dayOrAll = st.nCount[kBpDay] != 0 ? st.nCount[kBpDay] : st.nCount[kBpAll];
      std::string out = Msg(src, 103) + "\n" + Fmt(src, 110, {L(dayOrAll)}) + "\n";
      for (int kind = 1; kind <= 4; ++kind)
        for (int param = 0; param < 2; ++param) out += PanelRow(src, param, kind);
      const bool night = src.analysis->block.load[kLoadNight][kSysAbove].nSeconds != 0;
      // The night part needs both night load seconds and night measurements; the daily profile is
      // left out along with it.
      if (night && st.nCount[kBpNight] != 0) {
        out += Fmt(src, 115, {L(st.nCount[kBpNight])}) + "\n";
        for (int kind = 5; kind <= 8; ++kind)
          for (int param = 0; param < 2; ++param) out += PanelRow(src, param, kind);
        out += BpDailyProfileText(src);
      }
      return out;
    }
    case 1:
      return BpLoadText(src, 1);
    case 2:
      return BpLoadText(src, 2);
    case 3:
      return HistogramText(src);
    default:
      return {};
  }
}

std::vector<std::string> BpTableCells(const S_AD& m, int number, std::int64_t recordStart) {
  std::vector<std::string> cells(5);
  cells[0] = std::to_string(number);
  cells[1] = platform::FormatLocalTime(recordStart + m.nTime / kSampleRate, "%H:%M  %d.%m.%y");
  // A zero reading is shown as dashes. A two-digit SBP gets a leading blank to line up with
  // three-digit ones: 95 over 60 gives " 95/60".
  std::string pressure = m.nSys == 0 ? "---" : (m.nSys < 100 ? " " : "") + std::to_string(m.nSys);
  pressure += "/";
  pressure += m.nDia == 0 ? "---" : std::to_string(m.nDia);
  cells[2] = pressure;
  cells[3] = m.nPulse == 0 ? "---" : "ЧСС " + std::to_string(m.nPulse);
  cells[4] = m.Comment();
  return cells;
}

// Works in two passes: the first splits each line at its first run of tabs and finds the furthest
// stop needed, the second pads every tabbed line to that stop. Only labels are measured by
// `width`.
std::string AlignSecondColumn(std::string_view text, const std::function<double(std::string_view)>& width,
                              double tabDistance, double gap) {
  // Written as a negation so that a NaN distance also returns the text unchanged.
  if (!(tabDistance > 0)) return std::string(text);
  struct Line {
    std::string_view label, rest;
    int firstStop = 0;  // the stop the first tab reaches
    bool table = false;
  };
  std::vector<Line> lines;
  int target = 0;
  // Position `size` is still visited, so a trailing newline yields a last empty line and survives
  // the rebuild.
  for (std::size_t pos = 0; pos <= text.size();) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    Line l{line, {}, 0, false};
    if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
      const std::size_t after = std::min(line.find_first_not_of('\t', tab), line.size());
      const int tabs = static_cast<int>(after - tab);
      l = {line.substr(0, tab), line.substr(after), 0, true};
      const double w = l.label.empty() ? 0.0 : width(l.label);
      // A tab moves to the next stop even from exactly on one: with stops 40 apart, widths 100 and
      // 80 both reach stop 3.
      l.firstStop = static_cast<int>(std::floor(w / tabDistance)) + 1;
      // The gap can push the column one stop further: width 110 with gap 15 needs floor(125 / 40)
      // + 1 = 4, although its first tab reaches stop 3.
      const int spacedStop = l.label.empty() ? 1 : static_cast<int>(std::floor((w + gap) / tabDistance)) + 1;
      // Additional tabs in the source line move the target by one stop each.
      target = std::max(target, std::max(spacedStop, l.firstStop) + tabs - 1);
    }
    lines.push_back(l);
    pos = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\n';
    const Line& l = lines[i];
    out += l.label;
    if (!l.table) continue;
    // The target is never before the line's first stop, so at least one tab is written. For target
    // 4, a label that reaches stop 3 gets 2 tabs and one that reaches stop 1 gets 4.
    out.append(static_cast<std::size_t>(target - l.firstStop + 1), '\t');
    out += l.rest;
  }
  return out;
}
