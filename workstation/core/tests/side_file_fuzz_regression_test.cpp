// Side files that once made a fuzz target fail, kept in tests/data/fuzz/
// ("*.z2", "*.ad"): each is read as the document reads it and must read
// whole, and stored again it must read back the same records.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/fileio.h"
#include "platform/testing/kept_inputs.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/bp_list_file.h"

namespace {

namespace fs = std::filesystem;

// Counts in the long forms (FF FF + u32, FF FF FF FF FF FF + u64) are
// valid; a store writes them short.
TEST(SideFileFuzzRegression, AnalysisStateFilesReadWholeAndStoreTheSameRecords) {
  const auto inputs = testing_support::KeptFuzzInputs(".z2");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const auto bytes = platform::ReadFileBytes(input);
    ASSERT_TRUE(bytes);
    const AnalysisStateLoad load = ParseAnalysisState(*bytes);
    EXPECT_FALSE(load.damaged);
    const auto stored = SerializeAnalysisState(load.state.beats, load.state.marks);
    const AnalysisStateLoad again = ParseAnalysisState(stored);
    EXPECT_FALSE(again.damaged);
    EXPECT_EQ(SerializeAnalysisState(again.state.beats, again.state.marks), stored);
    EXPECT_EQ(again.state.beats.size(), load.state.beats.size());
    EXPECT_EQ(again.state.marks.size(), load.state.marks.size());
  }
}

TEST(SideFileFuzzRegression, BloodPressureFilesReadWholeAndStoreTheSameRecords) {
  const auto inputs = testing_support::KeptFuzzInputs(".ad");
  ASSERT_FALSE(inputs.empty());
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    const auto bytes = platform::ReadFileBytes(input);
    ASSERT_TRUE(bytes);
    const BPListLoad load = ParseBPList(*bytes);
    EXPECT_FALSE(load.damaged);
    const auto stored = SerializeBPList(load.list);
    const BPListLoad again = ParseBPList(stored);
    EXPECT_FALSE(again.damaged);
    EXPECT_EQ(SerializeBPList(again.list), stored);
  }
}

}  // namespace
