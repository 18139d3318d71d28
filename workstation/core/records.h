#pragma once
// The fixed-size analysis records of a record document: one QrsBeatRecord
// per QRS complex, one MarkRecord per event, episode or bookmark, and the 40
// ShabTemplate slots of averaged QRS shapes.
//
// Beat and mark records are stored byte for byte (little-endian) in the
// analysis state side file "z2", so their byte offsets are a file format.
// Encode/Decode convert between the in-memory struct and those bytes field
// by field; never copy the struct's memory into a file.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "workstation/core/units.h"

// Beat classes (QrsBeatRecord::nClass, ShabTemplate::nClass).
namespace BeatClass {
inline constexpr std::int32_t None = 0;  // before the first classification
inline constexpr std::int32_t Normal = 1;
inline constexpr std::int32_t Blocked = 2;  // aberrant
inline constexpr std::int32_t Supraventricular = 3;
inline constexpr std::int32_t Ventricular = 4;
inline constexpr std::int32_t Fusion = 5;
inline constexpr std::int32_t Paced = 6;
inline constexpr std::int32_t Artefact = 16;
inline constexpr std::int32_t NormalUnconfirmed = 17;
inline constexpr std::int32_t VentricularUnconfirmed = 18;
inline constexpr std::int32_t SupraventricularUnconfirmed = 19;
inline constexpr std::int32_t ArtefactUnconfirmed = 20;
}  // namespace BeatClass

// Short name of a beat class as the QRS information panel shows it ("Norm",
// "?VEC", ...); empty for a code that is no class.
std::string_view BeatClassShortName(std::int32_t beatClass);

// One QRS complex: 32 signed 32-bit values, 128 bytes.
struct QrsBeatRecord {
  static constexpr std::size_t kSize = 128;

  std::int32_t nPos = 0;       // frame index of the beat
  std::int32_t nRR = 0;        // R-R before the beat, ms
  std::int32_t nP = 0;         // P width, frames (0 = none)
  std::int32_t nWidth = 0;     // QRS width, frames; wide above 47
  std::int32_t nQRS = 0;       // QRS duration from onset to end as the interval meter measures it, frames
                               // (0 = not measured; older analysis files hold 0)
  std::int32_t nQT = 0;        // Q-T (T distance), frames (0 = not measured)
  std::int32_t nReserved24[7] = {};
  std::int32_t nRhythm = 0;    // rhythm bits (kRhythm*)
  std::int32_t nIso[3] = {};   // isoline per lead, ADC units
  std::int32_t nJ[3] = {};     // level at the J point per lead
  std::int32_t nST[3] = {};    // late S-T level per lead (J + 24 frames)
  std::int32_t nRRNext = 0;    // R-R to the next beat, ms
  std::int32_t nHR = 0;        // averaged heart rate at the beat
  std::int32_t nFlags = 0;     // kFlag*
  std::int32_t nEctopy = 0;    // 1 inside supraventricular, 33 inside ventricular marks
  std::int32_t nPassed = 0;    // bit 0: passed as good in the R-R correction
  std::int32_t nVisit = 0;     // visit ordinal in the R-R correction
  std::int32_t nPQ = 0;        // P-Q, frames (0 = not measured)
  std::int32_t nClass = 0;     // BeatClass
  std::int32_t nShab = INT_MAX;  // template slot 0..39, kShabNone = not classified

  // Rhythm bits.
  static constexpr std::int32_t kRhythmPremature = 0x01;
  static constexpr std::int32_t kRhythmPrematureWide = 0x21;
  static constexpr std::int32_t kRhythmShapeMask = 0xE1;
  // Flag bits.
  static constexpr std::int32_t kFlagNoiseLead1 = 0x01;
  static constexpr std::int32_t kFlagNoiseLead2 = 0x02;
  static constexpr std::int32_t kFlagNoiseLead3 = 0x04;
  static constexpr std::int32_t kFlagAllNoisy = 0x10;
  static constexpr std::int32_t kFlagUserArtefact = 0x20;
  static constexpr std::int32_t kFlagsUnusable = 0x30;
  static constexpr std::int32_t kFlagsKeptOnManualTemplate = 0xC8;
  static constexpr std::int32_t kWideAbove = 47;
  static constexpr std::int32_t kShabNone = INT_MAX;

  bool Usable() const { return (nFlags & kFlagsUnusable) == 0; }

  // `out` / `in` hold kSize bytes.
  void Encode(std::uint8_t* out) const;
  static QrsBeatRecord Decode(const std::uint8_t* in);

  bool operator==(const QrsBeatRecord&) const = default;
};

// One event, episode or bookmark: 48 bytes.
struct MarkRecord {
  static constexpr std::size_t kSize = 48;

  std::int32_t nStart = 0;   // first frame
  std::int32_t nDur = 0;     // length, frames
  std::int32_t nBeats = 0;   // beats covered
  std::int32_t nHRSum = 0;   // sum of nHR of the beats inside
  std::int32_t nReserved16 = 0;
  std::int32_t nMaxPos = 0;  // beat with the largest nHR inside
  std::int32_t nMaxHR = 0;
  std::int32_t nMinPos = 0;  // beat with the smallest nHR inside
  std::int32_t nMinHR = 0;
  std::int16_t nType = 0;    // mark type 0..44 (MarkType)
  std::int16_t nExtra = 0;   // lead or extra code; nRR of the first beat inside
  std::int16_t nState = 0;   // state word; nRR of the first beat after the mark
  // nReserved42[0] tells who made the mark: kOriginRhythmSearch for the
  // results of the rhythm searches (type 39), which the background refresh
  // keeps; 0 for every other mark (and in older files).
  std::int16_t nReserved42[3] = {};
  static constexpr std::int16_t kOriginRhythmSearch = 0x5253;
  bool FromRhythmSearch() const { return nReserved42[0] == kOriginRhythmSearch; }

  SampleIndex End() const { return SampleIndex(nStart) + nDur; }

  void Encode(std::uint8_t* out) const;
  static MarkRecord Decode(const std::uint8_t* in);

  bool operator==(const MarkRecord&) const = default;
};

// One QRS template slot (memory only; 6200 bytes as the layout below).
struct ShabTemplate {
  static constexpr std::size_t kSize = 6200;
  static constexpr int kLeads = 3;
  static constexpr int kSamples = 512;      // per lead; 264 used
  static constexpr int kSamplesUsed = 264;
  static constexpr std::int32_t kStale = INT_MAX;

  std::int32_t nAccum[kLeads][kSamples] = {};  // accumulated samples
  std::int32_t nZero = 0;
  std::int32_t nCachedSum[kLeads] = {kStale, kStale, kStale};  // sums of the compared range
  std::int64_t nCachedSumSq[kLeads] = {};                      // sums of squares
  std::int32_t nCount = 0;     // population (0 = empty slot)
  std::int32_t bSelected = 0;  // selected in the template views
  std::int32_t nClass = 0;     // BeatClass
  std::int32_t nReserved = 0;

  void Encode(std::uint8_t* out) const;
  static ShabTemplate Decode(const std::uint8_t* in);

  bool operator==(const ShabTemplate&) const = default;
};

static_assert(sizeof(QrsBeatRecord) == QrsBeatRecord::kSize);
static_assert(sizeof(MarkRecord) == MarkRecord::kSize);
static_assert(sizeof(ShabTemplate) == ShabTemplate::kSize);

// Template slots: 0..34 learned by the classifier, 35..39 fixed classes.
inline constexpr int kShabSlots = 40;
inline constexpr int kShabLearnedSlots = 35;
inline constexpr int kShabSlotVentricularUnconfirmed = 35;
inline constexpr int kShabSlotSupraventricularUnconfirmed = 36;
inline constexpr int kShabSlotNormalUnconfirmed = 37;
inline constexpr int kShabSlotArtefactUnconfirmed = 38;
inline constexpr int kShabSlotArtefact = 39;

// Class of fixed slot 35..39; 0 for a learned slot.
std::int32_t FixedShabClass(int slot);
