#pragma once
// The report templates, resources of the program (type "REPORT"): complete
// RTF documents in code page 1251 whose numbered placeholders the report
// fields replace. They are kept as readable sources in templates/<id>.rtf
// and compiled into the program.
//
//   210 / 274  title page, extended form (Russian / Ukrainian), %001..%191
//   217 / 275  title page, short form, %001..%282 and %296..%298
//   254        parasystole report, %001..%015
//   256        sudden R-R prolongation report, %001..%012
//   265        one row of the blood-pressure measurement table, #1..#5
//   271 / 278  interval statistics block, #001..#021

#include <optional>
#include <string>

#include "workstation/report/rtf_document.h"

namespace report {

inline constexpr int kTemplateTitleExtended = 210;
inline constexpr int kTemplateTitleShort = 217;
inline constexpr int kTemplateParasystole = 254;
inline constexpr int kTemplateProlongation = 256;
inline constexpr int kTemplateBpRow = 265;
inline constexpr int kTemplateIntervalStat = 271;
inline constexpr int kTemplateTitleExtendedUa = 274;
inline constexpr int kTemplateTitleShortUa = 275;
inline constexpr int kTemplateIntervalStatUa = 278;

// The RTF bytes of template `id` (Windows-1251, every other character as
// \uN); empty when the program has no such template.
std::string TemplateRtf(int id);
// The template read into a document; nullopt when there is none.
std::optional<RtfDocument> LoadTemplate(int id);

// The title-page template for a language (0 Russian, 1 Ukrainian) and the
// extended-title setting (report settings item 27).
int TitleTemplateId(int language, bool extended);

}  // namespace report
