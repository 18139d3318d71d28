#pragma once
// Report texts made from the record: a fragment caption with its long
// phrases expanded, the statistics block of an analysis interval and the
// reports of the two rhythm searches.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "workstation/report/rtf_document.h"

class CQuorvelDoc;

namespace report {

using PhraseList = std::vector<std::pair<std::string, std::string>>;

// Every "<key>" of `caption` becomes " text " (the key's long phrase) or a
// single blank when the key is unknown; keys compare exactly. The phrase
// texts put in are never searched again, so a phrase that names itself or
// two that name each other cannot loop. A "<" with no ">" after it, and
// everything after it, stay as they are.
std::string MakeFragmentText(std::string_view caption, const PhraseList& phrases);

// The 21 texts of the interval statistics (index 1..21 for #001..#021;
// index 0 unused) over the frames [a, b] of the open record.
std::vector<std::string> IntervalStatFields(const CQuorvelDoc& doc, std::int64_t a, std::int64_t b);
// The current analysis interval of the document in frames (start, end);
// nullopt when it is empty or lies outside the record.
std::optional<std::pair<std::int64_t, std::int64_t>> CurrentAnalysisInterval(const CQuorvelDoc& doc);
// The statistics block of [a, b] from its template (271, or 278 for the
// Ukrainian interface), fields filled; nullopt when the template is missing.
std::optional<RtfDocument> IntervalStatBlock(const CQuorvelDoc& doc, std::int64_t a, std::int64_t b);

// The report of the document's last rhythm search (template 254 for the
// parasystole search, 256 for the R-R lengthening), filled from its
// result; nullopt when no search ran or the parasystole search left no
// result. Every division by a result interval is guarded ("??").
std::optional<RtfDocument> TimeSeqReport(const CQuorvelDoc& doc);

// The sensitivity the time-sequence dialog shows for the stored R-R
// lengthening threshold, and back.
inline int SensitivityFromThreshold(int threshold) { return 1000 - threshold; }
inline int ThresholdFromSensitivity(int sensitivity) { return 1000 - sensitivity; }

}  // namespace report
