// Side files and records that cannot be read, special files in their place,
// a record too long for its positions and a record on read-only media: the
// user is told, and nothing the user owns is written over.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "record_fixtures.h"
#include "workstation/core/analysis_state.h"
#include "workstation/core/bp_list_file.h"

namespace fs = std::filesystem;
using namespace fixtures;

namespace {

// Two minutes at 400 frames per second, 48000 frames.
constexpr std::int64_t kFrames = 400 * 120;

// 150 beats, 320 frames (800 ms) apart, from 100 to 47780, so all of them lie inside the record.
std::vector<QrsBeatRecord> Beats() {
  std::vector<QrsBeatRecord> beats;
  for (std::int32_t pos = 100; pos < kFrames; pos += 320) beats.push_back(Beat(pos));
  return beats;
}

// A record with both side files in place. The members are initialised in the order they are
// declared, so dir must stay first; the byte vectors are kept so that a test can tell whether a
// file on disk has changed.
struct Study {
  TempDir dir;
  fs::path record = WriteRecord(dir / "study.kx7", RecordFileSpec{}, kFrames);
  fs::path z2 = dir / "study.z2";
  fs::path ad = dir / "study.ad";
  std::vector<std::uint8_t> z2Bytes = SerializeAnalysisState(Beats(), {Mark(3, 1000, 400)});
  std::vector<std::uint8_t> adBytes = SerializeBPList({Measurement(2000, 120, 80), Measurement(9000, 130, 85)});
  Study() {
    WriteBytes(z2, z2Bytes);
    WriteBytes(ad, adBytes);
  }
};

// One matching message is enough; with no messages the result is false.
bool Mentions(const RecordingPrompt& prompt, const std::string& text) {
  for (const RecordedMessage& m : prompt.messages)
    if (m.text.find(text) != std::string::npos) return true;
  return false;
}

// Files in place of a side file that cannot be read: a FIFO (a read would
// wait for ever), a link to a device that never ends, a folder, a link to
// a file whose read fails with an I/O error.
TEST(DocSideFileErrors, UnreadableSideFilesAreToldAndNeverWrittenOver) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*make)(const fs::path&);
    const char* reason;
  };
  // The link to the device gets the same reason as the FIFO and the folder, so it is the target
  // that is judged, not the link. /proc/self/mem looks like a regular file, and only reading it
  // shows the error.
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "не обычный файл"},
      {"dev zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "не обычный файл"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "не обычный файл"},
      {"read error", [](const fs::path& p) { fs::create_symlink("/proc/self/mem", p); }, ""},
  };
  for (const Case& c : cases) {
    for (const char* ext : {"z2", "ad"}) {
      SCOPED_TRACE(std::string(c.name) + " as " + ext);
      // Built anew for each pass, so that no file or link from the pass before is left over.
      Study s;
      const fs::path side = s.dir / (std::string("study.") + ext);
      // mkfifo and create_symlink fail on a name that exists, so the good file has to go first.
      fs::remove(side);
      c.make(side);
      // symlink_status does not follow a link. A save that put a regular file in its place would
      // therefore show as a changed type below.
      const auto type = fs::symlink_status(side).type();

      DocHarness h;
      ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
      ASSERT_EQ(h.prompt.messages.size(), 1u);
      EXPECT_TRUE(Mentions(h.prompt, side.string())) << h.prompt.messages[0].text;
      EXPECT_TRUE(Mentions(h.prompt, c.reason)) << h.prompt.messages[0].text;
      // An unread analysis is not replaced by a calculation that could not be saved.
      EXPECT_EQ(h.DispatchCalcRequests(), 0);

      h.doc->SetModifiedFlag();
      // One side file that is held back makes the whole save report failure, although the other
      // one is dealt with.
      EXPECT_FALSE(h.doc->OnSaveDocument(s.record));
      ASSERT_EQ(h.prompt.messages.size(), 2u);
      EXPECT_TRUE(Mentions(h.prompt, "не перезаписан")) << h.prompt.messages[1].text;
      EXPECT_NE(h.prompt.messages[1].text.find(side.string()), std::string::npos);
      EXPECT_EQ(fs::symlink_status(side).type(), type);
      // The other side file is still saved.
      EXPECT_EQ(ReadBytes(std::string(ext) == "z2" ? s.ad : s.z2),
                std::string(ext) == "z2" ? s.adBytes : s.z2Bytes);
    }
  }
}

TEST(DocSideFileErrors, FilesWithoutReadPermissionAreNotWrittenOver) {
  Study s;
  ::chmod(s.z2.c_str(), 0);
  ::chmod(s.ad.c_str(), 0);
  // Anyone may create files in the folder, so the refused save comes from the unread files and not
  // from the folder.
  fs::permissions(s.dir.path(), fs::perms::all);
  // Permission bits do not stop root, so the checks need a user they apply to.
  RunUnprivileged([&] {
    DocHarness h;
    ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
    // The closing quote in the search text ties the reason to this very path.
    EXPECT_TRUE(Mentions(h.prompt, s.z2.string() + "\": нет доступа"));
    EXPECT_TRUE(Mentions(h.prompt, s.ad.string() + "\": нет доступа"));
    h.doc->SetModifiedFlag();
    EXPECT_FALSE(h.doc->OnSaveDocument(s.record));
  });
  ::chmod(s.z2.c_str(), 0600);
  ::chmod(s.ad.c_str(), 0600);
  // The modes were restored above, so the files can be read back here without root rights too.
  EXPECT_EQ(ReadBytes(s.z2), s.z2Bytes);
  EXPECT_EQ(ReadBytes(s.ad), s.adBytes);
}

TEST(DocSideFileErrors, SaveIntoAFolderThatCannotBeWrittenNamesEachFileAndTheReason) {
  Study s;
  // Mode 0755: others may list and enter the folder and read the files, but not create or replace
  // any.
  fs::permissions(s.dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  RunUnprivileged([&] {
    DocHarness h;
    ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
    // The list now differs from the file, so a z2 written in spite of the folder would fail the
    // byte comparison at the end.
    h.doc->m_listQRS.pop_back();
    h.doc->SetModifiedFlag();
    EXPECT_FALSE(h.doc->OnSaveDocument(s.record));
    ASSERT_EQ(h.prompt.messages.size(), 1u);
    const std::string& text = h.prompt.messages[0].text;
    const std::string reason = "нет доступа";
    EXPECT_NE(text.find("\"" + s.z2.string() + "\": " + reason), std::string::npos) << text;
    EXPECT_NE(text.find("\"" + s.ad.string() + "\": " + reason), std::string::npos) << text;
    // A failed save must leave the flag set, or the change would count as saved.
    EXPECT_TRUE(h.doc->IsModified());
  });
  EXPECT_EQ(ReadBytes(s.z2), s.z2Bytes);
}

TEST(DocSideFileErrors, SideFileLargerThanTheRecordJustifiesIsRefused) {
  Study s;
  // A sparse "z2" of 2 GB beside a two-minute record.
  ASSERT_EQ(::truncate(s.z2.c_str(), off_t(2) << 30), 0);
  DocHarness h;
  // A refused side file does not stop the record from opening; it only leaves the beat list empty.
  ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
  EXPECT_TRUE(Mentions(h.prompt, "больше, чем может быть"));
  EXPECT_TRUE(h.doc->m_listQRS.empty());
}

TEST(DocSideFileErrors, GarbageThatParsesButHoldsNoUsableBeatIsCalculated) {
  Study s;
  std::vector<QrsBeatRecord> beats = Beats();
  // Shifted by 480000 frames, so the first beat lies at 480100 in a record of 48000.
  for (QrsBeatRecord& b : beats) b.nPos += 10 * kFrames;  // every beat beyond the record
  WriteBytes(s.z2, SerializeAnalysisState(beats, {}));
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
  EXPECT_TRUE(h.doc->m_listQRS.empty());
  // The file could be read, so unlike an unreadable one it does not hold back the calculation.
  EXPECT_EQ(h.DispatchCalcRequests(), 1);
}

TEST(DocSideFileErrors, WarningOnScreenDoesNotLoseACalculationThatFinishesMeanwhile) {
  Study s;
  std::vector<std::uint8_t> damaged = s.z2Bytes;
  damaged.resize(damaged.size() - 50);
  WriteBytes(s.z2, damaged);
  fs::path backup = s.z2;
  // operator+= appends without a separator, which gives study.z2.damaged.
  backup += ".damaged";

  DocHarness h;
  bool copiedBeforeTheBox = false;
  // Runs while the message is up, which is inside OnOpenDocument, so it must be set before the
  // open.
  h.prompt.whileShown = [&] {
    copiedBeforeTheBox = fs::exists(backup);
    h.doc->SetModifiedFlag();  // the posted calculation applies its results
  };
  ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_TRUE(copiedBeforeTheBox);
  EXPECT_EQ(ReadBytes(backup), damaged);
  // The open may not clear the flag after the box closes, or the results applied meanwhile would
  // be lost without a question.
  EXPECT_TRUE(h.doc->IsModified());
}

TEST(DocRecordErrors, RecordLongerThanItsPositionsIsRefused) {
  TempDir dir;
  const fs::path record = WriteRecord(dir / "huge.kx7", RecordFileSpec{}, kFrames);
  // Sparse: 2^31 frames and one more.
  ASSERT_EQ(::truncate(record.c_str(), off_t(kRecordHeaderSize) + 6 * ((off_t(1) << 31) + 1)), 0);
  DocHarness h;
  EXPECT_FALSE(h.doc->OnOpenDocument(record));
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  // The largest 32-bit signed position, 2^31 - 1; the file holds two frames more than that.
  EXPECT_NE(h.prompt.messages[0].text.find("2147483647"), std::string::npos);
  EXPECT_FALSE(h.doc->HasRecord());
}

TEST(DocRecordErrors, RecordCutToNothingUnderTheMappingStillSavesTheSideFiles) {
  Study s;
  DocHarness h;
  ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
  // Shortens the file while the document still has it mapped; reading pages beyond the end of a
  // file normally raises SIGBUS.
  ASSERT_EQ(::truncate(s.record.c_str(), 0), 0);
  EXPECT_EQ(h.doc->Samples()[3 * 1000], 0);  // reads zeros, no SIGBUS
  EXPECT_TRUE(h.doc->RecordChangedOnDisk());
  h.doc->m_listQRS.pop_back();
  EXPECT_FALSE(h.doc->OnSaveDocument(s.record));
  ASSERT_EQ(h.prompt.messages.size(), 1u);
  EXPECT_NE(h.prompt.messages[0].text.find("изменился на диске"), std::string::npos);
  // The save reports failure because of the record, yet the z2 has the shortened list: 149 beats
  // instead of 150.
  EXPECT_EQ(ParseAnalysisState(ReadBytes(s.z2)).state.beats.size(), Beats().size() - 1);
  // Still empty, so the save did not write a header back into the cut file.
  EXPECT_EQ(fs::file_size(s.record), 0u);
}

TEST(DocRecordErrors, ReadOnlyRecordOpensForReviewAndRefusesOnlyWhatWritesIt) {
  Study s;
  const std::vector<std::uint8_t> original = ReadBytes(s.record);
  ::chmod(s.record.c_str(), 0444);
  // The folder allows writing, so the side files can be saved and only the record itself is
  // read-only.
  fs::permissions(s.dir.path(), fs::perms::all);
  RunUnprivileged([&] {
    DocHarness h;
    ASSERT_TRUE(h.doc->OnOpenDocument(s.record));
    ASSERT_TRUE(h.doc->HasRecord());
    EXPECT_TRUE(h.prompt.messages.empty());
    EXPECT_EQ(h.doc->m_listQRS.size(), Beats().size());
    EXPECT_EQ(h.doc->Samples()[0], ReadBytes(s.record)[kRecordHeaderSize]);

    h.prompt.answer = MsgResult::Yes;
    // Half of the record is 24000 frames, the full minute that a cut must leave, so the refusal is
    // not about length.
    h.doc->m_nCurPos = kFrames / 2;
    EXPECT_EQ(h.doc->OnDeleteFileEnd(), TruncateResult::Failed);
    EXPECT_TRUE(Mentions(h.prompt, "только для чтения"));

    // The side files are saved; the changed patient name in the header is not.
    h.prompt.messages.clear();
    h.doc->m_listQRS.pop_back();
    // Without a changed name the header would have nothing to save, and the message below would
    // have no cause.
    h.doc->m_patient.SetName("Другое Имя");
    EXPECT_FALSE(h.doc->OnSaveDocument(s.record));
    EXPECT_TRUE(Mentions(h.prompt, "данные пациента в её заголовке не сохранены"));
  });
  EXPECT_EQ(ReadBytes(s.record), original);
  EXPECT_EQ(ParseAnalysisState(ReadBytes(s.z2)).state.beats.size(), Beats().size() - 1);
}

}  // namespace
