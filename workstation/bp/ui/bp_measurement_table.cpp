/*
 * Cuts one table row out of the report template and repeats it for each measurement, with the cell
 * texts in place of its markers. The template's text up to the end of its colour table goes in
 * front.
 */
#include "workstation/bp/ui/bp_measurement_table.h"

#include "workstation/bp/bp_stat_text.h"
#include "workstation/report/report_templates.h"
#include "workstation/report/rtf_writer.h"

std::string BuildMeasurementTableRtf(const std::vector<S_AD>& list, std::int64_t recordStart,
                                     const std::string& title) {
  if (list.empty()) return {};
  const std::string tpl = report::TemplateRtf(report::kTemplateBpRow);
  const std::size_t rowStart = tpl.find("\\trowd");
  // The search starts behind the six characters of "\trowd".
  const std::size_t rowEnd = tpl.find("\\row", rowStart == std::string::npos ? 0 : rowStart + 6);
  const std::size_t header = tpl.find("{\\colortbl");
  if (rowStart == std::string::npos || rowEnd == std::string::npos || header == std::string::npos) return {};
  const std::size_t headerEnd = tpl.find('}', header);
  // The 4 takes in "\row" itself, without which the row would stay open.
  const std::string row = tpl.substr(rowStart, rowEnd + 4 - rowStart);

  // The template's font and colour tables, then the title in bold Arial
  // 10 pt, then the rows, then an empty paragraph closing the table.
  std::string out = tpl.substr(0, headerEnd + 1) + "\n";
  out += "\\pard\\plain {\\f1\\fs20\\b " + report::EscapeRtfText(title) + "}\n";
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::vector<std::string> cells = BpTableCells(list[i], static_cast<int>(i) + 1, recordStart);
    std::string r = row;
    for (int k = 0; k < 5; ++k) {
      const std::string marker = "#" + std::to_string(k + 1);
      const std::size_t at = r.find(marker);
      // The fifth text goes in last, so a "#3" inside it is not taken for a marker.
      if (at != std::string::npos) r.replace(at, marker.size(), report::EscapeRtfText(cells[static_cast<std::size_t>(k)]));
    }
    out += r + "\n";
  }
  // The last brace closes the group opened in the template's header.
  out += "\\pard {\\f3\\fs24 }\n}";
  return out;
}
