#include "workstation/analysis/document_analysis.h"

#include <memory>

#include "workstation/analysis/doc_templates.h"
#include "workstation/analysis/pq_qt_analysis.h"
#include "workstation/analysis/rate_stat.h"
#include "workstation/analysis/trend_hrv.h"
#include "workstation/core/quorvel_doc.h"

void CDocumentAnalysis::RebuildTemplates(CQuorvelDoc& doc) { ::RebuildTemplates(doc, m_pFrame); }

void CDocumentAnalysis::ResetResults(CQuorvelDoc& doc) { ResetTrendResults(doc, m_pProfile); }

void ResetTrendResults(CQuorvelDoc& doc, platform::Profile* profile) {
  if (!doc.m_trendHRV) doc.m_trendHRV = std::make_shared<CTrendHRV>(profile);
  if (!doc.m_rateStat) doc.m_rateStat = std::make_shared<CRateStat>();
  if (!doc.m_pqqt) doc.m_pqqt = std::make_shared<PqQtResults>();
  doc.m_pqqt->Clear();
  doc.m_trendHRV->Reset(doc.m_nDuration);
  doc.m_rateStat->Reset();
}
