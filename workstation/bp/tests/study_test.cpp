#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "platform/fileio.h"
#include "tools/cuffsynth/adf_builder.h"
#include "tools/cuffsynth/cuff_trace.h"
#include "workstation/bp/bp_study.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/quorvel_doc.h"

namespace fs = std::filesystem;

namespace {

class BpStudyTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("bp_study_" + std::to_string(::getpid()) + "_" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(m_dir);
    m_doc.m_strAdfPath = (m_dir / "rec.adf").string();
    m_doc.m_nSamples = SampleIndex(86400) * 400;
    m_doc.m_timeStart = 1700000000;
    m_doc.m_patient.nSleepStart = 1700000000 + 3600;
    m_doc.m_patient.nSleepEnd = 1700000000 + 9 * 3600;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Three measurements: 600 s (120/80), 4000 s (140/90, motion), 9000 s (flat: no pulse).
  std::vector<std::uint8_t> WriteImage(std::uint8_t format = 0xFF) {
    cuffsynth::AdfImageSpec spec;
    spec.format = format;
    const double sys[2] = {120, 140}, dia[2] = {80, 90};
    const std::uint32_t start[2] = {600, 4000};
    for (int i = 0; i < 2; ++i) {
      cuffsynth::CuffTraceSpec t;
      t.sys = sys[i];
      t.dia = dia[i];
      t.seed = std::uint32_t(i + 1);
      spec.measurements.push_back({start[i], cuffsynth::GenerateCuffTrace(t), 0, false, false});
    }
    spec.measurements.push_back({9000, std::vector<std::int16_t>(4000, 900), 0, true, false});
    const auto bytes = cuffsynth::BuildAdfImage(spec);
    EXPECT_TRUE(platform::WriteFileAtomic(m_dir / "rec.adf", bytes));
    return bytes;
  }

  fs::path m_dir;
  SharedLocks m_locks;
  CQuorvelDoc m_doc{DocumentServices{&m_locks}};
  BpStudy m_study;
};

}  // namespace

TEST_F(BpStudyTest, FirstAnalysisBuildsMeasuresAndComments) {
  WriteImage();
  RaschetAD(m_doc, m_study, true);
  ASSERT_EQ(m_doc.m_listAD.size(), 3u);
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.m_bADListBuilt, 1);
  EXPECT_EQ(m_doc.m_bADDone, 1);
  EXPECT_EQ(m_doc.m_hAdfMap, 1);
  EXPECT_EQ(m_study.nFileFormat, 0xFF);
  EXPECT_EQ(m_study.nFormat, '8');
  EXPECT_NEAR(m_doc.m_listAD[1].nSys, 140, 3);
  EXPECT_EQ(m_doc.m_listAD[2].Comment(), "Вне плана. Не найден пульс.");
  EXPECT_EQ(m_study.analysis.block.bDone, 1);
  EXPECT_EQ(m_study.analysis.stats.nCount[kBpAll], 2);
  EXPECT_EQ(m_study.analysis.stats.nCount[kBpNight], 1);  // 4000 s lies in the night

  // The erased format byte was rewritten in the file itself.
  m_doc.m_adfMap.Close();
  const auto onDisk = platform::ReadFileBytes(m_dir / "rec.adf");
  ASSERT_TRUE(onDisk);
  EXPECT_EQ((*onDisk)[4], '8');
  EXPECT_EQ((*onDisk)[5], 'B');

  // Done stays done until the list changes.
  m_doc.m_listAD.clear();
  RaschetAD(m_doc, m_study, true);
  EXPECT_TRUE(m_doc.m_listAD.empty());
  MarkBpListChanged(m_doc);
  EXPECT_EQ(m_doc.m_bADDone, 0);
}

TEST_F(BpStudyTest, StoredListAndTracesByTime) {
  const auto bytes = WriteImage('8');
  // The stored list holds the second measurement and one the image has no
  // trace for.
  std::vector<S_AD> stored(2);
  stored[0].nTime = 4000 * 400;
  stored[0].nSys = 150;
  stored[1].nTime = 5000 * 400;
  ASSERT_TRUE(platform::WriteFileAtomic(m_dir / "rec.ad", SerializeBPList(stored)));

  RaschetAD(m_doc, m_study, true);
  ASSERT_EQ(m_doc.m_listAD.size(), 2u);
  EXPECT_EQ(m_doc.m_listAD[0].nSys, 150);
  EXPECT_FALSE(m_doc.IsModified());

  // List row 0 shows the trace of table entry 1, found by its time.
  ASSERT_TRUE(SelectMeasurementTrace(m_doc, m_study, 0));
  std::vector<std::uint8_t> image(bytes);
  EXPECT_EQ(m_study.trace, BPMemoryImage(image).Trace(1));
  EXPECT_NEAR(m_study.ctx.Sys(), 140, 3);
  EXPECT_FALSE(SelectMeasurementTrace(m_doc, m_study, 0));  // already shown
  ASSERT_TRUE(SelectMeasurementTrace(m_doc, m_study, 1));
  EXPECT_TRUE(m_study.trace.empty());
  ASSERT_TRUE(SelectMeasurementTrace(m_doc, m_study, 7));
  EXPECT_TRUE(m_study.trace.empty());

  // Without the stored list the image's table is measured.
  m_doc.m_bADListBuilt = 0;
  m_doc.m_bADDone = 0;
  RaschetAD(m_doc, m_study, false);
  EXPECT_EQ(m_doc.m_listAD.size(), 3u);
}

TEST_F(BpStudyTest, TruncatedImagesGiveWhatTheyHold) {
  const auto bytes = WriteImage('8');
  const std::size_t sizes[] = {0, 3, 600, 4608, 4608 + 3001, bytes.size() - 1};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
    ASSERT_TRUE(platform::WriteFileAtomic(m_dir / "rec.adf", cut));
    m_doc.m_bADListBuilt = 0;
    m_doc.m_bADDone = 0;
    RaschetAD(m_doc, m_study, false);
    // Entries that lie whole inside the file count; their traces are cut.
    const std::size_t expected = size < 512 ? 0 : std::min<std::size_t>(3, (size - 512) / 16);
    EXPECT_EQ(m_doc.m_listAD.size(), expected);
    for (std::size_t i = 0; i < m_doc.m_listAD.size(); ++i) SelectMeasurementTrace(m_doc, m_study, i);
  }

  // No image at all: nothing, and no mapping.
  fs::remove(m_dir / "rec.adf");
  m_doc.m_bADListBuilt = 0;
  m_doc.m_bADDone = 0;
  RaschetAD(m_doc, m_study, true);
  EXPECT_TRUE(m_doc.m_listAD.empty());
  EXPECT_EQ(m_doc.m_hAdfMap, -1);
  EXPECT_EQ(m_doc.m_bADListBuilt, 1);
  EXPECT_FALSE(SelectMeasurementTrace(m_doc, m_study, 0));
}

TEST_F(BpStudyTest, ADamagedImageIsKeptAsideBeforeTheFirstAnalysis) {
  // The last entry's samples end past the end of the file.
  const auto bytes = WriteImage();
  const std::vector<std::uint8_t> cut(bytes.begin(), bytes.end() - 700);
  ASSERT_TRUE(platform::WriteFileAtomic(m_dir / "rec.adf", cut));
  RaschetAD(m_doc, m_study, false);
  EXPECT_EQ(m_doc.m_listAD.size(), 3u);
  // The copy holds the file as it was found, before the erased format byte
  // was rewritten in the original.
  EXPECT_EQ(platform::ReadFileBytes(m_dir / "rec.adf.damaged"), cut);
  EXPECT_EQ((*platform::ReadFileBytes(m_dir / "rec.adf"))[4], '8');

  // A whole image is not copied.
  fs::remove(m_dir / "rec.adf.damaged");
  WriteImage();
  m_doc.m_bADListBuilt = 0;
  m_doc.m_bADDone = 0;
  RaschetAD(m_doc, m_study, false);
  EXPECT_FALSE(fs::exists(m_dir / "rec.adf.damaged"));
}
