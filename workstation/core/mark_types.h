#pragma once
// The 45 mark types: what each kind of mark is called, which group it
// belongs to and how the classifier zebra shows it. MarkRecord::nType is an
// index into this table.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Mark type numbers that code refers to by meaning.
namespace MarkType {
inline constexpr int Time = 0;
inline constexpr int HeartRate = 1;
inline constexpr int Patient = 2;  // patient event button
inline constexpr int Bookmark = 3;  // kept by the reset
inline constexpr int Quality = 4;
inline constexpr int Artefact = 5;
inline constexpr int NoiseLead1 = 6;
inline constexpr int NoiseLead2 = 7;
inline constexpr int NoiseLead3 = 8;
inline constexpr int Rhythm = 9;
inline constexpr int Tachycardia = 10;
inline constexpr int Bradycardia = 11;
inline constexpr int Arrhythmia = 12;  // also atrial fibrillation
inline constexpr int Rigid = 13;
inline constexpr int Pauses = 14;
inline constexpr int Pause1 = 15;
inline constexpr int Pause2 = 16;
inline constexpr int Pause2RR = 17;
inline constexpr int SvGroup = 19;
inline constexpr int SvSingle = 20;
inline constexpr int SvBigeminy = 21;
inline constexpr int SvTrigeminy = 22;
inline constexpr int SvCouplet = 23;
inline constexpr int SvTriplet = 24;
inline constexpr int SvRun = 25;
inline constexpr int SvROnT = 26;
inline constexpr int VGroup = 27;
inline constexpr int VSingle = 28;
inline constexpr int VBigeminy = 29;
inline constexpr int VTrigeminy = 30;
inline constexpr int VCouplet = 31;
inline constexpr int VTriplet = 32;
inline constexpr int VRun = 33;
inline constexpr int VROnT = 34;
inline constexpr int StGroup = 35;
inline constexpr int StLead1 = 36;
inline constexpr int StLead2 = 37;
inline constexpr int StLead3 = 38;
inline constexpr int Other = 39;
inline constexpr int Aberrant = 40;
inline constexpr int Fusion = 41;
inline constexpr int Induced = 42;
inline constexpr int Activity = 43;
inline constexpr int Last = 44;
}  // namespace MarkType

inline constexpr int kMarkTypeCount = 45;

inline constexpr bool IsValidMarkType(int type) { return type >= 0 && type < kMarkTypeCount; }

// First command id of the strip's "set a mark of type N" commands.
inline constexpr int kSetMarkCommandBase = 32842;

// The selection of an ECG strip is a MarkRecord whose type is
// kSelectionNone (nothing), kSelectionRange (a dragged range) or 2 and
// above (a picked mark of that type).
inline constexpr std::int16_t kSelectionNone = 0;
inline constexpr std::int16_t kSelectionRange = 1;

// One entry of the mark-type table. Texts are UTF-8.
struct CMarkType {
  std::string strShort;  // zebra rows, menus
  std::string strLong;   // mark labels, lists
  std::int32_t nId = 0;
  std::int32_t nParent = 0;
  std::int32_t bGroup = 0;
  std::int32_t bGroupOpen = 0;
  std::int32_t bByCount = 1;   // 1: the zebra row counts events; 0: sums durations
  std::int32_t bRowShown = 0;
  std::int32_t nRowState = 0;  // bit 0 the row has a graph, bit 1 it is open
  std::int32_t nRowTop = -1;
  std::int32_t nRowHeight = 18;
  std::int32_t nMarks = 0;
  std::int32_t nTotalDur = 0;
  std::int32_t nTotalBeats = 0;
};

using MarkTypeTable = std::array<CMarkType, kMarkTypeCount>;

// What the table's names depend on: the three lead names, the two pause
// thresholds (ms) and the catalogue text that opens the S-T episode names
// (message 78, "Эпизод ST ").
struct MarkTypeNaming {
  std::array<std::string, 3> leadNames{"Ch.1", "Ch.2", "Ch.3"};
  int pause1Ms = 1700;
  int pause2Ms = 3000;
  std::string stEpisodePrefix = "Эпизод ST ";
};

// Fills all 45 entries (names, groups, zebra rows; counters 0).
void InitMarkTypes(MarkTypeTable& table, const MarkTypeNaming& naming);

// Renames the pause types 15 and 16 ("Пауза%d") after a change of the
// pause thresholds.
void NamePauseTypes(MarkTypeTable& table, int pause1Ms, int pause2Ms);

// Renames the S-T episode types 36..38 after a change of the lead names
// (the noise types 6..8 keep the names they were given at start).
void NameStLeadTypes(MarkTypeTable& table, const std::array<std::string, 3>& leadNames,
                   std::string_view stEpisodePrefix);
