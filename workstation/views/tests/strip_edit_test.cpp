// QRS editing and hand-set marks of the strip, headless on generated
// records, and the edit mode's dialog and click driven through the widget.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include <array>

#include "view_test_support.h"
#include "workstation/analysis/document_templates.h"
#include "workstation/analysis/shab_matcher.h"
#include "workstation/core/doc_messages.h"
#include "workstation/views/dlg_qrs_type.h"
#include "workstation/views/strip_model.h"
#include "workstation/views/view_lenta.h"
#include "workstation/views/view_messages.h"

using namespace viewtest;

namespace {

// Stands in for the user at message boxes: it keeps what was told and answers Ok at once, so a
// refused edit returns to the test instead of waiting for a click.
class TellingPrompt : public IUserPrompt {
 public:
  // The views are valid just for the call, so both are copied into strings. Text and caption are
  // appended together, and the two vectors match by index until a test clears one of them.
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons, MsgIcon) override {
    texts.emplace_back(text);
    captions.emplace_back(caption);
    return MsgResult::Ok;
  }
  std::vector<std::string> texts, captions;
};

// Drives the strip model without a widget. The document gets a prompt that records refusals and a
// second view that records broadcasts, so a test can check the edited list, the told reason and
// the messages sent.
class StripEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record = SineRecord(60000);
    metrics.m_pDoc = &Doc();
    model = std::make_unique<CStripModel>(metrics);
    model->SetHost(&host);
    // Set before the window is computed. Speed 3 is the lowest at which the tests insert a beat,
    // since speed 2 is refused. A 39-pixel cell then holds 80 frames and the 1000 pixels of the
    // strip about 2051.
    model->m_nSpeed = 3;
    model->UpdateScrollSizes();
    Doc().SetPrompt(&prompt);
    Doc().AddView(&other);
    Doc().m_nCurPos = 20000;
    model->OnPosition(20000, kPositionAfterOpen);
  }
  CQuorvelDoc& Doc() { return record->Doc(); }
  // A client x and the frame it edits, near `frame`.
  std::pair<int, SampleIndex> ClickNear(SampleIndex frame) const {
    // One pixel spans about two frames at speed 3, so a requested frame may fall between two
    // columns. The first column at or after it is taken and the frame that column really stands
    // for is returned; tests must place their beats around that value, not around the requested
    // one.
    for (int x = metrics.m_nLabelW; x < metrics.m_nWidth; ++x)
      if (model->SampleAtX(x) >= frame) return {x, model->SampleAtX(x)};
    ADD_FAILURE() << "frame not shown";
    return {0, 0};
  }
  // Replaces the whole list and links neighbours by their R-R in ms. A frame lasts 2.5 ms, so 400
  // frames give 400 * 5 / 2 = 1000. Beats must come in ascending order; the first beat's nRR and
  // the last one's nRRNext stay as Beat() left them.
  void SetBeats(std::initializer_list<QrsBeatRecord> beats) {
    Doc().m_listQRS.assign(beats);
    for (std::size_t i = 1; i < Doc().m_listQRS.size(); ++i) {
      const std::int32_t rr = (Doc().m_listQRS[i].nPos - Doc().m_listQRS[i - 1].nPos) * 5 / 2;
      Doc().m_listQRS[i].nRR = rr;
      Doc().m_listQRS[i - 1].nRRNext = rr;
    }
  }
  // Looks through every text since the last clear, not just the latest. The search is by bytes, so
  // the Russian fragments in the tests must match the model's text character for character.
  bool Told(const std::string& part) const {
    for (const std::string& t : prompt.texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
  // The list-changed broadcast carries kBeatsRemoved after an insertion as well as after a
  // deletion, so both kinds of edit are checked with this helper.
  bool ToldListChanged() const {
    for (const auto& m : other.messages)
      if (m.code == UWM_BEATS_EDITED && m.lParam == kBeatsRemoved) return true;
    return false;
  }

  // The client width is the label column plus the drawing area: 39 + 1000 = 1039. Declared ahead
  // of the model built on it, so it is destroyed after the model.
  ViewBaseMetrics metrics{nullptr, 1039, 300, 39, 39, 1000, 300, 39, 15, 100};
  std::unique_ptr<AnalysedRecord> record;
  std::unique_ptr<CStripModel> model;
  RecordingHost host;
  RecordingView other;
  TellingPrompt prompt;
};

// Probes both sides of the distance limit: 75 frames to a neighbour are refused and 76 accepted,
// before and after the point alike. The last case keeps 80 frames, enough for that limit, but the
// previous beat is itself 80 wide and the refusal is the one about overlapping.
TEST_F(StripEditTest, InsertionKeepsItsDistancesAndChangesNothingWhenRefused) {
  const auto [x, p] = ClickNear(20000);
  struct Case {
    SampleIndex before, after;  // distance of the neighbours from p
    std::int32_t prevWidth;
    const char* refusal;        // nullptr: inserted
  } cases[] = {
      {75, 400, 36, "предыдущему"},
      {76, 400, 36, nullptr},
      {400, 75, 36, "следующему"},
      {400, 76, 36, nullptr},
      {80, 400, 80, "пересек"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.after);
    QrsBeatRecord prev = Beat(static_cast<std::int32_t>(p - c.before));
    prev.nWidth = c.prevWidth;
    // The extra beat 2000 frames earlier gives prev a predecessor, so a successful insertion lands
    // at index 2 of four and the links on both of its sides can be checked.
    SetBeats({Beat(static_cast<std::int32_t>(p - 2000)), prev, Beat(static_cast<std::int32_t>(p + c.after))});
    const CQrsList before = Doc().m_listQRS;
    // Told searches the accumulated texts, so a refusal left from the case before would satisfy
    // this one.
    prompt.texts.clear();
    const bool changed = model->EditQrsAtPoint(x, CStripModel::kQrsInsert, 3);
    if (c.refusal) {
      EXPECT_FALSE(changed);
      EXPECT_TRUE(Told(c.refusal));
      EXPECT_EQ(prompt.captions.back(), "Проблема");
      // Comparing whole records shows that a refusal also left the neighbours' R-R values alone,
      // not just the number of beats.
      EXPECT_EQ(Doc().m_listQRS, before);
      continue;
    }
    ASSERT_TRUE(changed);
    ASSERT_EQ(Doc().m_listQRS.size(), 4u);
    const QrsBeatRecord& beat = Doc().m_listQRS[2];
    EXPECT_EQ(beat.nPos, p);
    EXPECT_EQ(beat.nWidth, 54);  // ventricular
    EXPECT_EQ(beat.nShab, kShabSlotVentricularUnconfirmed);
    // The old interval is split at p and written on both sides of each gap. With 76 frames before
    // and 400 after, the new beat gets 76 * 5 / 2 = 190 ms and 1000 ms, and the neighbours' facing
    // fields must hold the same numbers.
    EXPECT_EQ(beat.nRR, c.before * 5 / 2);
    EXPECT_EQ(beat.nRRNext, c.after * 5 / 2);
    EXPECT_EQ(Doc().m_listQRS[1].nRRNext, c.before * 5 / 2);
    EXPECT_EQ(Doc().m_listQRS[3].nRR, c.after * 5 / 2);
  }
}

TEST_F(StripEditTest, NormalInsertIsNarrowInSlot37AndClearsThePositionCache) {
  const auto [x, p] = ClickNear(20000);
  SetBeats({Beat(static_cast<std::int32_t>(p - 300)), Beat(static_cast<std::int32_t>(p + 300))});
  // Primes the position cache with beat 1. The insertion puts the new beat at index 1 and shifts
  // the old one to 2, so a cached index that survived would name the wrong beat.
  Doc().m_posIndex.cachedPos = Doc().m_nCurPos;
  Doc().m_posIndex.cachedBeat = 1;
  ASSERT_TRUE(model->EditQrsAtPoint(x, CStripModel::kQrsInsert, 0));
  EXPECT_EQ(Doc().m_listQRS[1].nWidth, 36);
  EXPECT_EQ(Doc().m_listQRS[1].nShab, kShabSlotNormalUnconfirmed);
  EXPECT_FALSE(Doc().m_posIndex.cachedBeat.has_value());
  EXPECT_TRUE(ToldListChanged());
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(StripEditTest, NoFreeTemplateRefusesWithoutTouchingTheNeighbours) {
  // Gives every learned slot a class and members, so none is free. Normal and ventricular
  // insertions go to their own unconfirmed slots, as the tests above show; the fusion beat asked
  // for here has to find a learned slot and is refused.
  for (int s = 0; s < kShabLearnedSlots; ++s) {
    Doc().m_shab[static_cast<std::size_t>(s)].nClass = BeatClass::Normal;
    Doc().m_shab[static_cast<std::size_t>(s)].nCount = 3;
  }
  const auto [x, p] = ClickNear(20000);
  SetBeats({Beat(static_cast<std::int32_t>(p - 300)), Beat(static_cast<std::int32_t>(p + 300))});
  const CQrsList before = Doc().m_listQRS;
  EXPECT_FALSE(model->EditQrsAtPoint(x, CStripModel::kQrsInsert, 4));  // fusion
  EXPECT_TRUE(Told("Нет свободного"));
  EXPECT_EQ(Doc().m_listQRS, before);
}

TEST_F(StripEditTest, SlowSpeedsRefuseInsertionOrEverything) {
  model->m_nSpeed = 2;
  const auto [x, p] = ClickNear(20000);
  // The beat 10 frames before p serves two ends: it is too close for an insertion, yet the message
  // told is the one about speed, and p lies inside its complex, so the change of type below can
  // succeed.
  SetBeats({Beat(static_cast<std::int32_t>(p - 10)), Beat(static_cast<std::int32_t>(p + 400))});
  EXPECT_FALSE(model->EditQrsAtPoint(x, CStripModel::kQrsInsert, 0));
  EXPECT_TRUE(Told("не менее 50 мм/с"));
  EXPECT_TRUE(model->EditQrsAtPoint(x, CStripModel::kQrsChangeType, 3));
  EXPECT_EQ(Doc().m_listQRS[0].nClass, BeatClass::Ventricular);
  model->m_nSpeed = 1;
  // At speed 1 deletion is refused as well, although p is still inside the first complex; both
  // beats must remain.
  EXPECT_FALSE(model->EditQrsAtPoint(x, CStripModel::kQrsDelete, 0));
  EXPECT_TRUE(Told("Слишком мaленькaя скорость"));
  EXPECT_EQ(Doc().m_listQRS.size(), 2u);
}

TEST_F(StripEditTest, ChangeAndDeleteNeedAPointInsideTheComplex) {
  const auto [x, p] = ClickNear(20000);
  // Here p is 40 frames past the beat, outside its complex, whereas the tests that expect a change
  // or a deletion to work put the beat 10 frames before p.
  SetBeats({Beat(static_cast<std::int32_t>(p - 40)), Beat(static_cast<std::int32_t>(p + 400))});
  const CQrsList before = Doc().m_listQRS;
  for (int action : {CStripModel::kQrsChangeType, CStripModel::kQrsDelete}) {
    EXPECT_FALSE(model->EditQrsAtPoint(x, action, 3));
    EXPECT_TRUE(Told("внутри QRS"));
  }
  EXPECT_EQ(Doc().m_listQRS, before);
}

TEST_F(StripEditTest, DeletionMergesRRAndTurnsAPrematureFollowerNormal) {
  const auto [x, p] = ClickNear(20000);
  QrsBeatRecord premature = Beat(static_cast<std::int32_t>(p + 300), BeatClass::Ventricular);
  premature.nRhythm = QrsBeatRecord::kRhythmPremature;
  // The beat at p - 10 is the one deleted. The premature beat follows it by 310 frames, or 775 ms;
  // afterwards its predecessor is at p - 500, so the interval grows to 800 frames, or 2000 ms.
  SetBeats({Beat(static_cast<std::int32_t>(p - 500)), Beat(static_cast<std::int32_t>(p - 10)), premature,
            Beat(static_cast<std::int32_t>(p + 900))});
  ASSERT_TRUE(model->EditQrsAtPoint(x, CStripModel::kQrsDelete, 0));
  ASSERT_EQ(Doc().m_listQRS.size(), 3u);
  const QrsBeatRecord& n = Doc().m_listQRS[1];
  EXPECT_EQ(n.nRR, 800 * 5 / 2);
  EXPECT_EQ(Doc().m_listQRS[0].nRRNext, 800 * 5 / 2);
  // With the merged interval the follower no longer counts as premature: the flag is cleared and
  // the beat moves from ventricular to the unconfirmed normal slot.
  EXPECT_EQ(n.nRhythm & QrsBeatRecord::kRhythmPremature, 0);
  EXPECT_EQ(n.nShab, kShabSlotNormalUnconfirmed);
  EXPECT_TRUE(ToldListChanged());
}

TEST_F(StripEditTest, DeletingTheFirstBeatHasNoBeatBefore) {
  const auto [x, p] = ClickNear(20000);
  SetBeats({Beat(static_cast<std::int32_t>(p - 10)), Beat(static_cast<std::int32_t>(p + 400))});
  ASSERT_TRUE(model->EditQrsAtPoint(x, CStripModel::kQrsDelete, 0));
  ASSERT_EQ(Doc().m_listQRS.size(), 1u);
  EXPECT_EQ(Doc().m_listQRS[0].nPos, p + 400);
  // Past the last beat nothing happens.
  SetBeats({Beat(static_cast<std::int32_t>(p - 400))});
  // An insertion needs a beat on each side. The one listed beat is before p, so there is no
  // follower to link to and the list stays as it was.
  EXPECT_FALSE(model->EditQrsAtPoint(x, CStripModel::kQrsInsert, 0));
  EXPECT_EQ(Doc().m_listQRS.size(), 1u);
}

// A template that hand edits leave with 17 members or fewer is averaged
// again from the members still listed; a larger one keeps its average.
TEST(StripEditTemplates, SmallTemplateIsAveragedAgainFromItsRemainingMembers) {
  // One generated minute without events gives a regular rhythm, so one template gathers enough
  // beats to be cut down past the limit step by step.
  AnalysedRecordOptions o;
  o.synth.minutes = 1;
  o.synth.events = false;
  o.startTime = StartTime();
  AnalysedRecord record(o);
  auto Doc = [&]() -> CQuorvelDoc& { return record.Doc(); };
  std::array<int, kShabSlots> listed{};
  for (const QrsBeatRecord& q : Doc().m_listQRS)
    if (q.nShab >= 0 && q.nShab < kShabSlots) ++listed[static_cast<std::size_t>(q.nShab)];
  const int slot = static_cast<int>(std::max_element(listed.begin(), listed.end()) - listed.begin());
  // A reference into the document, so t shows the slot's state after each edit below without being
  // fetched again.
  ShabTemplate& t = Doc().m_shab[static_cast<std::size_t>(slot)];
  // Preconditions for the steps below: enough members to delete some and still keep 18, and a
  // stored count that agrees with the beats really listed in the slot.
  ASSERT_GE(listed[static_cast<std::size_t>(slot)], 22);
  ASSERT_EQ(t.nCount, listed[static_cast<std::size_t>(slot)]);
  // Indices go stale with every deletion, so they are collected anew before each edit. The last
  // listed beat is left out and is therefore not picked for an edit, though it still counts in
  // nCount.
  auto members = [&] {
    std::vector<std::size_t> m;
    for (std::size_t i = 0; i + 1 < Doc().m_listQRS.size(); ++i)
      if (Doc().m_listQRS[i].nShab == slot) m.push_back(i);
    return m;
  };
  // Builds the reference average from scratch: each beat still listed in the slot is windowed by
  // the document's own matcher and added to an empty template, in list order.
  auto expected = [&] {
    CShabMatcher& matcher = DocumentMatcher(Doc());
    ShabTemplate fresh, work;
    for (const QrsBeatRecord& q : Doc().m_listQRS)
      if (q.nShab == slot) {
        matcher.BuildBeatWindow(q, work);
        matcher.AddToTemplate(fresh, work);
      }
    return fresh;
  };
  // Compares the accumulated sums sample by sample with no tolerance, so even one member too many
  // or too few in the average shows up.
  auto sameAverage = [&](const ShabTemplate& a, const ShabTemplate& b) {
    for (int l = 0; l < ShabTemplate::kLeads; ++l)
      for (int j = 0; j < ShabTemplate::kSamplesUsed; ++j)
        if (a.nAccum[l][j] != b.nAccum[l][j]) return false;
    return a.nCount == b.nCount;
  };
  // Down to 18 at once: still above the limit, the average is not rebuilt.
  std::vector<std::size_t> m = members();
  const int population = t.nCount;
  // One call removes all but 18. With 60 members that is the first 42. The average still contains
  // the deleted beats, so it must differ from the one built from the remaining 18.
  Doc().DeleteQrsList(std::vector<std::size_t>(m.begin(), m.begin() + (population - 18)));
  ASSERT_EQ(t.nCount, 18);
  EXPECT_FALSE(sameAverage(t, expected()));
  // One re-classed to another class: 17 left, averaged from those.
  m = members();
  // The new class has to differ from the beat's own, or the beat would not leave the template and
  // the count would stay at 18.
  const std::int32_t other = Doc().m_listQRS[m[0]].nClass == BeatClass::Ventricular ? BeatClass::Normal
                                                                                      : BeatClass::Ventricular;
  ASSERT_TRUE(Doc().ReclassQrs(m[0], other));
  ASSERT_EQ(t.nCount, 17);
  EXPECT_TRUE(sameAverage(t, expected()));
  // The sums changed with the rebuild, so the cached sum derived from the old ones must be marked
  // stale.
  EXPECT_EQ(t.nCachedSum[0], ShabTemplate::kStale);
  // One more deleted: 16 left, again from those.
  Doc().DeleteQrsList({members()[3]});
  ASSERT_EQ(t.nCount, 16);
  EXPECT_TRUE(sameAverage(t, expected()));
}

// ---- marks ------------------------------------------------------------------------------

TEST_F(StripEditTest, TwoClickMarkSpansBothPointsWhicheverCameFirst) {
  model->OpenContextMenu(30000);
  // The first choice of a type just stores the clicked frame and returns false; the mark is made
  // by the second choice of the same type.
  EXPECT_FALSE(model->OnMarkType(MarkType::SvSingle));
  EXPECT_TRUE(model->MarkPending());
  const auto menu = model->ContextMenuEntries(false, false);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].id, kSetMarkCommandBase + MarkType::SvSingle);
  EXPECT_EQ(menu[1].id, ID_CANCEL_MARK);
  model->OpenContextMenu(22000);
  EXPECT_TRUE(model->OnMarkType(MarkType::SvSingle));
  EXPECT_FALSE(model->MarkPending());
  ASSERT_EQ(Doc().m_listMarks.size(), 1u);
  EXPECT_EQ(Doc().m_listMarks[0].nType, MarkType::SvSingle);
  // The later click is the earlier point, so it becomes the start, and the length is 30000 - 22000
  // = 8000 frames.
  EXPECT_EQ(Doc().m_listMarks[0].nStart, 22000);
  EXPECT_EQ(Doc().m_listMarks[0].nDur, 8000);
  EXPECT_EQ(Doc().m_markTypes[MarkType::SvSingle].nMarks, 1);
  EXPECT_TRUE(host.recounts.empty());
}

// Completed marks of the rhythm and S-T groups make the frame's recount of
// that group available; a pending first click does not.
TEST_F(StripEditTest, RhythmAndStMarksAllowTheirRecount) {
  struct Case {
    int type;
    std::vector<int> recounts;
  } cases[] = {{MarkType::Tachycardia, {MarkType::Rhythm}},
               {MarkType::StLead2, {MarkType::StGroup}},
               {MarkType::Bookmark, {}}};
  for (const Case& c : cases) {
    host.recounts.clear();
    model->OpenContextMenu(30000);
    model->OnMarkType(c.type);
    if (c.type != MarkType::Bookmark) {
      EXPECT_TRUE(host.recounts.empty()) << c.type;
      model->OpenContextMenu(34000);
      ASSERT_TRUE(model->OnMarkType(c.type));
    }
    EXPECT_EQ(host.recounts, c.recounts) << c.type;
  }
}

TEST_F(StripEditTest, BookmarkAtOnceAndCancelAddsNothing) {
  model->OpenContextMenu(12345);
  EXPECT_TRUE(model->OnMarkType(MarkType::Bookmark));
  ASSERT_EQ(Doc().m_listMarks.size(), 1u);
  EXPECT_EQ(Doc().m_listMarks[0].nStart, 12345);
  // A bookmark needs no second point; it gets a fixed length of 400 frames, one second.
  EXPECT_EQ(Doc().m_listMarks[0].nDur, 400);

  model->OpenContextMenu(15000);
  model->OnMarkType(MarkType::Tachycardia);
  model->CancelPendingMark();
  model->OpenContextMenu(17000);
  // Had the cancelled point at 15000 survived, this call would complete a mark of 2000 frames and
  // return true.
  EXPECT_FALSE(model->OnMarkType(MarkType::Tachycardia));  // a new first click
  EXPECT_EQ(Doc().m_listMarks.size(), 1u);
}

TEST_F(StripEditTest, DraggedRangeBecomesAnArtefactAndItsDeletionGivesTheBeatsBack) {
  SetBeats({Beat(20100), Beat(20500), Beat(20900)});
  // The range runs from 20000 to 21000 and holds the three beats. With a range selected, the
  // artefact takes its extent from it and is complete at the first choice.
  model->m_sel = Mark(kSelectionRange, 20000, 1000);
  model->OpenContextMenu(20400);
  const auto menu = model->ContextMenuEntries(false, false);
  EXPECT_EQ(menu[0].id, kSetMarkCommandBase + MarkType::Artefact);
  ASSERT_TRUE(model->OnMarkType(MarkType::Artefact));
  for (const QrsBeatRecord& q : Doc().m_listQRS) EXPECT_EQ(q.nClass, BeatClass::Artefact);
  // A copy, not a reference into the list, because DeleteMark removes that very record.
  MarkRecord picked;
  for (const MarkRecord& m : Doc().m_listMarks)
    if (m.nType == MarkType::Artefact) picked = m;
  ASSERT_EQ(picked.nType, MarkType::Artefact);
  EXPECT_TRUE(Doc().DeleteMark(picked));
  for (const QrsBeatRecord& q : Doc().m_listQRS) EXPECT_NE(q.nClass, BeatClass::Artefact);
}

// ---- the widget ---------------------------------------------------------------------------

TEST(StripEditWidget, EditModeOnlyByItsCommandAndTheDialogInsertsOnAClick) {
  App();
  auto record = SineRecord(60000);
  CQuorvelDoc& doc = record->Doc();
  TellingPrompt prompt;
  doc.SetPrompt(&prompt);
  // Declared after the document and the prompt, so the widgets are destroyed while both still
  // exist.
  QWidget frame;
  CViewLenta* strip = StripInFrame(doc, frame);
  // Insertion is refused below 50 mm/s, so the speed is raised before the views are synchronised.
  strip->Model().m_nSpeed = 3;
  doc.m_nCurPos = 20000;
  doc.SyncViews();

  // A tab switch leaves edit mode; it never enters it.
  strip->OnDocumentMessage(UWM_QRS_EDIT_DONE, 0, 0);
  EXPECT_FALSE(strip->EditMode());
  strip->OnDocumentMessage(platform::WM_COMMAND, ID_QRS_EDIT, 0);
  ASSERT_TRUE(strip->EditMode());
  ASSERT_NE(strip->QrsDialog(), nullptr);
  EXPECT_TRUE(strip->QrsDialog()->isVisible());

  CDlgQRSType* dlg = strip->QrsDialog();
  // Buttons are found by their order among the dialog's children: index 0 is insertion, and index
  // 3, used further down, is a class button. Reordering them in the dialog breaks these lookups.
  dlg->findChildren<QRadioButton*>()[0]->click();  // "Встaвить QRS"
  dlg->SetClassChoice(3);
  const int x = 500;
  const SampleIndex p = strip->Model().SampleAtX(x);
  // The frame under the pixel is read first and the beats are put 300 frames to either side, well
  // beyond the 75 that would be refused.
  doc.m_listQRS = {Beat(static_cast<std::int32_t>(p - 300)), Beat(static_cast<std::int32_t>(p + 300))};
  QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(x, 100));
  ASSERT_EQ(doc.m_listQRS.size(), 3u) << (prompt.texts.empty() ? "" : prompt.texts.back());
  EXPECT_EQ(doc.m_listQRS[1].nPos, p);
  EXPECT_EQ(doc.m_listQRS[1].nClass, BeatClass::Ventricular);

  // Deleting disables the class buttons; "Выход" leaves edit mode.
  dlg->SetAction(CStripModel::kQrsDelete);
  EXPECT_FALSE(dlg->findChildren<QRadioButton*>()[3]->isEnabled());
  QTest::keyClick(dlg, Qt::Key_Escape);
  EXPECT_FALSE(strip->EditMode());
  EXPECT_FALSE(dlg->isVisible());
}

}  // namespace
