#pragma once
// Splitting a QRS template: one member (the seed) opens a new template in
// an empty learned slot, and every member of the source template that
// resembles the growing new template closely enough on all three leads
// follows it. The split can be undone (the moved complexes go back and are
// folded into the source again), repeated with other thresholds, and
// accepted with a class for the new template. Qt-free; the split dialog
// drives it. Every operation takes the document's results lock.

#include <array>
#include <cstdint>
#include <string>

class CQuorvelDoc;

class CTemplateSplit {
 public:
  // Radio index 0..5 of the dialog to a beat class: N, S, V, B, F, P.
  static std::int32_t ClassOfChoice(int choice);
  static const char* LetterOfChoice(int choice);

  CTemplateSplit(CQuorvelDoc& doc, int source, int target, int seed);

  // Moves the seed and the members that pass the thresholds into the
  // target slot and rebuilds the source from the members left.
  void Split();
  // Gives every complex of the target back to the source.
  void Undo();
  // The new template and its members take the class of `choice`; gives the
  // classifier back the document's settings.
  void Accept(int choice);
  // Undo, and the classifier's settings back.
  void Cancel();

  int TargetPopulation() const;
  int SourcePopulationBefore() const { return m_nSourceBefore; }
  // "В исходном шаблоне %d ?V"
  std::string SourceText() const;
  // "найдено %d V " after a split, "найдено %d %s " with the letter of
  // `choice` after a click on a class.
  std::string FoundText() const;
  std::string FoundText(int choice) const;

  int m_nSource, m_nTarget, m_nSeed;
  bool m_bSameForAll = true;
  std::array<int, 3> m_nIdentity{75, 75, 75};

 private:
  CQuorvelDoc& m_doc;
  int m_nSourceBefore = 0;
};

// The first learned slot (0..34) without members, or -1.
int FreeLearnedSlot(const CQuorvelDoc& doc);
