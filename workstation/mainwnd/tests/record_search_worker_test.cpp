// Record search, copy, delete and archive on temporary folders, with a
// stub archiver.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>

#include "workstation/core/record_writer.h"
#include "workstation/core/user_prompt.h"
#include "workstation/mainwnd/record_search.h"

namespace fs = std::filesystem;

namespace {

// Each instance owns a separate folder: the process id keeps parallel test processes apart and the
// counter keeps folders of one process apart. Leftovers under the same name are removed first, and
// the destructor removes the whole tree, so a Folder must stay a local and not be copied.
struct Folder {
  fs::path path;
  Folder() {
    static int n = 0;
    path = fs::temp_directory_path() / ("search-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

// A record file that holds only its header (what the search reads).
void WriteHeader(const fs::path& file, const std::string& name, const std::string& anamnesis = "",
                 std::int64_t start = 1710000000) {
  RecordFileSpec spec;
  spec.patient.SetName(name);
  spec.patient.SetAnamnesis(anamnesis);
  spec.startTime = start;
  // The start time is held twice, in 64 bits in the spec and in 32 bits in the patient block. The
  // default 1710000000 is below 2147483647, so the cast keeps it whole.
  spec.patient.nStartTime = static_cast<std::int32_t>(start);
  const std::vector<std::uint8_t> header = BuildRecordHeader(spec);
  // An output stream does not create missing folders, so paths such as "a/b/two.kx7" need this
  // first.
  fs::create_directories(file.parent_path());
  // The stream is a temporary that closes at the end of the statement, so the header is on disk
  // before a search can read it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header.data()),
                                              static_cast<std::streamsize>(header.size()));
}

// The parent folder must exist already; a file of that name is cut to this one byte.
void Touch(const fs::path& file) { std::ofstream(file) << "x"; }

// The callbacks capture `this`, so the object must stay in place until the search ends. Nothing is
// locked: it suits SearchRecords, which is checked as soon as it returns.
struct Found {
  std::vector<StudyListEntry> entries;
  int done = 0;
  SearchCallbacks Callbacks() {
    SearchCallbacks cb;
    cb.result = [this](const StudyListEntry& e) { entries.push_back(e); };
    cb.done = [this](int, int, bool) { ++done; };
    return cb;
  }
};

class Answering : public IUserPrompt {
 public:
  explicit Answering(MsgResult answer) : m_answer(answer) {}
  // Gives the same answer to every question, whatever buttons are offered.
  MsgResult MessageBox(std::string_view text, std::string_view, MsgButtons, MsgIcon) override {
    asked.emplace_back(text);
    return m_answer;
  }
  std::vector<std::string> asked;

 private:
  MsgResult m_answer;
};

// A stub archiver: writes its arguments, creates the archive when told to,
// and exits with the given code.
fs::path StubArchiver(const fs::path& dir, int exitCode, bool create) {
  const fs::path script = dir / "stub-rar";
  // Prints one argument per line, so a path with spaces stays in one piece. "$2" is the second
  // argument, where the archive path is expected, and ">" makes args.txt hold the last run only.
  std::ofstream(script) << "#!/bin/sh\n"
                        << "printf '%s\\n' \"$@\" > \"" << (dir / "args.txt").string() << "\"\n"
                        << (create ? "echo archive > \"$2\"\n" : "") << "exit " << exitCode << "\n";
  // A newly written file has no execute permission, and without it the script could not be
  // started.
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

}  // namespace

TEST(RecordSearch, FindsByNameOrAnamnesisAnyCaseInTheTree) {
  Folder f;
  WriteHeader(f.path / "a" / "one.kx7", "Иванов Петр", "Не просмотрен");
  WriteHeader(f.path / "a" / "b" / "two.kx7", "ПЕТРОВ ИВАН", "ишемия");
  WriteHeader(f.path / "three.kx7", "Сидоров", "ишемия");
  WriteHeader(f.path / "upper.KX7", "Иванова");  // the walk takes lower case only
  Touch(f.path / "note.txt");

  Found byName;
  SearchCriteria c;
  c.pathList = f.path.string();
  // The blanks at both ends must be trimmed and the case ignored for this to match both "Иванов
  // Петр" and "ПЕТРОВ ИВАН".
  c.name = "  иван ";
  const SearchCounts counts = SearchRecords(c, {}, byName.Callbacks());
  EXPECT_EQ(byName.entries.size(), 2u);
  EXPECT_EQ(byName.done, 1);
  // One, two and three are opened; upper.KX7 and note.txt are passed over by their names.
  EXPECT_EQ(counts.filesOpened, 3);
  // The root itself counts: the root, "a" and "a/b".
  EXPECT_EQ(counts.foldersVisited, 3);

  Found both;
  c.byAnamnesis = true;
  c.anamnesis = "ИШЕМ";
  SearchRecords(c, {}, both.Callbacks());
  // The two criteria are joined by "and": the name fits one.kx7 and two.kx7, the anamnesis fits
  // two.kx7 and three.kx7, so only two.kx7 is left.
  ASSERT_EQ(both.entries.size(), 1u);
  EXPECT_EQ(both.entries[0].name, "ПЕТРОВ ИВАН");

  Found all;
  // The texts stay filled in, which shows that the switches decide and not an empty field.
  c.byName = c.byAnamnesis = false;
  SearchRecords(c, {}, all.Callbacks());
  EXPECT_EQ(all.entries.size(), 3u);
}

TEST(RecordSearch, UnknownPatientIsListedUnderTheFileName) {
  Folder f;
  const fs::path file = f.path / "a_very_long_record_file_name_here.kx7";
  // This patient name stands for "unknown" and makes the entry take its name from the file.
  WriteHeader(file, "Неизвестный");
  const std::optional<StudyListEntry> e = ReadStudyEntry(file);
  ASSERT_TRUE(e);
  // The file name without its extension has 33 characters, so the last ten, "_name_here", are cut
  // off.
  EXPECT_EQ(e->name, "a_very_long_record_file");  // 23 characters
}

TEST(RecordSearch, PiecesOfThePathListAndMissingOnes) {
  Folder f;
  WriteHeader(f.path / "x" / "r1.kx7", "Один");
  WriteHeader(f.path / "y" / "r2.kx7", "Два");
  Found found;
  std::vector<std::string> missing;
  SearchCallbacks cb = found.Callbacks();
  cb.missing = [&](const std::string& p) { missing.push_back(p); };
  SearchCriteria c;
  c.byName = false;
  // Four pieces: a folder followed by a blank, a piece of blanks only, a folder that does not
  // exist, and a single file. The blank piece is skipped without being reported as missing, and
  // the file is taken directly.
  c.pathList = (f.path / "x").string() + " ; ;" + (f.path / "nowhere").string() + ";" + (f.path / "y" / "r2.kx7").string();
  SearchRecords(c, {}, cb);
  EXPECT_EQ(found.entries.size(), 2u);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], (f.path / "nowhere").string());
}

TEST(RecordSearch, TheLimitEndsTheSearchOnce) {
  Folder f;
  // Five files more than the limit, so the search has to break off with files still unread.
  for (int i = 0; i < kSearchMatchLimit + 5; ++i) WriteHeader(f.path / ("r" + std::to_string(i) + ".kx7"), "Пациент");
  int dones = 0;
  bool limit = false;
  SearchCallbacks cb;
  int results = 0;
  cb.result = [&](const StudyListEntry&) { ++results; };
  cb.done = [&](int, int matches, bool l) {
    ++dones;
    limit = l;
    EXPECT_EQ(matches, kSearchMatchLimit);
  };
  SearchCriteria c;
  c.pathList = f.path.string();
  c.byName = false;
  SearchRecords(c, {}, cb);
  EXPECT_EQ(results, kSearchMatchLimit);
  EXPECT_EQ(dones, 1);
  EXPECT_TRUE(limit);
}

TEST(RecordSearch, ASecondSearchStopsAndJoinsTheFirst) {
  Folder f;
  // The remainder by 30 spreads the files over 30 folders of ten each.
  for (int i = 0; i < 300; ++i) WriteHeader(f.path / ("d" + std::to_string(i % 30)) / ("r" + std::to_string(i) + ".kx7"), "Пациент");
  std::mutex m;
  std::vector<std::uint64_t> doneOf;
  std::atomic<int> firstResults{0};
  // Declared after the mutex, the list and the counter that the callbacks use, so it is destroyed
  // before them.
  RecordSearch search;
  SearchCriteria c;
  c.pathList = f.path.string();
  c.byName = false;
  SearchCallbacks first;
  first.result = [&](const StudyListEntry&) {
    ++firstResults;
    // With 300 matches the first search needs at least 300 ms, so the second Start finds it still
    // running.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  first.done = [&](int, int, bool) {
    std::lock_guard lock(m);
    doneOf.push_back(1);
  };
  search.Start(c, first);
  SearchCallbacks second;
  second.done = [&](int, int matches, bool) {
    std::lock_guard lock(m);
    doneOf.push_back(2);
    EXPECT_EQ(matches, 300);
  };
  search.Start(c, second);
  // Taken right after the second Start returns; a first search still alive would push the counter
  // past this value.
  const int afterStart = firstResults.load();
  // Waits at most about five seconds. The lock is released before each sleep, since holding it
  // would block the done callback that the loop waits for.
  for (int i = 0; i < 500; ++i) {
    {
      std::lock_guard lock(m);
      if (!doneOf.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  search.Stop();
  EXPECT_EQ(firstResults.load(), afterStart);  // the first one was joined before the second began
  // The first search was stopped before its end; only the second ends.
  std::lock_guard lock(m);
  // A 1 in the list would mean that the stopped search had still reported its end.
  EXPECT_EQ(doneOf, (std::vector<std::uint64_t>{2}));
}

TEST(RecordSearch, SortKeysWithTiesByStart) {
  StudyListEntry a{"Иванов", "b", 200, "a"}, b{"Иванов", "a", 100, "b"}, c{"Абрамов", "c", 300, "c"};
  EXPECT_TRUE(StudyEntryLess(b, a, 1));  // same name: the earlier first
  // The name decides before the time: "Абрамов" comes first although its 300 is later than 200.
  EXPECT_TRUE(StudyEntryLess(c, a, 1));
  EXPECT_TRUE(StudyEntryLess(b, a, 0));
  EXPECT_TRUE(StudyEntryLess(b, a, 2));
  // An entry is never less than itself, as std::sort requires of its comparison.
  EXPECT_FALSE(StudyEntryLess(a, a, 1));
}

// ---- copy, delete, archive ---------------------------------------------------------------------

TEST(RecordSet, CopyAsksBeforeOverwritingAndChecksTheSpace) {
  Folder f;
  const fs::path rec = f.path / "src" / "rec.kx7";
  WriteHeader(rec, "Иванов");
  for (const char* ext : {".z2", ".rep", ".acc"}) Touch(CompanionPath(rec, ext));
  const fs::path dst = f.path / "dst";
  fs::create_directories(dst);
  // The free space is supplied by the test, here 2^40 bytes, so the result does not depend on the
  // real disk.
  const auto plenty = [](const fs::path&) { return std::uintmax_t(1) << 40; };

  Answering no(MsgResult::No);
  // The destination is still empty, so the prompt's No does not matter and the copy goes through.
  EXPECT_EQ(CopyRecordSet(rec, dst, no, plenty), CopyResult::Done);
  EXPECT_TRUE(fs::exists(dst / "rec.kx7"));
  EXPECT_TRUE(fs::exists(dst / "rec.acc"));
  // With this companion gone, a declined copy that still wrote companions would show.
  fs::remove(dst / "rec.z2");
  EXPECT_EQ(CopyRecordSet(rec, dst, no, plenty), CopyResult::Declined);
  EXPECT_FALSE(fs::exists(dst / "rec.z2"));  // nothing, not even the companions

  Answering yes(MsgResult::Yes);
  // The files are tiny and would fit, yet 299 MB free is refused: the check uses a fixed reserve,
  // not the size of the set.
  EXPECT_EQ(CopyRecordSet(rec, dst, yes, [](const fs::path&) { return std::uintmax_t(299) * 1024 * 1024; }),
            CopyResult::LowSpace);
  EXPECT_EQ(CopyRecordSet(rec, dst, yes, plenty), CopyResult::Done);
  EXPECT_TRUE(fs::exists(dst / "rec.z2"));
}

TEST(RecordSet, DeleteRemovesTheCompanionsButTheActivity) {
  Folder f;
  // A folder with a dot and a file without one: companions come from the file name.
  const fs::path dir = f.path / "day.one";
  const fs::path rec = dir / "rec.kx7";
  WriteHeader(rec, "Иванов");
  for (const char* ext : {".rep", ".z2", ".ad", ".adf", ".txt", ".acc"}) Touch(CompanionPath(rec, ext));
  Touch(f.path / "day.rep");  // beside the folder: never touched
  std::vector<fs::path> trashed;
  // Stands in for the trash and returns whether the file was really removed.
  ASSERT_TRUE(DeleteRecordSet(rec, [&](const fs::path& p) {
    trashed.push_back(p);
    return fs::remove(p);
  }));
  // Only the record and its .adf go through the trash function, the record first; the other
  // companions are deleted without it.
  EXPECT_EQ(trashed, (std::vector<fs::path>{rec, CompanionPath(rec, ".adf")}));
  for (const char* ext : {".rep", ".z2", ".ad", ".txt"}) EXPECT_FALSE(fs::exists(CompanionPath(rec, ext))) << ext;
  EXPECT_TRUE(fs::exists(CompanionPath(rec, ".acc")));
  EXPECT_TRUE(fs::exists(f.path / "day.rep"));
  EXPECT_FALSE(DeleteRecordSet(dir / "gone.kx7"));
}

TEST(RecordSet, ArchiveDeletesOnlyAfterAGoodArchive) {
  Folder f;
  const fs::path rec = f.path / "rec.kx7";
  const fs::path arch = f.path / "arch";
  fs::create_directories(arch);
  const auto make = [&] {
    WriteHeader(rec, "Иванов");
    Touch(CompanionPath(rec, ".z2"));
  };
  make();
  // The archive file appears here but the exit code is 1, so the record must stay.
  EXPECT_EQ(ArchiveRecordSet(rec, arch, StubArchiver(f.path, 1, true)), ArchiveResult::Failed);
  EXPECT_TRUE(fs::exists(rec));
  // The failed run left its archive behind; the next case needs the archive to be absent.
  fs::remove(arch / "rec.rar");
  // The opposite case: exit code 0 without an archive is a failure too.
  EXPECT_EQ(ArchiveRecordSet(rec, arch, StubArchiver(f.path, 0, false)), ArchiveResult::Failed);
  EXPECT_TRUE(fs::exists(rec));
  EXPECT_EQ(ArchiveRecordSet(rec, arch, "stub-rar"), ArchiveResult::NoArchiver);  // never a relative path
  EXPECT_EQ(ArchiveRecordSet(rec, arch, f.path / "no-such-archiver"), ArchiveResult::NoArchiver);
  // Uses the record from the single make() above, which each refusal before has left in place.
  EXPECT_EQ(ArchiveRecordSet(rec, arch, StubArchiver(f.path, 0, true)), ArchiveResult::Done);
  EXPECT_FALSE(fs::exists(rec));
  EXPECT_FALSE(fs::exists(CompanionPath(rec, ".z2")));
  EXPECT_TRUE(fs::exists(arch / "rec.rar"));
  std::ifstream args(f.path / "args.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(args, line);) lines.push_back(line);
  // The command "a", the archive, the record, then the one companion that exists; companions that
  // are absent are not passed.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", (arch / "rec.rar").string(), rec.string(),
                                             CompanionPath(rec, ".z2").string()}));
  // With an empty archive folder the archive goes beside the record.
  EXPECT_EQ(ArchivePath(rec, {}), f.path / "rec.rar");
}
