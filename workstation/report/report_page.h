#pragma once
// The texts of the program's page frame around every printed report page:
// the patient line and the clinic and doctor of the header box (every page
// but the first), the page number and the version line (every page).
// Positions of the frame are in tenths of a millimetre from the sheet's
// edge (kFrame*), as the printing draws them.

#include <string>

class CQuorvelDoc;

namespace report {

inline constexpr int kFrameLeft = 137, kFrameRight = 1937;  // 0.1 mm
inline constexpr int kHeaderBottom = 90;
inline constexpr int kHeaderTextLeft = 152, kHeaderRight = 1922;
inline constexpr int kDoctorRightNoName = 1437;
inline constexpr int kFooterRuleUp = 36;  // the rule is this far above the sheet's bottom

struct PageFrameTexts {
  std::string patient;  // message 36 filled in
  std::string clinic;   // message 286 " - " clinic
  std::string doctor;   // message 287 " - " doctor
  bool doctorNamed = false;
};

PageFrameTexts MakePageFrameTexts(const CQuorvelDoc& doc);
// "Строница 3" (message 285).
std::string PageNumberText(int page);
// "QuorVel ver. 7.7.07 (2010 весна)." ("QEN7 ver. " in that edition).
std::string VersionLineText();

}  // namespace report
