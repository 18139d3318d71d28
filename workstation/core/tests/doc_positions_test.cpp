// The current position and its broadcast, sample windows, time texts, the
// beat at the position and the position commands.

#include <gtest/gtest.h>

#include "record_fixtures.h"
#include "workstation/core/doc_messages.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

// Members are destroyed in reverse order, so the harness with its open document goes before the
// folder that holds the record.
class OpenRecord : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE leaves the enclosing function with a plain return.
  // Calculation requests left by the open are dispatched here, so a test starts without them.
  void Open(std::int64_t frames) {
    RecordFileSpec spec;
    // One minute before midnight at a month's end: 24000 frames, at 400 per second, carry the
    // clock into 1 February.
    spec.startTime = LocalTimeOf(2024, 1, 31, 23, 59);
    path = WriteRecord(dir / "pos.kx7", spec, frames);
    ASSERT_TRUE(h.doc->OnOpenDocument(path));
    h.DispatchCalcRequests();
  }
  TempDir dir;
  fs::path path;
  DocHarness h;
};

}  // namespace

TEST_F(OpenRecord, SyncViewsClampsAndTellsEveryView) {
  Open(100000);
  FakeView a, b;
  h.doc->AddView(&a);
  h.doc->AddView(&b);
  h.doc->m_nWindow = 800;
  h.doc->m_nCurPos = -5;
  EXPECT_EQ(h.doc->SyncViews(), 0);
  // The record length itself is a valid position, so 100001 is clamped to 100000 and not to 99999.
  h.doc->m_nCurPos = 100001;
  h.doc->SyncViews();
  for (FakeView* v : {&a, &b}) {
    ASSERT_EQ(v->received.size(), 2u);
    EXPECT_EQ(v->received[0].code, UWM_POSITION);
    EXPECT_EQ(v->received[0].wParam, 0);
    EXPECT_EQ(v->received[0].lParam, 800);
    EXPECT_EQ(v->received[1].wParam, 100000);
  }
}

TEST_F(OpenRecord, SampleWindowsStayInsideTheMapping) {
  Open(100000);
  struct Case { SampleIndex pos, width, wantPos, wantWidth; };
  // A window that would run past the end is moved back until 512 frames stay free behind it:
  // 100000 - 800 - 512 = 98688, and 100000 - 10 - 512 = 99478. A window wider than the record is
  // cut to its length and starts at 0, without that margin.
  const Case cases[] = {
      {100000 - 100, 800, 98688, 800},
      {-7, 800, 0, 800},
      {5000, 800, 5000, 800},
      {0, 250000, 0, 100000},  // wider than the record
      {200000, 10, 100000 - 522, 10},
  };
  for (const Case& c : cases) {
    // GetSampleWindow corrects both arguments in place, so it gets copies and the case keeps what
    // was asked for.
    SampleIndex pos = c.pos, width = c.width;
    const std::int16_t* p = h.doc->GetSampleWindow(pos, width);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pos, c.wantPos) << c.pos;
    EXPECT_EQ(width, c.wantWidth) << c.pos;
    // A frame is three interleaved samples, so a frame position is multiplied by 3 to index the
    // data.
    EXPECT_EQ(p, h.doc->Samples().data() + pos * 3);
    EXPECT_LE(pos + width, h.doc->m_nSamples);
    // The last sample of the window is readable.
    volatile std::int16_t last = p[(width - 1) * 3 + 2];
    (void)last;
  }
}

TEST_F(OpenRecord, PositionsBecomeClockTexts) {
  Open(24000);
  EXPECT_EQ(h.doc->FormatPosTime(0, false), "23:59:00");
  EXPECT_EQ(h.doc->FormatPosTime(400, false), "23:59:01");
  // 61 s lies beyond the 60 s record and is still formatted: 23:59:00 plus 61 s is 00:00:01 on the
  // next day.
  EXPECT_EQ(h.doc->FormatPosTime(400 * 61, true), "01.02.24 00:00:01");
  EXPECT_EQ(h.doc->FormatPosDateTime(400 * 60), "00:00 01.02.24");
  // A length, not a clock time, so the hours run on past 24.
  EXPECT_EQ(FormatSamplesHms(SampleIndex(40) * 3600 * 400), "40:00:00");
  EXPECT_EQ(FormatSamplesHms(400 * 3725), "01:02:05");
}

TEST_F(OpenRecord, FindQrsAtPosGivesTheFirstBeatAfterThePosition) {
  Open(100000);
  for (int pos = 500; pos < 100000; pos += 1000) h.doc->m_listQRS.push_back(Beat(pos));
  // Gives the position of the beat found, or -1 when there is none.
  auto at = [&](SampleIndex cur) {
    h.doc->m_nCurPos = cur;
    auto i = h.doc->FindQrsAtPos();
    return i ? h.doc->m_listQRS[*i].nPos : -1;
  };
  EXPECT_EQ(at(0), 500);
  // The search is strict: a position exactly on a beat gives the next one.
  EXPECT_EQ(at(500), 1500);
  EXPECT_EQ(at(42000), 42500);
  EXPECT_EQ(at(99900), 99500);   // none after: the last beat
  EXPECT_EQ(at(100000), 99500);  // the record end: the last beat

  // A cached position after the list shrank never gives a stale index.
  h.doc->m_nCurPos = 99000;
  h.doc->FindQrsAtPos();
  // The call before found the beat at 99500, index 99; only indices 0 to 2 exist now.
  h.doc->m_listQRS.resize(3);
  auto i = h.doc->FindQrsAtPos();
  ASSERT_TRUE(i);
  EXPECT_LT(*i, 3u);

  h.frame.calculating = true;
  // While a calculation runs the first beat is given whatever the position; otherwise it would be
  // 2500, the last of the three left.
  EXPECT_EQ(at(42000), 500);
  h.doc->m_listQRS.clear();
  EXPECT_FALSE(h.doc->FindQrsAtPos());
}

TEST_F(OpenRecord, ArtefactMarkWidensTheSelection) {
  Open(100000);
  struct Case {
    int type;
    bool marked;
  };
  const Case cases[] = {
      {kSelectionNone, false},
      {kSelectionRange, true},    // a dragged range
      {MarkType::Bookmark, true},  // a picked mark whose row counts events
      {10, false},                // a picked mark of a duration row
      {kMarkTypeCount, false},    // no such type
  };
  for (const Case& c : cases) {
    const std::optional<MarkRecord> pending = h.doc->ArtefactMarkFor(Mark(c.type, 1000, 500));
    ASSERT_EQ(pending.has_value(), c.marked) << c.type;
    if (!pending) continue;
    // The mark grows by 2 frames in front and 4 behind: 1000..1500 becomes 998..1504, which is 506
    // long.
    EXPECT_EQ(pending->nStart, 998) << c.type;
    EXPECT_EQ(pending->nDur, 506) << c.type;
    EXPECT_EQ(pending->nType, kSelectionRange) << c.type;
  }
}

TEST_F(OpenRecord, ExtremeCommandsMoveToTheStoredExtreme) {
  struct Summary : IDocumentAnalysis {
    void CalcRateSummary(CQuorvelDoc& doc) override {
      ++calls;
      // The slot is the command's distance from ID_MIN_NN, so the command ids and this array must
      // keep the same order.
      doc.m_rateExtremes[ID_MAX_HR - ID_MIN_NN] = {30000, 4800};
    }
    int calls = 0;
  } summary;
  Open(100000);
  h.doc->SetAnalysis(&summary);
  FakeView view;
  h.doc->AddView(&view);
  EXPECT_TRUE(h.doc->OnCommand(ID_MAX_HR));
  EXPECT_EQ(summary.calls, 1);
  EXPECT_EQ(h.doc->m_nCurPos, 30000);
  // The position first, then the range the strips select.
  ASSERT_EQ(view.received.size(), 2u);
  EXPECT_EQ(view.received[0].code, UWM_POSITION);
  EXPECT_EQ(view.received[0].wParam, 30000);
  EXPECT_EQ(view.received[1].code, UWM_SELECT_RANGE);
  // The range has 200 frames of margin on both sides: 30000 - 200 = 29800, and 4800 + 2 * 200 =
  // 5200.
  EXPECT_EQ(view.received[1].wParam, 29800);
  EXPECT_EQ(view.received[1].lParam, 5200);
}

TEST_F(OpenRecord, FilterCommandsFlipTheirFlagAndTellTheViews) {
  Open(100000);
  FakeView view;
  h.doc->AddView(&view);
  EXPECT_TRUE(h.doc->OnCommand(ID_ISO_FILTER));
  EXPECT_EQ(h.doc->m_bIsoFilter, 1);
  EXPECT_EQ(h.doc->m_bMioFilter, 0);
  EXPECT_TRUE(h.doc->OnCommand(ID_MIO_FILTER));
  EXPECT_TRUE(h.doc->OnCommand(ID_ISO_FILTER));
  EXPECT_EQ(h.doc->m_bIsoFilter, 0);
  EXPECT_EQ(h.doc->m_bMioFilter, 1);
  ASSERT_EQ(view.received.size(), 3u);
  for (const platform::WindowMessage& m : view.received) {
    // The message does not say which flag changed or how; a view has to read both from the
    // document.
    EXPECT_EQ(m.code, UWM_FILTERS_CHANGED);
    EXPECT_EQ(m.wParam, 0);
    EXPECT_EQ(m.lParam, 0);
  }
}
