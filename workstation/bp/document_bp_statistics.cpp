/*
 * Gathers the night, norm row and start time from the document and stores the computed statistics
 * in its shared block.
 */
#include "workstation/bp/document_bp_statistics.h"

#include "workstation/bp/bp_night.h"
#include "workstation/bp/calc_bp_statistics.h"
#include "workstation/core/quorvel_doc.h"

BpStatistics& DocumentBpStatistics(CQuorvelDoc& doc) {
  if (!doc.m_adStat) doc.m_adStat = std::make_shared<BpStatistics>();
  return *doc.m_adStat;
}

void CalcBPStatistics(CQuorvelDoc& doc) {
  const BpNight night = BpNightFromTimes(doc.m_timeStart, doc.m_patient.nSleepStart, doc.m_patient.nSleepEnd);
  // Assigns into the existing block, so other holders of the pointer see the new values.
  DocumentBpStatistics(doc) = CalcBPStatistics(doc.m_listAD, night, doc.m_adNorm, doc.m_timeStart);
}
