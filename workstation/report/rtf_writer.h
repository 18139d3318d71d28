#pragma once
// Writes an RtfDocument as RTF 1.x in code page 1251: a font and a colour
// table, A4 paper with the report's margins, paragraphs with alignment,
// indents and tab stops, runs with face, size, bold, italic, underline and
// colour, simple tables (\trowd ... \cell ... \row), and pictures as
// \pict\pngblip so that any word processor shows them.
//
// Text is escaped as it goes out: \ { } become control symbols, Cyrillic
// and the other Windows-1251 characters \'hh, anything else \uN with a "?"
// fallback, a tab \tab. Nothing a user typed can therefore become markup.
//
// Each picture is preceded by a private group that other readers skip,
//   {\*\qvpicture\qvlw<logical width>\qvlh<logical height>\qvpos<frame> <hex>}
// carrying the program's own vector drawing and the record position it
// shows; the program's reader prefers it to the PNG.
//
// A paragraph that ends with the page mark is followed by \page, so that
// other word processors break the page where the program prints a new one.

#include <string>
#include <string_view>

#include "workstation/report/rtf_document.h"

namespace report {

// The paper and margins written into the document (twips): A4 with the
// report's print margins.
struct RtfPage {
  int paperWidth = 11906, paperHeight = 16838;
  int left = 1080, top = 900, right = 793, bottom = 567;
};

std::string WriteRtf(const RtfDocument& doc, const RtfPage& page = {});

// `utf8` as RTF text (escaped, \'hh, \uN, \tab, \par for '\n').
std::string EscapeRtfText(std::string_view utf8);

}  // namespace report
