#pragma once
// CShabMatcher: sorts QRS complexes into the 40 template slots.
//
// Slots 0..34 are learned: a complex joins the slot of its own kind
// (normal, supraventricular, ventricular, from the rhythm bits) whose
// averaged shape correlates best with it in all three leads above the
// per-lead thresholds, or opens a new slot. Slots 35..39 take complexes
// that are not classed by shape (noisy or excluded complexes, and new
// shapes once every learned slot is in use). A slot accumulates the sum of
// its first 16 members, then a running average at the same x16 scale.
//
// The slots belong to the document; the matcher keeps a pointer to them and
// to the record's samples. Callers hold the results lock around
// classification and template edits while a calculation runs.

#include <cstdint>

#include "workstation/core/doc_settings.h"
#include "workstation/core/records.h"

class CShabMatcher {
 public:
  static constexpr int kWindowStart = 352;  // window begins at position - 352
  static constexpr int kFiducial = 96;      // window entry of the fiducial point
  static constexpr int kFoldCap = 128;      // population above which shapes freeze
  static constexpr int kSignalFoldCap = 512;

  CShabMatcher() = default;
  virtual ~CShabMatcher() = default;

  void SetSettings(const ShabOpt& opt) { m_opt = opt; }
  const ShabOpt& Settings() const { return m_opt; }
  void SetThreshold(int lead, int percent) { m_opt.nSimilarity[lead] = percent; }
  // Beat count 0; thresholds of leads 2 and 3 follow lead 1 when
  // bSameForAll is set; the compared length and lead-in from the settings.
  void Reset();

  void BindSlots(ShabTemplate* table) { m_pSlots = table; }
  ShabTemplate* Slots() const { return m_pSlots; }
  // Interleaved frames of the open record (3 int16 each).
  void SetSamples(const std::int16_t* samples, SampleIndex frames) {
    m_pSamples = samples;
    m_nFrames = frames;
  }

  int BeatCount() const { return m_nBeats; }
  void SetBeatCount(int n) { m_nBeats = n; }
  int CompareLength() const { return m_nCompare; }
  int LeadIn() const { return m_nLeadIn; }

  // Window of the complex: per lead sample(P - 352 + j) - sample(0), j =
  // 0..263. Positions outside the record read as sample(0).
  void BuildBeatWindow(const QrsBeatRecord& record, ShabTemplate& work) const;
  // Similarity of one lead in percent (Pearson correlation x 100, truncated);
  // 0 when either shape is flat. Fills the caches of both.
  int Correlate(ShabTemplate& slot, ShabTemplate& work, int lead) const;
  void AddToTemplate(ShabTemplate& slot, const ShabTemplate& work) const;
  void AddSignalToTemplate(ShabTemplate& slot, const QrsBeatRecord& record);
  void RemoveFromTemplate(ShabTemplate& slot) const;

  // Assign a class and a slot to the record and fold it into the slot.
  void Classify(QrsBeatRecord& record);
  void ClassifyStrict(QrsBeatRecord& record);

 private:
  // Class kind from the rhythm bits: 4 ventricular, 3 supraventricular, 1 normal.
  static int KindOf(const QrsBeatRecord& record);
  // Slots for a record with noisy or excluded leads; returns true when it applied.
  bool ClassifyFlagged(QrsBeatRecord& record, int kind);
  int Score(ShabTemplate& slot, bool strict);
  void Assign(QrsBeatRecord& record, int slot, std::int32_t cls);
  void RangeSums(ShabTemplate& t, int lead, std::int32_t& sum, std::int64_t& sumSq) const;
  std::int16_t Sample(SampleIndex frame, int lead) const;

  int m_nBeats = 0;
  ShabOpt m_opt;
  ShabTemplate* m_pSlots = nullptr;
  int m_nCompare = 104;
  int m_nLeadIn = 32;
  const std::int16_t* m_pSamples = nullptr;
  SampleIndex m_nFrames = 0;
  ShabTemplate m_work;  // the window of the complex being classified
};

// Display order of the slots: learned slots by population (largest first,
// ties in slot order), at least positions 0 and 1, then the non-empty fixed
// slots 35..38 and always slot 39. Returns the number of positions filled.
int SortTemplates(ShabTemplate* slots, int order[kShabSlots]);
