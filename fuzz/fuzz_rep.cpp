// The report side file "rep" (RTF): what the reader makes of any bytes is
// written out again and reads back to the same document.

#include "fuzz/fuzz_support.h"
#include "workstation/report/rtf_reader.h"
#include "workstation/report/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const report::RtfReadResult first = report::ReadRtf(std::span<const std::uint8_t>(data, size));
  const std::string rtf = report::WriteRtf(first.doc);
  const report::RtfReadResult again = report::ReadRtf(rtf);
  FUZZ_CHECK(!again.damaged);
  FUZZ_CHECK(again.doc.PlainText() == first.doc.PlainText());
  FUZZ_CHECK(again.doc.PictureCount() == first.doc.PictureCount());
  FUZZ_CHECK(report::WriteRtf(again.doc) == rtf);
  return 0;
}
