#pragma once
// The 300 numbered report fields of the title pages and their placement
// into a template.
//
// FillReportFields computes every field text from the open record's
// analysis (the mark statistics must be current: CQuorvelDoc::
// CalcMarkStatistics) and lists the stretches of the template to remove
// where a row has no data. ApplyReportFields then works on the template
// alone, before it joins the report: first the stretches (each only when
// both of its placeholders are found, the second after the first), then
// one pass in document order that replaces every placeholder by its text
// in the format of the placeholder's first character. Text already in the
// report, and the replacements themselves (a patient named "%150"), are
// never searched.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workstation/report/rtf_document.h"

class CQuorvelDoc;

namespace report {

inline constexpr int kReportFieldCount = 300;

struct ReportFields {
  std::array<std::string, kReportFieldCount> text;  // "?NNN" where no rule sets it
  // Template stretches to delete: from the start of the first placeholder
  // to the end of the second (placeholder numbers).
  std::vector<std::pair<int, int>> stretches;
};

// A count with its Russian noun: "%d " of n padded on the left with blanks
// to `width` characters, then message 24/25 for 11..19, else by n mod 10
// message 26/28 (1), 27/29 (2..4) or 24/25; kind 0 cases, 1 episodes. A
// negative n gets no noun.
std::string FormatCountNoun(int n, int kind, int width);

// The field texts of the open record. `extended`: the extended title page
// (report settings item 27); the short form sets fields 295..298 and
// replaces a zero rhythm duration with "---\t".
ReportFields FillReportFields(const CQuorvelDoc& doc, bool extended);

// Placeholder syntax: `marker` followed by exactly `digits` decimal digits
// ('%' and 3 for the title pages, '#' and 3 for the interval statistics,
// '#' and 1 for the blood-pressure row), as a whole word.
struct PlaceholderSyntax {
  char marker = '%';
  int digits = 3;
};

// Deletes the stretches, then replaces each placeholder whose number has a
// text in `texts` (index = number; numbers beyond it are left alone).
// Returns the number of placeholders replaced.
int ApplyReportFields(RtfDocument& doc, const std::vector<std::pair<int, int>>& stretches,
                      const std::vector<std::string>& texts, PlaceholderSyntax syntax = {});
int ApplyReportFields(RtfDocument& doc, const ReportFields& fields);
// Replaces placeholder `number` and everything after it with `replacement`
// (plain text in the placeholder's format); false when it is not found.
bool TruncateAtPlaceholder(RtfDocument& doc, int number, std::string_view replacement, PlaceholderSyntax syntax = {});

}  // namespace report
