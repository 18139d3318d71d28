#pragma once
// The document's 5-minute heart-rate-variability results (CQuorvelDoc::
// m_hrv) and their text export.

#include <string>

class CQuorvelDoc;
struct HrvResults;

// The results block, created cleared on first use.
HrvResults& DocumentHrv(CQuorvelDoc& doc);

// Runs the whole-record 5-minute pass when it has not run yet.
HrvResults& EnsureHrv5Min(CQuorvelDoc& doc);

// The table of the 5-minute export: Windows-1251, CR LF line ends.
std::string ExportHrv5MinText(const HrvResults& results);

// Command 33958 ("вариабельность R-R (5-и минутки)"): nothing without a
// record; "Запись слишком короткая." when the record has no 5-minute
// segment; else the table is written to a file the user chooses.
void OnExportHRV5Min(CQuorvelDoc& doc);
