/*
 * Joins the document's hooks to the analysis code. Results hang on the document by shared
 * pointers, and the resets create what is missing, so a new document and a reopened one take the
 * same path. Template edits fetch the document's matcher and bind it to the slot array before
 * using it. They take no lock here, unlike the rebuild, which holds the results lock while it
 * works.
 */
#include "workstation/analysis/document_analysis.h"

#include <memory>

#include "workstation/analysis/document_hrv.h"
#include "workstation/analysis/document_rate_summary.h"
#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/hrv_results.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/rate_stat.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/bp/document_bp_statistics.h"
#include "workstation/core/quorvel_doc.h"

void CDocumentAnalysis::RebuildTemplates(CQuorvelDoc& doc) { ::RebuildTemplates(doc, m_pFrame); }

void CDocumentAnalysis::CalcRateSummary(CQuorvelDoc& doc) {
  CalcRateStatistics(doc);
  CalcBPStatistics(doc);
}

void CDocumentAnalysis::ResetResults(CQuorvelDoc& doc) {
  ResetTrendResults(doc, m_pProfile);
  // A new block replaces the old one, so whoever still holds the old pointer keeps its figures.
  doc.m_adStat = std::make_shared<BpStatistics>();
  if (doc.m_hrv) doc.m_hrv->Clear();
}

void CDocumentAnalysis::InvalidatePassResults(CQuorvelDoc& doc) {
  // Lowering the flag is enough: EnsureHrv5Min() runs its pass again when it finds 0, and the old
  // values stay in place until then.
  if (doc.m_hrv) doc.m_hrv->bComputed = 0;
  if (PqQtResults* pqqt = doc.m_pqqt.get()) {
    pqqt->bPQDone = 0;
    pqqt->bQTDone = 0;
  }
}

void CDocumentAnalysis::MoveToTemplate(CQuorvelDoc& doc, QrsBeatRecord& beat, std::int32_t slot) {
  CShabMatcher& matcher = DocumentMatcher(doc);
  matcher.BindSlots(doc.m_shab.data());
  matcher.SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
  // The beat leaves its old template before it joins the new one. A number outside the slots skips
  // that half of the move, so a target of -1 just detaches the beat.
  if (beat.nShab >= 0 && beat.nShab < kShabSlots)
    matcher.RemoveFromTemplate(doc.m_shab[static_cast<std::size_t>(beat.nShab)]);
  if (slot >= 0 && slot < kShabSlots) {
    ShabTemplate& target = doc.m_shab[static_cast<std::size_t>(slot)];
    matcher.AddSignalToTemplate(target, beat);
    if (slot >= kShabLearnedSlots) target.nClass = FixedShabClass(slot);
  }
  beat.nShab = slot;
}

void CDocumentAnalysis::ReaverageTemplate(CQuorvelDoc& doc, std::int32_t slot) {
  constexpr int kSmallest = 1, kLargest = 17;  // populations that are averaged again
  constexpr int kEnough = 64;                  // members taken: until the population exceeds this
  if (slot < 0 || slot >= kShabSlots) return;
  ShabTemplate& t = doc.m_shab[static_cast<std::size_t>(slot)];
  // Empty templates and those with 18 or more beats keep their average.
  if (t.nCount < kSmallest || t.nCount > kLargest) return;
  CShabMatcher& matcher = DocumentMatcher(doc);
  matcher.BindSlots(doc.m_shab.data());
  matcher.SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
  // Class and selection are saved because the next assignment wipes the whole slot.
  const std::int32_t beatClass = t.nClass;
  const std::int32_t selected = t.bSelected;
  t = ShabTemplate{};  // accumulators and population cleared, cached sums stale
  t.nClass = beatClass;
  t.bSelected = selected;
  ShabTemplate work;
  for (const QrsBeatRecord& q : doc.m_listQRS) {
    if (q.nShab != slot) continue;
    matcher.BuildBeatWindow(q, work);
    matcher.AddToTemplate(t, work);
    // Tested after the add, so a count of 64 still lets one more beat in.
    if (t.nCount > kEnough) break;
  }
}

void CDocumentAnalysis::ResetClassifier(CQuorvelDoc& doc) {
  CShabMatcher& matcher = DocumentMatcher(doc);
  matcher.BindSlots(doc.m_shab.data());
  matcher.SetSamples(doc.m_pSamples, doc.m_pSamples ? doc.m_nSamples : 0);
  matcher.SetSettings(doc.theShabOpt);
  matcher.Reset();
}

void CDocumentAnalysis::ClassifyStrict(CQuorvelDoc& doc, QrsBeatRecord& beat) {
  CShabMatcher& matcher = DocumentMatcher(doc);
  // Samples and settings are not passed here; they must have been set before, as ResetClassifier()
  // does.
  matcher.BindSlots(doc.m_shab.data());
  matcher.ClassifyStrict(beat);
}

void CDocumentAnalysis::SortTemplates(CQuorvelDoc& doc) { ::SortTemplates(doc); }

void ResetTrendResults(CQuorvelDoc& doc, platform::Profile* profile) {
  // An existing generator stays bound to the profile it was created with; `profile` counts on
  // creation alone.
  if (!doc.m_trendHRV) doc.m_trendHRV = std::make_shared<CTrendHRV>(profile);
  if (!doc.m_rateStat) doc.m_rateStat = std::make_shared<CRateStat>();
  if (!doc.m_pqqt) doc.m_pqqt = std::make_shared<PqQtResults>();
  doc.m_pqqt->Clear();
  doc.m_trendHRV->Reset(doc.m_nDuration);
  doc.m_rateStat->Reset();
}
