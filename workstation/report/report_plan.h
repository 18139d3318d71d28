#pragma once
// The section plan of the built report: what "Сформировать отчет" appends
// after the title page, in order, as chosen by the report settings
// (CQuorvelDoc::m_nReportCheck) and found in the mark statistics. The
// report view carries the steps out: texts and page marks go in as they
// are, pictures come from the views (the classifier, the trend pages, the
// tables, the ECG fragments).
//
// Sections (each only when its setting is on and its mark types have
// marks): the classifier picture, the R-R and heart-rate trend pages, the
// tables between two page marks, the fragments of the rate extremes, the
// rhythm episodes (tachycardia, bradycardia, varying and rigid cycle
// lengths), the pauses, the supraventricular and the ventricular ectopy,
// and the S-T episodes of the three leads. A section that starts a page
// puts a page mark before itself unless one was just put.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

namespace report {

enum class StepKind {
  Text,        // `text` in the section text format (bold Arial 10 pt)
  PageMark,    // "new page\n" in the page-mark format
  Classifier,  // the classifier picture, then "\n"
  TrendPage,   // trend page `selector` (0 R-R, 1 heart rate) with caption `text`
  Tables,      // the tables chosen last in the table view
  Fragment,    // an ECG fragment centred on `centre`, caption `text`
};

// One step; for fragments the fields of the render request.
struct ReportStep {
  StepKind kind = StepKind::Text;
  std::string text;
  std::int64_t centre = 0;      // Fragment: centre frame
  int selector = 0;             // TrendPage
  int lead = 0;                 // S-T fragments: lead 0..2
  int band = 1;                 // 1: the picture has the extra band
  std::array<int, 3> leadsShown{1, 1, 1};
  int speed = 2;                // 25 mm/s
  int gain = 1;                 // 5 mm/mV
  friend bool operator==(const ReportStep&, const ReportStep&) = default;
};

// Episodes of 8000 frames (20 s) or more get three fragments.
inline constexpr std::int64_t kLongEpisodeFrames = 8000;

// The steps after the title page (the leading page mark included). Reads
// the mark statistics, which must be current.
std::vector<ReportStep> PlanReportSections(const CQuorvelDoc& doc);

}  // namespace report
