// Cutting off the start or the end of an open record in its file.

#include <gtest/gtest.h>

#include "platform/mapped_file.h"
#include "record_fixtures.h"
#include "workstation/core/doc_messages.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

// Runs the cuts on a real file, so a test can compare the document in memory with what is on disk.
class Cut : public ::testing::Test {
 protected:
  // The view is added and the counters are cleared only after the open, so that a test sees just
  // what its cut causes.
  void Open(std::int64_t frames) {
    RecordFileSpec spec;
    spec.startTime = LocalTimeOf(2024, 5, 6, 10, 0);
    path = WriteRecord(dir / "cut.kx7", spec, frames);
    // Gives the tests a side file whose removal, or survival, they can check.
    WriteBytes(dir / "cut.z2", {0, 0, 0, 0});
    ASSERT_TRUE(h.doc->OnOpenDocument(path));
    h.DispatchCalcRequests();
    h.doc->AddView(&view);
    // Agrees to the question by default; a test that wants a refusal sets its own answer.
    h.prompt.answer = MsgResult::Yes;
    h.prompt.messages.clear();
    h.frame.stops = 0;
  }
  // Read from disk each time, not from the document's own frame count.
  std::size_t FileSize() const { return static_cast<std::size_t>(fs::file_size(path)); }

  TempDir dir;
  fs::path path;
  DocHarness h;
  // Bound to the document inside h, so it must be declared after h.
  CQuorvelDoc& doc = *h.doc;
  FakeView view;
};

// A record file is this header plus 6 bytes per frame, three 16-bit samples.
constexpr std::size_t kHeader = 15872;

}  // namespace

TEST_F(Cut, AMinuteMustRemain) {
  // One frame short of a minute, 60 * 400 = 24000. Even a cut that would remove nothing is
  // refused.
  Open(23999);
  doc.m_nCurPos = 0;
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::TooShort);
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_EQ(h.prompt.messages[0].text, "Невозможно усечь файл, t<1 мин.");
  EXPECT_EQ(h.prompt.messages[0].caption, "Проблема");
  doc.m_nCurPos = 23999;
  EXPECT_EQ(doc.OnDeleteFileEnd(), TruncateResult::TooShort);
  EXPECT_EQ(FileSize(), kHeader + 6 * 23999);
  EXPECT_TRUE(fs::exists(dir / "cut.z2"));
}

TEST_F(Cut, AStartCutMayNotLeaveLessThanAMinute) {
  Open(30000);
  doc.m_nCurPos = 6001;  // 23999 frames would remain
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::TooShort);
  // 30000 - 6000 leaves exactly 24000 frames, which is allowed. The refusal before changed
  // nothing, so the same document can go on.
  doc.m_nCurPos = 6000;
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::Done);
  EXPECT_EQ(doc.m_nSamples, 24000);
}

TEST_F(Cut, NoMeansNothingChanges) {
  Open(30000);
  h.prompt.answer = MsgResult::No;
  doc.m_listQRS = {Beat(1000)};
  doc.m_nCurPos = 2000;
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::Declined);
  EXPECT_EQ(h.prompt.messages.back().text, "Информация будет удалена до текущей позиции.\nПродолжить?");
  EXPECT_EQ(h.prompt.messages.back().caption, " Информация");
  doc.m_nCurPos = 25000;
  EXPECT_EQ(doc.OnDeleteFileEnd(), TruncateResult::Declined);
  EXPECT_EQ(h.prompt.messages.back().text, "Начиная с текущей позиции информация будет удалена\nПродолжить?");
  EXPECT_EQ(FileSize(), kHeader + 6 * 30000);
  EXPECT_EQ(doc.m_listQRS.size(), 1u);
  // A running calculation may be stopped only after the user has agreed.
  EXPECT_EQ(h.frame.stops, 0);
}

TEST_F(Cut, StartCutMovesTheRecordStartAndEmptiesTheAnalysis) {
  Open(30000);
  // Copied before the cut, because the samples and the header have to be compared with the state
  // before it.
  const std::vector<std::int16_t> frame1000(doc.Samples().begin() + 3000, doc.Samples().begin() + 3003);
  const std::vector<std::uint8_t> header(doc.m_pHeader, doc.m_pHeader + kHeader);
  const std::int64_t start = doc.m_timeStart;
  doc.m_listQRS = {Beat(500), Beat(1500)};
  doc.m_listMarks = {Mark(MarkType::Bookmark, 2000, 10), Mark(MarkType::Tachycardia, 100, 4000)};
  doc.m_listAD = {Measurement(400, 120, 80), Measurement(1000, 121, 81), Measurement(5000, 122, 82)};
  doc.m_nCurPos = 1000;
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::Done);

  EXPECT_EQ(FileSize(), kHeader + 6 * 29000);
  EXPECT_EQ(doc.m_nSamples, 29000);
  // 29000 / 400 = 72.5 s, kept as whole seconds.
  EXPECT_EQ(doc.m_nDuration, 72);
  // 1000 frames are 2.5 s; the start moves by whole seconds only.
  EXPECT_EQ(doc.m_timeStart, start + 2);
  EXPECT_EQ(std::vector<std::int16_t>(doc.Samples().begin(), doc.Samples().begin() + 3), frame1000);
  EXPECT_EQ(std::vector<std::uint8_t>(doc.m_pHeader, doc.m_pHeader + kHeader), header);
  ASSERT_EQ(doc.m_listAD.size(), 2u);
  // Measurements move with the start: 1000 becomes 0 and 5000 becomes 4000, while the one at 400
  // lay in the part cut off.
  EXPECT_EQ(doc.m_listAD[0].nTime, 0);
  EXPECT_EQ(doc.m_listAD[1].nTime, 4000);
  EXPECT_TRUE(doc.m_listQRS.empty());
  EXPECT_TRUE(doc.m_listMarks.empty());  // bookmarks too
  EXPECT_FALSE(fs::exists(dir / "cut.z2"));
  EXPECT_EQ(h.frame.stops, 1);
  // The beats were dropped, so one new calculation has to be requested for the shortened record.
  EXPECT_EQ(h.DispatchCalcRequests(), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(view.Received(UWM_PATIENT_CHANGED).size(), 1u);
  EXPECT_EQ(doc.m_nCurPos, 0);
  // The views take the new length as after an open, then the position.
  const auto positions = view.Received(UWM_POSITION);
  ASSERT_GE(positions.size(), 2u);
  EXPECT_EQ(positions[positions.size() - 2].lParam, kPositionAfterOpen);
  EXPECT_EQ(positions.back().wParam, 0);
}

TEST_F(Cut, StartCutAtZeroKeepsTheFramesButStartsAfresh) {
  Open(24000);
  doc.m_listQRS = {Beat(500)};
  doc.m_listMarks = {Mark(MarkType::Bookmark, 2000, 10)};
  doc.m_nCurPos = 0;
  // Position 0 removes no frame, but the analysis and its side file go as with any other start
  // cut.
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::Done);
  EXPECT_EQ(FileSize(), kHeader + 6 * 24000);
  EXPECT_TRUE(doc.m_listQRS.empty());
  EXPECT_TRUE(doc.m_listMarks.empty());
  EXPECT_FALSE(fs::exists(dir / "cut.z2"));
  EXPECT_EQ(h.DispatchCalcRequests(), 1);
}

TEST_F(Cut, EndCutTrimsBeatsMarksAndMeasurements) {
  Open(30000);
  // The new end is inclusive: what lies at 24000 stays, what lies at 24001 goes.
  doc.m_listQRS = {Beat(1000), Beat(24000), Beat(24001)};
  doc.m_listMarks = {Mark(MarkType::Tachycardia, 23000, 4000), Mark(MarkType::Pause1, 24001, 10),
                     Mark(MarkType::Bookmark, 100, 10)};
  doc.m_listAD = {Measurement(24000, 120, 80), Measurement(24001, 121, 81)};
  doc.m_bADDone = 1;
  doc.m_nCurPos = 24000;
  EXPECT_EQ(doc.OnDeleteFileEnd(), TruncateResult::Done);

  // 15872 + 6 * 24000 = 159872.
  EXPECT_EQ(FileSize(), 159872u);
  EXPECT_EQ(doc.m_nSamples, 24000);
  EXPECT_EQ(doc.m_nDuration, 60);
  // The position equals the new length, which is still valid, so it does not move.
  EXPECT_EQ(doc.m_nCurPos, 24000);
  EXPECT_EQ(view.Received(UWM_POSITION).back().wParam, 24000);
  ASSERT_EQ(doc.m_listQRS.size(), 2u);
  EXPECT_EQ(doc.m_listQRS.back().nPos, 24000);
  ASSERT_EQ(doc.m_listMarks.size(), 2u);
  // The mark ran from 23000 to 27000 and is shortened to end at 24000.
  EXPECT_EQ(doc.m_listMarks[0].nDur, 1000);
  EXPECT_EQ(doc.m_listMarks[1].nType, MarkType::Bookmark);
  ASSERT_EQ(doc.m_listAD.size(), 1u);
  EXPECT_FALSE(fs::exists(dir / "cut.z2"));
  // The flag set before the cut must be cleared with it, even though one measurement is left.
  EXPECT_EQ(doc.m_bADDone, 0);
  EXPECT_EQ(h.frame.refreshes, std::vector<int>{0});
  EXPECT_EQ(h.frame.classifierTabs, 1);
  EXPECT_EQ(view.Received(UWM_PATIENT_CHANGED).size(), 1u);
  // No calculation was running: none is started.
  EXPECT_EQ(h.DispatchCalcRequests(), 0);
}

TEST_F(Cut, EndCutRestartsARunningCalculationAndMayEmptyTheBeats) {
  Open(30000);
  doc.m_listQRS = {Beat(25000), Beat(26000)};
  // Makes the frame report a running calculation. Its results would belong to the old length, so
  // the cut has to stop it and request another.
  h.frame.calculating = true;
  doc.m_nCurPos = 24000;
  EXPECT_EQ(doc.OnDeleteFileEnd(), TruncateResult::Done);
  EXPECT_TRUE(doc.m_listQRS.empty());
  EXPECT_EQ(h.frame.stops, 1);
  EXPECT_EQ(h.DispatchCalcRequests(), 1);
}

TEST_F(Cut, AFileOpenElsewhereIsNotCut) {
  Open(30000);
  platform::MappedFile other;
  // A second mapping of the same file is enough to block the cut, even a read-only one.
  ASSERT_TRUE(other.Open(path, platform::MappedFile::Mode::ReadOnly));
  doc.m_listQRS = {Beat(1000), Beat(26000)};
  // Both positions leave at least a minute, so the length is not why the cuts fail.
  doc.m_nCurPos = 24000;
  EXPECT_EQ(doc.OnDeleteFileEnd(), TruncateResult::Failed);
  doc.m_nCurPos = 1000;
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::Failed);
  EXPECT_EQ(h.prompt.messages.back().caption, "Проблема");
  EXPECT_EQ(FileSize(), kHeader + 6 * 30000);
  EXPECT_EQ(doc.m_nSamples, 30000);
  // A failed cut must leave the lists alone; the beat at 26000 would be gone if they were trimmed
  // before the file was cut.
  EXPECT_EQ(doc.m_listQRS.size(), 2u);
  EXPECT_TRUE(fs::exists(dir / "cut.z2"));
}

TEST_F(Cut, WithoutARecordNothingHappens) {
  // Open is not called here. The missing record is noticed before any question or message is
  // shown.
  EXPECT_EQ(doc.OnDeleteFileStart(), TruncateResult::NoRecord);
  EXPECT_EQ(doc.OnDeleteFileEnd(), TruncateResult::NoRecord);
  EXPECT_TRUE(h.prompt.messages.empty());
}
