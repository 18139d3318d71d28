#pragma once
// The document's blood-pressure statistics (CQuorvelDoc::m_adStat): day
// and night statistics of the measurement list, the night taken from the
// patient's sleep times and the limits from the active norm row.

class CQuorvelDoc;
struct BpStatistics;

// Clears m_adStat and fills it from m_listAD (a cleared block for an empty
// list).
void CalcBPStatistics(CQuorvelDoc& doc);

// The block, created cleared on first use.
BpStatistics& DocumentBpStatistics(CQuorvelDoc& doc);
