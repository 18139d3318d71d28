#pragma once
// The one QApplication of the report view's tests (offscreen), kept for the
// life of the process.

#include <QApplication>

#include <string>

namespace reporttest {
QApplication& App();
// The text of a PDF as pdftotext -layout gives it (pages apart by form
// feeds); empty when it cannot be read.
std::string PdfText(const std::string& pdf);
}  // namespace reporttest
