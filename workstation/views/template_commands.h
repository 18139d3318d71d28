#pragma once
// The document's commands over what the template views have selected:
// give the selected complexes a class (whole templates keep their slot and
// take the class with all their members; single complexes move to the slot
// of their new class), turn them into artefacts, or delete them. Qt-free;
// the frame gathers the selection from the two views and runs these.

#include <cstdint>
#include <optional>
#include <vector>

class CQuorvelDoc;

// Commands of the template tab's toolbar.
inline constexpr int ID_SHAB_UNCLASSIFIED = 33914;  // "Неклассифицированные QRS"
inline constexpr int ID_SHAB_NORMAL = 33915;
inline constexpr int ID_SHAB_BLOCKED = 33916;
inline constexpr int ID_SHAB_SUPRA = 33917;
inline constexpr int ID_SHAB_VENTRICULAR = 33918;
inline constexpr int ID_SHAB_FUSION = 33919;
inline constexpr int ID_SHAB_ARTEFACT = 33920;
inline constexpr int ID_SHAB_DELETE = 33995;
inline constexpr int ID_SHAB_SPLIT = 33982;  // "Разделить шаблоны"

// What the template views have selected.
struct ShabSelection {
  std::vector<int> templates;             // whole templates selected in the list
  std::vector<std::size_t> complexes;   // single complexes (beat-list indices)
  bool Empty() const { return templates.empty() && complexes.empty(); }
};

// Beat-list indices of every selected complex (members of the selected
// templates and the single ones), ascending, without duplicates.
std::vector<std::size_t> SelectedBeats(const CQuorvelDoc& doc, const ShabSelection& selection);

// The class a class command gives `beatClass`: N, B, S, V, F, artefact;
// 33914 gives the unconfirmed form of the beat's kind (?N, ?S, ?V, ?A).
std::optional<std::int32_t> ClassOfShabCommand(int commandId, std::int32_t beatClass);

// Runs class command `commandId` over the selection; false when nothing
// was selected or no template was free for a single complex.
bool ReclassSelection(CQuorvelDoc& doc, const ShabSelection& selection, int commandId);
// Deletes the selected complexes (the last beat of the record stays).
bool DeleteSelection(CQuorvelDoc& doc, const ShabSelection& selection);
