#pragma once
// Texts of the blood-pressure pages of the report: the statistics rows of
// a parameter sheet (value and norm verdict) and the page texts of the
// blood-pressure analysis.

#include <cstdint>
#include <string>

#include "workstation/bp/bp_stat_text.h"

class CQuorvelDoc;
struct BpStatistics;
struct BpAnalysisResult;

namespace report {

struct BpStatRow {
  std::string value;
  std::string remark;
};

// Row 1..10 of kind 0..3 (SBP, DBP, pulse pressure, double product) of the
// blood-pressure texts, for the record's norm row and night period.
BpStatRow FormatBpStatRow(const CQuorvelDoc& doc, const BpAnalysisResult& bp, int row, int kind);

// 100 x seconds beyond / seconds in the period, rounded half up; 0 for a
// period of no seconds.
int TimeIndex(std::int64_t secondsBeyond, std::int64_t seconds);
// The same in tenths, for the "%.1f%%" texts; 0 for an empty period.
double TimeIndexPercent(std::int64_t secondsBeyond, std::int64_t seconds);

// The page texts of the report's blood-pressure analysis.
std::string BpHeaderText(const CQuorvelDoc& doc);      // patient, start, counts (after the title)
// Page 0, before the conclusion; with `tabs` the day and night rows put
// their right-hand column at one tab stop where they are shown.
std::string BpSummaryText(const CQuorvelDoc& doc, const BpAnalysisResult& bp, const TabMeasure* tabs = nullptr);
std::string BpExtremesText(const CQuorvelDoc& doc, const BpAnalysisResult& bp); // page 1
std::string BpLoadPageText(const CQuorvelDoc& doc, const BpAnalysisResult& bp);  // page 2
std::string BpCosinorText(const CQuorvelDoc& doc, const BpAnalysisResult& bp);  // page 3
// The blood-pressure analysis of the record (list as it stands).
BpAnalysisResult ComputeReportBpAnalysis(const CQuorvelDoc& doc);

}  // namespace report
