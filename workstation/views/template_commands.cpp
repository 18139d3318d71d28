/*
 * Applies the class, artefact and delete commands to the selected templates and single complexes.
 * SelectedBeats flattens a selection into beat indices for the artefact and delete paths, which
 * hand the list to the document. ReclassSelection edits templates and beats itself under the
 * results lock: whole templates first, then single complexes, then a sort. Once the lock is
 * released it refreshes the dependent marks and notifies the views.
 */
#include "workstation/views/template_commands.h"

#include <algorithm>
#include <array>

#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/rematch_supra.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"

namespace {

constexpr int kReclassRefreshMs = 3000;

bool ValidSlot(int slot) { return slot >= 0 && slot < kShabSlots; }

// The slot a single complex of `cls` goes to: the fixed slot of an
// unconfirmed class or of artefacts, else the slot a hand-set class takes.
std::optional<int> SlotForClass(const CQuorvelDoc& doc, std::int32_t cls) {
  switch (cls) {
    case BeatClass::NormalUnconfirmed: return kShabSlotNormalUnconfirmed;
    case BeatClass::VentricularUnconfirmed: return kShabSlotVentricularUnconfirmed;
    case BeatClass::SupraventricularUnconfirmed: return kShabSlotSupraventricularUnconfirmed;
    case BeatClass::ArtefactUnconfirmed: return kShabSlotArtefactUnconfirmed;
    case BeatClass::Artefact: return kShabSlotArtefact;
    default: return doc.ManualShabSlot(cls);
  }
}

}  // namespace

// Flags the selected slots first, so one pass over the beats serves any number of templates. If
// template 2 owns beats 4 and 7 and the single complexes are 7 and 1, the result is 1, 4, 7.
std::vector<std::size_t> SelectedBeats(const CQuorvelDoc& doc, const ShabSelection& selection) {
  std::array<bool, kShabSlots> whole{};
  for (int s : selection.templates)
    if (ValidSlot(s)) whole[static_cast<std::size_t>(s)] = true;
  std::vector<std::size_t> beats;
  const CQrsList& list = doc.m_listQRS;
  if (std::find(whole.begin(), whole.end(), true) != whole.end())
    for (std::size_t i = 0; i < list.size(); ++i)
      if (ValidSlot(list[i].nShab) && whole[static_cast<std::size_t>(list[i].nShab)]) beats.push_back(i);
  // Indices past the end of the list are dropped.
  for (std::size_t i : selection.complexes)
    if (i < list.size()) beats.push_back(i);
  // unique removes only neighbouring duplicates, so the sort must come first.
  std::sort(beats.begin(), beats.end());
  beats.erase(std::unique(beats.begin(), beats.end()), beats.end());
  return beats;
}

// beatClass matters only for the unclassified command. Commands that set no class, such as delete
// and split, give nullopt.
std::optional<std::int32_t> ClassOfShabCommand(int commandId, std::int32_t beatClass) {
  switch (commandId) {
    case ID_SHAB_NORMAL: return BeatClass::Normal;
    case ID_SHAB_BLOCKED: return BeatClass::Blocked;
    case ID_SHAB_SUPRA: return BeatClass::Supraventricular;
    case ID_SHAB_VENTRICULAR: return BeatClass::Ventricular;
    case ID_SHAB_FUSION: return BeatClass::Fusion;
    case ID_SHAB_ARTEFACT: return BeatClass::Artefact;
    case ID_SHAB_UNCLASSIFIED:
      switch (beatClass) {
        case BeatClass::Ventricular:
        case BeatClass::VentricularUnconfirmed: return BeatClass::VentricularUnconfirmed;
        case BeatClass::Supraventricular:
        case BeatClass::SupraventricularUnconfirmed: return BeatClass::SupraventricularUnconfirmed;
        case BeatClass::Artefact:
        case BeatClass::ArtefactUnconfirmed: return BeatClass::ArtefactUnconfirmed;
        // Kinds without a case above, such as fusion or blocked, fall back to the normal
        // unconfirmed class.
        default: return BeatClass::NormalUnconfirmed;
      }
    default: return std::nullopt;
  }
}

bool ReclassSelection(CQuorvelDoc& doc, const ShabSelection& selection, int commandId) {
  // Whether a command yields a class depends on its id alone, so this test with a dummy class also
  // covers the unchecked dereferences below.
  if (!ClassOfShabCommand(commandId, BeatClass::None)) return false;
  if (commandId == ID_SHAB_ARTEFACT) {
    std::vector<std::size_t> beats = SelectedBeats(doc, selection);
    if (beats.empty()) return false;
    doc.MarkQrsListArtefact(std::move(beats));
    doc.SendToViews(UWM_TEMPLATES_EDITED, doc.m_nShabSel, 0);
    return true;
  }
  bool changed = false;
  {
    // The lock lasts to the end of this block; the follow-up and the view messages run after it is
    // released.
    platform::CriticalSectionLock lock(doc.Locks().g_csResults);
    CQrsList& list = doc.m_listQRS;
    CShabMatcher& matcher = DocumentMatcher(doc);
    matcher.SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
    std::array<bool, kShabSlots> whole{};
    // A whole template keeps its slot (its shape stays as learned): the
    // slot and every member take the class.
    for (int s : selection.templates) {
      // Skips a slot listed twice. The flag is also read by the loop over single complexes, so
      // this loop has to run first.
      if (!ValidSlot(s) || whole[static_cast<std::size_t>(s)]) continue;
      ShabTemplate& t = doc.m_shab[static_cast<std::size_t>(s)];
      whole[static_cast<std::size_t>(s)] = true;
      // An empty template has no members to change and does not count as a change.
      if (t.nCount == 0) continue;
      const std::int32_t cls = *ClassOfShabCommand(commandId, t.nClass);
      t.nClass = cls;
      for (QrsBeatRecord& beat : list) {
        if (beat.nShab != s) continue;
        beat.nClass = cls;
        beat.nFlags &= ~QrsBeatRecord::kFlagUserArtefact;
      }
      changed = true;
    }
    // A single complex moves to the slot of its new class.
    for (std::size_t i : selection.complexes) {
      if (i >= list.size()) continue;
      QrsBeatRecord& beat = list[i];
      // This beat already took its class with its whole template and must stay in that slot.
      if (ValidSlot(beat.nShab) && whole[static_cast<std::size_t>(beat.nShab)]) continue;
      const std::int32_t cls = *ClassOfShabCommand(commandId, beat.nClass);
      const std::optional<int> slot = SlotForClass(doc, cls);
      // Without a slot for the class the beat is left as it was, and the remaining complexes still
      // go on.
      if (!slot) continue;
      ShabTemplate& target = doc.m_shab[static_cast<std::size_t>(*slot)];
      // An empty learned slot takes the class of its first beat; a slot outside the learned range
      // keeps its own class.
      if (*slot < kShabLearnedSlots && target.nCount == 0) target.nClass = cls;
      if (beat.nShab != *slot) {
        // The beat leaves its old template before nShab is overwritten, since nShab is what finds
        // that template.
        if (ValidSlot(beat.nShab)) matcher.RemoveFromTemplate(doc.m_shab[static_cast<std::size_t>(beat.nShab)]);
        matcher.AddSignalToTemplate(target, beat);
        beat.nShab = *slot;
      }
      beat.nClass = cls;
      // Clears the low eight flag bits except those in the kept mask; the higher bits stay.
      beat.nFlags = (beat.nFlags & ~0xFF) | (beat.nFlags & QrsBeatRecord::kFlagsKeptOnManualTemplate);
      changed = true;
    }
    // Sorting waits for both loops, which address templates by slot number.
    if (changed) SortTemplates(doc);
  }
  if (!changed) return false;
  // The classes were set again: the atrial-fibrillation follow-up runs
  // again over every fibrillation mark.
  RematchSupraventricularAll(doc);
  doc.RebuildArtefactMarks();
  doc.SendToViews(UWM_TEMPLATES_EDITED, doc.m_nShabSel, 0);
  doc.SendToViews(UWM_BEATS_EDITED, kReclassRefreshMs, 0);
  doc.SetModifiedFlag();
  return true;
}

bool DeleteSelection(CQuorvelDoc& doc, const ShabSelection& selection) {
  std::vector<std::size_t> beats = SelectedBeats(doc, selection);
  if (beats.empty()) return false;
  const std::size_t before = doc.m_listQRS.size();
  doc.DeleteQrsList(std::move(beats));
  // The size comparison reports whether anything was really removed, not merely requested.
  return doc.m_listQRS.size() != before;
}
