// Report files that once made the fuzz target fail, kept in
// tests/data/fuzz/ ("*.rep"): what the reader makes of each, written out
// and read again, is the same document.

#include <gtest/gtest.h>

#include "platform/fileio.h"
#include "platform/testing/kept_inputs.h"
#include "workstation/report/rtf_reader.h"
#include "workstation/report/rtf_writer.h"

namespace {

TEST(RepFuzzRegression, ReadWrittenAndReadAgainIsTheSameDocument) {
  const auto inputs = testing_support::KeptFuzzInputs(".rep");
  ASSERT_FALSE(inputs.empty());
  for (const auto& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const auto bytes = platform::ReadFileBytes(input);
    ASSERT_TRUE(bytes);
    const report::RtfReadResult first = report::ReadRtf(*bytes);
    const std::string rtf = report::WriteRtf(first.doc);
    const report::RtfReadResult again = report::ReadRtf(rtf);
    EXPECT_FALSE(again.damaged);
    EXPECT_EQ(again.doc.PlainText(), first.doc.PlainText());
    EXPECT_EQ(report::WriteRtf(again.doc), rtf);
  }
}

}  // namespace
