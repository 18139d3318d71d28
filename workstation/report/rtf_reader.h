#pragma once
// Reads RTF into an RtfDocument: the subset the program writes (see
// rtf_writer.h) and what word processors commonly add around it. Known
// text and formatting: \plain \f \fs \b \i \ul \ulnone \cf, \pard \par
// \line \tab \ql \qc \qr \qj \li \fi \sb \sa \tx, \trowd \cellx \intbl
// \cell \row, \'hh (Windows-1251), \uN with \uc, the usual special
// characters; pictures from \pict with \pngblip or \jpegblip (hex or \bin),
// the program's private {\*\qvpicture ...} group before them, and the
// picture of \shppict and of an object's \result. Every other destination
// (style sheet, info, headers, fields' instructions, metafile pictures,
// anything under \*) is skipped.
//
// Errors: text that is not RTF at all, or a file that ends inside a group
// (a truncated "rep"), is reported as damaged; what could be read is kept.

#include <cstdint>
#include <span>
#include <string_view>

#include "workstation/report/rtf_document.h"

namespace report {

struct RtfReadResult {
  RtfDocument doc;
  bool damaged = false;  // not RTF, unbalanced groups or truncated data
};

RtfReadResult ReadRtf(std::string_view rtf);
inline RtfReadResult ReadRtf(std::span<const std::uint8_t> bytes) {
  return ReadRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace report
