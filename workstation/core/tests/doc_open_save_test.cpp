// Opening records of each header layout with and without side files,
// saving and reopening them, and damaged side files.

#include <gtest/gtest.h>

#include <random>

#include "platform/archive.h"
#include "record_fixtures.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/bp_list_file.h"
#include "workstation/core/doc_messages.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

// 48 000 frames at 400 a second.
constexpr std::int64_t kFrames = 400 * 120;  // two minutes

// Starts from the document's default patient and changes a few fields, so that a patient read from
// the header can be told from the default one: the height is 160 here and 178 there.
PatientRecord Patient() {
  PatientRecord p = DocumentDefaultPatient();
  p.SetName("Ковалёва Мария");
  p.SetDepartment("Терапия");
  p.nSex = 0;
  p.nHeight = 160;
  p.nWeight = 58;
  return p;
}

RecordFileSpec Spec(HeaderLayout layout) {
  RecordFileSpec spec;
  spec.layout = layout;
  spec.patient = Patient();
  spec.startTime = LocalTimeOf(2024, 3, 14, 10, 30);
  spec.events = {{2, 3}};
  return spec;
}

// A beat every 320 frames, 0.8 seconds, from 100 to 47780: 150 beats. One of them gets slot 37, so
// that a slot other than the usual one also has to come back from the file.
std::vector<QrsBeatRecord> Beats() {
  std::vector<QrsBeatRecord> beats;
  for (std::int32_t pos = 100; pos < kFrames; pos += 320) beats.push_back(Beat(pos));
  beats[5].nShab = 37;
  return beats;
}

std::vector<MarkRecord> Marks() { return {Mark(3, 1000, 400), Mark(10, 4000, 8000)}; }

// The side files are found by name: they share the record's directory and stem and differ in
// extension, .z2 for beats and marks and .ad for blood pressure.
fs::path RecordWithSideFiles(const TempDir& dir, HeaderLayout layout) {
  fs::path record = WriteRecord(dir / "study.kx7", Spec(layout), kFrames);
  WriteBytes(dir / "study.z2", SerializeAnalysisState(Beats(), Marks()));
  WriteBytes(dir / "study.ad", SerializeBPList({Measurement(2000, 120, 80), Measurement(30000, 135, 90)}));
  return record;
}

}  // namespace

// Runs the same round trip for each header layout, since the layout decides what of the patient
// can be read back.
class DocOpenSave : public ::testing::TestWithParam<HeaderLayout> {};

TEST_P(DocOpenSave, SavedListsAndPatientComeBack) {
  TempDir dir;
  fs::path record = RecordWithSideFiles(dir, GetParam());
  {
    // The inner scope ends the first document before the second opens the same files, so the later
    // checks can only see what was written to disk.
    DocHarness h;
    ASSERT_TRUE(h.doc->OnOpenDocument(record));
    ASSERT_TRUE(h.doc->HasRecord());
    EXPECT_EQ(h.doc->m_nSamples, kFrames);
    EXPECT_EQ(h.doc->m_nDuration, 120);
    EXPECT_EQ(h.doc->m_listQRS, Beats());
    EXPECT_EQ(h.doc->m_listMarks, Marks());
    EXPECT_EQ(h.doc->m_listAD.size(), 2u);
    // Beats and marks came from the side file, so no calculation may be asked for.
    EXPECT_EQ(h.DispatchCalcRequests(), 0);
    EXPECT_TRUE(h.prompt.messages.empty());
    EXPECT_TRUE(h.frame.bpTabEnabled);
    EXPECT_EQ(h.frame.refreshes, std::vector<int>{1});

    // Far from the bookmark at 1000..1400, so it is added as a third mark and does not merge.
    h.doc->AddMark(Mark(3, 20000, 400));
    h.doc->m_listAD.pop_back();
    h.doc->m_patient.SetDiseaseCode("I10");
    // Stands in for the report editor: these bytes are handed over on saving and must be handed
    // back unchanged on opening.
    h.report.toStore = std::vector<std::uint8_t>{'{', '\\', 'r', 't', 'f', '}'};
    ASSERT_TRUE(h.doc->OnSaveDocument(record));
  }
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  EXPECT_EQ(h.doc->m_listQRS, Beats());
  ASSERT_EQ(h.doc->m_listMarks.size(), 3u);
  EXPECT_EQ(h.doc->m_listMarks[2].nStart, 20000);
  ASSERT_EQ(h.doc->m_listAD.size(), 1u);
  EXPECT_EQ(h.doc->m_listAD[0].Comment(), "проверка");
  EXPECT_EQ(h.report.loaded, (std::vector<std::uint8_t>{'{', '\\', 'r', 't', 'f', '}'}));
  EXPECT_EQ(h.doc->m_timeStart, Spec(GetParam()).startTime);
  if (GetParam() == HeaderLayout::Other) {
    // Stored at 0x140, which this layout's decoder does not read back.
    EXPECT_EQ(h.doc->m_patient.Name(), "study");
  } else {
    EXPECT_EQ(h.doc->m_patient.DiseaseCode(), "I10");
    EXPECT_EQ(h.doc->m_patient.Name(), "Ковалёва Мария");
    EXPECT_EQ(h.doc->m_patient.nHeight, 160);
  }
  if (GetParam() == HeaderLayout::R) {
    // Saving rewrites an R header in the P layout, which is why the reopened record is detected as
    // P.
    EXPECT_EQ(DetectHeaderLayout({h.doc->m_pHeader, 1024}), HeaderLayout::P);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DocOpenSave,
                         ::testing::Values(HeaderLayout::A, HeaderLayout::P, HeaderLayout::R,
                                           HeaderLayout::Other));

TEST(DocOpen, WithoutAnalysisStateTheRecordIsCalculatedOnce) {
  TempDir dir;
  fs::path record = WriteRecord(dir / "fresh.kx7", Spec(HeaderLayout::P), kFrames);
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  EXPECT_TRUE(h.doc->m_listQRS.empty());
  // Without a .z2 file opening asks for exactly one calculation, and the beat list stays empty
  // until it has run.
  EXPECT_EQ(h.DispatchCalcRequests(), 1);
  EXPECT_FALSE(h.frame.bpTabEnabled);
  EXPECT_EQ(h.frame.stops, 1);

  // The patient events of the header join the marks when the calculation starts.
  h.doc->AddHeaderMarks();
  ASSERT_EQ(h.doc->m_listMarks.size(), 1u);
  EXPECT_EQ(h.doc->m_listMarks[0].nStart, 6000);
}

TEST(DocOpen, ShortRecordStaysOpenWithoutMapping) {
  TempDir dir;
  std::vector<std::uint8_t> bytes = BuildRecordHeader(Spec(HeaderLayout::P));
  // Pads the header to 16384 bytes, which leaves less than five seconds of signal.
  bytes.resize(16384, 0);
  WriteBytes(dir / "short.kx7", bytes);
  DocHarness h;
  // Opening succeeds although nothing is mapped. Callers must therefore ask HasRecord() and expect
  // a null sample window; a true result alone does not mean that there are samples.
  EXPECT_TRUE(h.doc->OnOpenDocument(dir / "short.kx7"));
  EXPECT_FALSE(h.doc->HasRecord());
  EXPECT_EQ(h.doc->m_nSamples, 0);
  EXPECT_EQ(h.frame.shortRecords, 1);
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_NE(h.prompt.messages[0].text.find("меньше пяти секунд"), std::string::npos);
  SampleIndex pos = 0, width = 100;
  EXPECT_EQ(h.doc->GetSampleWindow(pos, width), nullptr);
}

TEST(DocOpen, MissingRecordIsReported) {
  TempDir dir;
  DocHarness h;
  EXPECT_FALSE(h.doc->OnOpenDocument(dir / "none.kx7"));
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_EQ(h.prompt.messages[0].caption, "File не найден");
}

TEST(DocOpen, UnknownPatientIsNamedAfterTheFile) {
  TempDir dir;
  RecordFileSpec spec = Spec(HeaderLayout::Other);
  // The stem has 25 letters and the extension four more characters. The name is cut after 23
  // letters, at w.
  fs::path record = WriteRecord(dir / "abcdefghijklmnopqrstuvwxy.kx7", spec, kFrames);  // 25 + 4
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  EXPECT_EQ(h.doc->m_patient.Name(), "abcdefghijklmnopqrstuvw");
}

TEST(DocOpen, PreviousPatientDoesNotCarryOver) {
  TempDir dir;
  RecordFileSpec first = Spec(HeaderLayout::P);
  // Values that differ from the defaults, so that anything left over from the first record would
  // show in the second.
  first.patient.nHeight = 199;
  first.patient.nSleepStart = 5;
  first.patient.nSleepEnd = 10;
  WriteRecord(dir / "one.kx7", first, kFrames);
  WriteRecord(dir / "two.kx7", Spec(HeaderLayout::Other), kFrames);
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(dir / "one.kx7"));
  EXPECT_EQ(h.doc->m_patient.nHeight, 199);
  // The same document opens a record whose layout yields no patient. The height must return to the
  // default 178 and the night to zero, not stay at 199 and 10.
  ASSERT_TRUE(h.doc->OnOpenDocument(dir / "two.kx7"));
  EXPECT_EQ(h.doc->m_patient.nHeight, 178);
  EXPECT_EQ(h.doc->m_patient.nSleepEnd, 0);
}

TEST(DocOpen, LiveCheckAndLinkBlockOpenAndClose) {
  TempDir dir;
  fs::path record = WriteRecord(dir / "study.kx7", Spec(HeaderLayout::R), kFrames);
  fs::path live = WriteRecord(dir / "KontrolECG.tmp", Spec(HeaderLayout::R), kFrames);
  DocHarness h;
  h.frame.liveCheck = true;
  // While the live check runs, only its own file KontrolECG.tmp may be opened.
  EXPECT_FALSE(h.doc->OnOpenDocument(record));
  EXPECT_EQ(h.prompt.messages.at(0).text, "Невозможно открыть файл во время контроля ЭКГ.\n");
  EXPECT_TRUE(h.doc->OnOpenDocument(live));
  // The live check and the link to the recorder each block closing on their own; both must be off
  // before the frame may close.
  EXPECT_FALSE(h.doc->CanCloseFrame());
  h.frame.liveCheck = false;
  h.frame.linkBusy = true;
  EXPECT_FALSE(h.doc->CanCloseFrame());
  EXPECT_EQ(h.prompt.messages.back().text, "Во время связи с регистратором выход запрещен.\n");
  h.frame.linkBusy = false;
  EXPECT_TRUE(h.doc->CanCloseFrame());
}

TEST(DocSave, LiveRecordWritesNoSideFile) {
  TempDir dir;
  fs::path live = WriteRecord(dir / "KontrolECG.tmp", Spec(HeaderLayout::R), kFrames);
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(live));
  // With this flag set, saving reports success and writes nothing. The measurement and the report
  // are there so that each side file would have something to hold.
  h.doc->m_bNoStore = 1;
  h.doc->m_listAD.push_back(Measurement(100, 120, 80));
  h.report.toStore = std::vector<std::uint8_t>{1};
  // The whole record file, not only its header, is compared after saving.
  const auto header = ReadBytes(live);
  EXPECT_TRUE(h.doc->OnSaveDocument(live));
  EXPECT_FALSE(fs::exists(dir / "KontrolECG.z2"));
  EXPECT_FALSE(fs::exists(dir / "KontrolECG.ad"));
  EXPECT_FALSE(fs::exists(dir / "KontrolECG.rep"));
  EXPECT_EQ(ReadBytes(live), header);
  // Even a modified live record closes without a question to the user.
  h.doc->SetModifiedFlag();
  EXPECT_TRUE(h.doc->SaveModified());
  EXPECT_TRUE(h.prompt.messages.empty());
}

TEST(DocSave, DeletingEveryMeasurementPersists) {
  TempDir dir;
  fs::path record = RecordWithSideFiles(dir, HeaderLayout::P);
  {
    DocHarness h;
    ASSERT_TRUE(h.doc->OnOpenDocument(record));
    // An emptied list has to overwrite the existing file with an empty one, two zero bytes. If
    // saving skipped it, the deleted measurements would return on the next opening.
    h.doc->m_listAD.clear();
    ASSERT_TRUE(h.doc->OnSaveDocument(record));
  }
  EXPECT_EQ(ReadBytes(dir / "study.ad"), (std::vector<std::uint8_t>{0, 0}));
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  EXPECT_TRUE(h.doc->m_listAD.empty());
}

TEST(DocSave, WithoutMeasurementsNoBloodPressureFileIsCreated) {
  TempDir dir;
  fs::path record = WriteRecord(dir / "plain.kx7", Spec(HeaderLayout::P), kFrames);
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  ASSERT_TRUE(h.doc->OnSaveDocument(record));
  EXPECT_TRUE(fs::exists(dir / "plain.z2"));
  // An empty list writes a file only where one has to be replaced; here none existed, so none
  // appears.
  EXPECT_FALSE(fs::exists(dir / "plain.ad"));
}

// Damaged side files: each is loaded as far as it can be read, the user is
// told once, and the original is kept aside before it is written over.
struct DamageCase {
  const char* name;
  const char* ext;
  std::vector<std::uint8_t> (*make)();
};

std::vector<std::uint8_t> TruncatedZ2() {
  auto bytes = SerializeAnalysisState(Beats(), Marks());
  // Two leading bytes, ten whole beats of 128 bytes and 50 bytes of the eleventh, 1332 in all: ten
  // beats can be loaded.
  bytes.resize(2 + 128 * 10 + 50);
  return bytes;
}
std::vector<std::uint8_t> GarbageBytes() {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::vector<std::uint8_t> bytes(5000);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}
// Well formed as a file but wrong in its values. Of 150 beats 148 remain, and of four marks three;
// the last one would end at 52000 and is cut to the record's 48000.
std::vector<std::uint8_t> BadRecordsZ2() {
  auto beats = Beats();
  beats[0].nPos = -5;                     // dropped
  beats[1].nPos = kFrames + 1000;         // dropped
  beats[2].nShab = 55;                    // repaired
  auto marks = Marks();
  marks.push_back(Mark(77, 100, 100));    // type out of range: dropped
  marks.push_back(Mark(5, 47000, 5000));  // runs past the end: cut
  return SerializeAnalysisState(beats, marks);
}
std::vector<std::uint8_t> TruncatedAd() {
  auto bytes = SerializeBPList({Measurement(10, 1, 1), Measurement(20, 2, 2), Measurement(30, 3, 3)});
  // The missing 40 bytes come off the third measurement, so the first two still load.
  bytes.resize(bytes.size() - 40);
  return bytes;
}
std::vector<std::uint8_t> ShortAcc() { return std::vector<std::uint8_t>(100, 7); }

TEST(DocSideFiles, DamagedFilesAreToldOnceAndKeptAside) {
  const DamageCase cases[] = {{"truncated z2", "z2", TruncatedZ2},
                              {"garbage z2", "z2", GarbageBytes},
                              {"bad records z2", "z2", BadRecordsZ2},
                              {"truncated ad", "ad", TruncatedAd},
                              {"garbage ad", "ad", GarbageBytes},
                              {"short acc", "acc", ShortAcc}};
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // New good files for each case, of which exactly one is then damaged; the single message
    // expected below must come from that one.
    fs::path record = RecordWithSideFiles(dir, HeaderLayout::P);
    const fs::path side = dir / (std::string("study.") + c.ext);
    const std::vector<std::uint8_t> original = c.make();
    WriteBytes(side, original);

    DocHarness h;
    ASSERT_TRUE(h.doc->OnOpenDocument(record));
    ASSERT_EQ(h.prompt.messages.size(), 1u);
    EXPECT_EQ(h.prompt.messages[0].caption, "Предупреждение");
    // These limits hold whatever the damaged bytes decode to: positions lie within the record, and
    // a slot is either INT_MAX or an index from 0 to 39, so it can be used on the slot tables.
    for (const QrsBeatRecord& b : h.doc->m_listQRS) {
      EXPECT_GE(b.nPos, 0);
      EXPECT_LE(b.nPos, kFrames);
      EXPECT_TRUE(b.nShab == INT_MAX || (b.nShab >= 0 && b.nShab < 40));
    }
    for (const MarkRecord& m : h.doc->m_listMarks) {
      EXPECT_TRUE(IsValidMarkType(m.nType));
      EXPECT_LE(m.End(), kFrames);
    }
    if (std::string(c.name) == "truncated z2") {
      EXPECT_EQ(h.doc->m_listQRS.size(), 10u);
      // Ten readable beats are enough to count as a saved analysis, so the record is not
      // calculated again.
      EXPECT_EQ(h.DispatchCalcRequests(), 0);
    }
    if (std::string(c.name) == "bad records z2") {
      EXPECT_EQ(h.doc->m_listQRS.size(), Beats().size() - 2);
      EXPECT_EQ(h.doc->m_listMarks.size(), 3u);
    }
    if (std::string(c.name) == "truncated ad") {
      EXPECT_EQ(h.doc->m_listAD.size(), 2u);
    }

    // Saving writes over the damaged file, so the original bytes must have been put aside by then.
    ASSERT_TRUE(h.doc->OnSaveDocument(record));
    if (std::string(c.ext) != "acc") {
      fs::path backup = side;
      // Appends to the full name, giving study.z2.damaged; replace_extension would lose the .z2
      // and let two damaged side files of a record share one name.
      backup += ".damaged";
      EXPECT_EQ(ReadBytes(backup), original);
    }
  }
}

TEST(DocSideFiles, RestoreReloadsTheSavedState) {
  TempDir dir;
  fs::path record = RecordWithSideFiles(dir, HeaderLayout::P);
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  // The list now begins at 6500, which is 100 + 20 * 320, so an index found in it points at a
  // different beat once the saved list is back.
  h.doc->m_listQRS.erase(h.doc->m_listQRS.begin(), h.doc->m_listQRS.begin() + 20);
  h.doc->AddMark(Mark(5, 300, 300));
  h.doc->m_nCurPos = 5000;
  // Fills the position cache from the shortened list before the restore.
  ASSERT_TRUE(h.doc->FindQrsAtPos());
  h.doc->OnCommand(ID_RESTORE_ANALYSIS);
  EXPECT_EQ(h.doc->m_listQRS, Beats());
  EXPECT_EQ(h.doc->m_listMarks, Marks());
  EXPECT_EQ(h.frame.refreshes.back(), 1);
  // The position cache was cleared with the list.
  EXPECT_EQ(h.doc->m_listQRS[*h.doc->FindQrsAtPos()].nPos, 5220);
}

TEST(DocNight, RecorderNightHoursGiveNightPositions) {
  TempDir dir;
  RecordFileSpec spec = Spec(HeaderLayout::P);
  spec.startTime = LocalTimeOf(2024, 3, 14, 21, 30);
  fs::path record = WriteRecord(dir / "night.kx7", spec, kFrames);
  DocHarness h;
  // Asks for the recorder's night hours on the next opening only: opening uses the flag and clears
  // it.
  h.doc->m_bNightFromRecorder = 1;
  ASSERT_TRUE(h.doc->OnOpenDocument(record));
  EXPECT_EQ(h.doc->m_bNightFromRecorder, 0);
  EXPECT_EQ(h.doc->m_patient.nSleepStart, LocalTimeOf(2024, 3, 14, 22, 30));
  EXPECT_EQ(h.doc->m_patient.nSleepEnd, LocalTimeOf(2024, 3, 15, 6, 30));
  // Both night positions lie beyond this two-minute record: clamped to it.
  EXPECT_EQ(h.doc->m_nNightBegPos, kFrames);
  EXPECT_EQ(h.doc->m_nNightEndPos, kFrames);

  // A stored night years away does not overflow.
  spec.patient.nSleepStart = spec.startTime - 400000000;
  spec.patient.nSleepEnd = spec.startTime + 60;
  WriteRecord(dir / "far.kx7", spec, kFrames);
  // The flag is clear by now, so the night stored in this header is used: its end, 60 seconds in,
  // is position 24000.
  ASSERT_TRUE(h.doc->OnOpenDocument(dir / "far.kx7"));
  EXPECT_EQ(h.doc->m_nNightBegPos, 0);
  EXPECT_EQ(h.doc->m_nNightEndPos, 60 * 400);
}

TEST(DocActivity, LongActivityFilesGiveAtMost4095Points) {
  struct Case { SampleIndex bytes; int points, step; };
  // Longer files are thinned to fit 4095 points: 8190 bytes at step 2 give 4095, and 12288 at step
  // 4 give 3072. With 4096 bytes the step stays 1 and the last point is dropped.
  const Case cases[] = {{4096, 4095, 1}, {8190, 4095, 2}, {12288, 3072, 4}, {300, 300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // One activity byte covers 339 frames.
    const SampleIndex frames = 339 * c.bytes;
    std::vector<std::uint8_t> acc(kActivityHeaderSize + c.bytes, 0);
    for (std::size_t i = kActivityHeaderSize; i < acc.size(); ++i) acc[i] = static_cast<std::uint8_t>(i % 200);
    ActivityTrend t = ComputeActivityTrend(acc, frames);
    EXPECT_EQ(t.nPoints, c.points);
    EXPECT_EQ(t.nStep, c.step);
    EXPECT_TRUE(t.bPresent);
    // Ten minutes are 240 000 frames, just under 708 bytes. The 300-byte file lasts about four
    // minutes and never completes a slot, so it has a mean for slot 0 but no maximum.
    EXPECT_EQ(t.nMaxMean > 0, c.bytes > 708);  // the unfinished last slot is no maximum
    EXPECT_GT(t.nTenMinMean[0], 0);
    EXPECT_GT(t.nMean, 0);
  }

  // A header with no activity bytes behind it: there is nothing to average, and the results must
  // be plain zeros although the record has a length.
  ActivityTrend empty = ComputeActivityTrend(std::vector<std::uint8_t>(kActivityHeaderSize), 339 * 5000);
  EXPECT_EQ(empty.nPoints, 0);
  EXPECT_EQ(empty.nMean, 0);
  EXPECT_FALSE(empty.bPresent);
}
