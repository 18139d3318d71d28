/*
 * Owns the way to the document's template matcher and rebuilds the templates from the beat list.
 * The rebuild empties the slots, adds each classified beat to the slot it already names, sorts,
 * and then notifies the frame.
 */
#include "workstation/analysis/document_templates.h"

#include <algorithm>

#include "workstation/analysis/calc_messages.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/quorvel_doc.h"

CShabMatcher& DocumentMatcher(CQuorvelDoc& doc) {
  if (!doc.m_shabMatcher) doc.m_shabMatcher = std::make_shared<CShabMatcher>();
  return *doc.m_shabMatcher;
}

void SortTemplates(CQuorvelDoc& doc) {
  doc.m_nShabShown = SortTemplates(doc.m_shab.data(), doc.m_nShabOrder.data());
}

void RebuildTemplates(CQuorvelDoc& doc, platform::MessageSink* frame, std::uint64_t generation) {
  int folded = 0;
  {
    platform::CriticalSectionLock lock(doc.Locks().g_csResults);
    CShabMatcher& matcher = DocumentMatcher(doc);
    matcher.SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
    matcher.SetSettings(doc.theShabOpt);
    matcher.Reset();
    doc.m_nShabSel = 0;
    doc.m_nShabShown = 0;
    for (ShabTemplate& t : doc.m_shab) t = ShabTemplate{};
    ShabTemplate work;
    for (QrsBeatRecord& beat : doc.m_listQRS) {
      // Beats of class 0 join no template and keep their slot number.
      if (beat.nClass == 0) continue;
      matcher.BuildBeatWindow(beat, work);
      // An out-of-range number moves to the nearest end: -1 becomes 0.
      beat.nShab = std::clamp<std::int32_t>(beat.nShab, 0, kShabSlots - 1);
      ShabTemplate& slot = doc.m_shab[static_cast<std::size_t>(beat.nShab)];
      matcher.AddToTemplate(slot, work);
      slot.nClass = beat.nClass;
      ++folded;
    }
    // With nothing folded the slots stay empty, and no notice is sent.
    if (folded == 0) return;
    SortTemplates(doc);
    doc.m_shab[0].bSelected = 1;
  }
  // Sent after the lock is released, so the receiver can take it.
  if (frame) {
    platform::WindowMessage m;
    m.code = UWM_FRAME_NOTIFY;
    m.wParam = kNotifyTemplatesRebuilt;
    m.generation = generation;
    frame->Send(std::move(m));
  }
}
