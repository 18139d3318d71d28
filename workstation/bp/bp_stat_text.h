#pragma once
// The words beside the BP pages and in the report: the statistics text of
// each page (day and night rows with the daily profile, the pressure-load
// and cosinor tables, the histogram tables), the statistics rows shared
// with the report's BP sheets, and the cells of the measurement table.
//
// Texts are UTF-8 lines with tabs between table columns, built from the
// interface text catalogue; a value whose divisor is 0 (an empty period)
// is shown as "----".

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/measurement_comments.h"
#include "workstation/core/doc_settings.h"
#include "workstation/core/s_ad.h"

inline constexpr const char* kNoValueText = "----";

// What the texts read: the analysis of the list, the norm row (with its
// derived mean-pressure limits), the record start (time_t) and whether a
// night period is defined.
struct BpTextSource {
  const BpAnalysisResult* analysis = nullptr;
  AdNormRow norm;
  std::int64_t recordStart = 0;
  bool bNightDefined = false;
  MessageLookup messages;
};

// A printf-style format filled from a list of values; a conversion whose
// value is Missing shows "----", and a value of the wrong type is
// converted, so a format from a language file can never read past its
// arguments.
struct Missing {};
struct FormatArg {
  enum Kind { kInt, kReal, kText, kMissing } kind = kMissing;
  long long i = 0;
  double d = 0;
  std::string s;
  FormatArg(Missing) {}
  FormatArg(long long v) : kind(kInt), i(v) {}
  FormatArg(int v) : kind(kInt), i(v) {}
  FormatArg(double v) : kind(kReal), d(v) {}
  FormatArg(std::string v) : kind(kText), s(std::move(v)) {}
  FormatArg(const char* v) : kind(kText), s(v) {}
};
std::string FormatText(const std::string& format, const std::vector<FormatArg>& args);
// a / b as a FormatArg, Missing when b is 0.
FormatArg Quotient(double a, double b);

// One statistics row: value text and remark; both empty when the row has
// no statistic or its period has no measurement. `row` 1..10, `kind` 0 SBP,
// 1 DBP, 2 pulse pressure, 3 double product.
std::pair<std::string, std::string> FormatBpStatRow(const BpTextSource& src, int row, int kind);

// The statistics text of page 0 (trends), 1 (load), 2 (cosinor),
// 3 (histograms) or 4 (signal: empty); empty without valid measurements.
std::string BpStatText(const BpTextSource& src, int page);
// The pressure-load tables (kind 1) or the cosinor table (kind 2); other
// kinds give nothing.
std::string BpLoadText(const BpTextSource& src, int kind);
// The daily profile: daily indices and the morning rise.
std::string BpDailyProfileText(const BpTextSource& src);
// The class text of a daily index.
std::string DailyIndexClass(int index, const MessageLookup& messages);

// The cells "#1".."#5" of row `number` (from 1) of the measurement table.
std::vector<std::string> BpTableCells(const S_AD& m, int number, std::int64_t recordStart);

// A table whose first column is followed by as many tabs as its words
// needed in the catalogue's own layout lines up only when every label
// passes the same number of tab stops. This rewrites the tabs after the
// first field of each line holding a tab so that the second field of every
// line starts at one stop: the furthest any line reaches as written, and at
// least `gap` past its label. `width` measures a field; stops lie every
// `tabDistance`, both in one unit. Lines without a tab are kept as they are.
std::string AlignSecondColumn(std::string_view text, const std::function<double(std::string_view)>& width,
                              double tabDistance, double gap);
