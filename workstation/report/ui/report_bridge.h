#pragma once
// Between the report's rich text model (report::RtfDocument) and the
// editor's QTextDocument: formats, paragraphs, tab stops, tables and
// pictures each way. The editor lays the text out at 96 units per inch, so
// twips become units by dividing by 15.

#include <QTextCharFormat>

#include "workstation/report/rtf_document.h"

class QTextCursor;
class QTextDocument;

// Inserts `doc` at the cursor (replacing its selection); the cursor ends
// after the inserted text.
void InsertRtfDocument(QTextCursor& cursor, const report::RtfDocument& doc);
// The whole editor document as the model.
report::RtfDocument ExtractRtfDocument(const QTextDocument& doc);

QTextCharFormat ToQt(const report::CharFormat& f);
report::CharFormat FromQt(const QTextCharFormat& f);
