#include "workstation/analysis/document_analysis.h"

#include "workstation/analysis/doc_templates.h"

void CDocumentAnalysis::RebuildTemplates(CQuorvelDoc& doc) { ::RebuildTemplates(doc, m_pFrame); }
