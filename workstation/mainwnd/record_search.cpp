/*
 * Searches folders for patient records, and copies, deletes and archives a record together with
 * the files that share its name. A search runs on RecordSearch's worker thread: SearchRecords
 * splits the path list, Walk visits files and folders, and ReadStudyEntry turns a record's header
 * into a list entry. Results go out through callbacks on that same thread, and Start and Stop wait
 * for the old worker to finish. Archiving relies on DeleteRecordSet to remove the originals once
 * the archive exists.
 */
#include "workstation/mainwnd/record_search.h"

#include <algorithm>
#include <fstream>

#include "platform/process.h"
#include "platform/text.h"
#include "workstation/core/patient_record.h"
#include "workstation/core/record_header.h"
#include "workstation/core/user_prompt.h"

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string s) {
  // Text of blanks alone gives an empty string. For "  ab " the first kept index is 2 and the last
  // 3, so substr(2, 2) returns "ab".
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The size is tested first because size() - 4 would wrap around for a shorter name. The comparison
// is case-sensitive.
bool EndsWithKx7(const std::string& name) { return name.size() >= 4 && name.compare(name.size() - 4, 4, ".kx7") == 0; }

// The state of one search, shared by the recursive calls. `cb` is a reference, so the callbacks
// must outlive the walk; `name` and `anamnesis` are already trimmed and in upper case.
struct Walk {
  const SearchCallbacks& cb;
  std::stop_token stop;
  std::string name, anamnesis;
  bool byName, byAnamnesis;
  SearchCounts counts;

  // Tested at each entry and between subfolders, so reaching the limit or a stop request unwinds
  // the whole recursion.
  bool Full() const { return counts.matches >= kSearchMatchLimit || stop.stop_requested(); }

  void Check(const fs::path& path) {
    if (Full()) return;
    // Counted before reading, so a file that cannot be opened is included.
    ++counts.filesOpened;
    std::optional<StudyListEntry> entry = ReadStudyEntry(path);
    if (!entry) return;
    // A substring test without regard to case. An empty search text is found in every name, and
    // with both criteria on, both must match.
    if (byName && platform::Utf8ToUpper(entry->name).find(name) == std::string::npos) return;
    if (byAnamnesis && platform::Utf8ToUpper(entry->anamnesis).find(anamnesis) == std::string::npos) return;
    ++counts.matches;
    if (cb.result) cb.result(*entry);
  }

  // Checks the folder's own records first, then descends. The folder is counted and reported
  // before it is opened, so an unreadable one counts as visited too.
  void Folder(const fs::path& folder) {
    if (Full()) return;
    ++counts.foldersVisited;
    if (cb.progress) cb.progress(counts.matches, counts.foldersVisited);
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) return;
    std::vector<fs::path> subfolders;
    for (; it != end && !stop.stop_requested(); it.increment(ec)) {
      if (ec) break;
      const fs::directory_entry& e = *it;
      std::error_code sec;
      // Links are not followed: a loop of links cannot trap the walk.
      if (e.is_symlink(sec)) continue;
      if (e.is_directory(sec)) {
        subfolders.push_back(e.path());
      } else if (e.is_regular_file(sec) && EndsWithKx7(e.path().filename().string())) {
        Check(e.path());
        if (counts.matches >= kSearchMatchLimit) {
          counts.limit = true;
          return;
        }
      }
    }
    // Directory order is unspecified; sorting gives subfolders a repeatable order. Collecting them
    // first also means the iterator is finished before the descent.
    std::sort(subfolders.begin(), subfolders.end());
    for (const fs::path& sub : subfolders) {
      if (Full()) return;
      Folder(sub);
    }
  }
};

}  // namespace

// Returns nothing just when the file cannot be opened. The content is not validated here, so a
// short or foreign file still yields an entry.
std::optional<StudyListEntry> ReadStudyEntry(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> header(kRecordHeaderDecodeSize, 0);
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  // A file shorter than the header leaves zeros, never stale bytes.
  PatientRecord patient = DocumentDefaultPatient();
  ReadRecordHeader(header, patient);
  StudyListEntry e;
  e.name = patient.Name();
  // A record without a patient name is listed under its file name less the four characters of the
  // extension: "ivanov.kx7" becomes "ivanov".
  if (e.name == kUnknownPatientName) {
    std::string file = path.filename().string();
    if (file.size() > 4) file.resize(file.size() - 4);
    e.name = platform::Utf8TruncateCp1251(file, 23);
  }
  e.anamnesis = patient.Anamnesis();
  e.start = patient.nStartTime;
  e.path = path;
  return e;
}

// Runs in the calling thread and returns the counts even when stopped. `done` is not called after
// a stop, so its arrival means the search ended by itself or at the limit.
SearchCounts SearchRecords(const SearchCriteria& criteria, std::stop_token stop, const SearchCallbacks& callbacks) {
  Walk walk{callbacks, stop, {}, {}, criteria.byName, criteria.byAnamnesis, {}};
  if (walk.byName) walk.name = platform::Utf8ToUpper(Trim(criteria.name));
  if (walk.byAnamnesis) walk.anamnesis = platform::Utf8ToUpper(Trim(criteria.anamnesis));
  std::string list = criteria.pathList;
  std::size_t from = 0;
  while (from <= list.size() && !stop.stop_requested() && walk.counts.matches < kSearchMatchLimit) {
    const std::size_t semi = list.find(';', from);
    const std::string piece = Trim(list.substr(from, semi == std::string::npos ? std::string::npos : semi - from));
    // Setting `from` past the size ends the loop after the last piece. For "a;;b" the starts are
    // 0, 2 and 3, then 5 ends it; the empty middle piece is skipped.
    from = semi == std::string::npos ? list.size() + 1 : semi + 1;
    if (piece.empty()) continue;
    std::error_code ec;
    // A missing path is reported and the search goes on with the next one.
    if (!fs::exists(piece, ec)) {
      if (callbacks.missing) callbacks.missing(piece);
      continue;
    }
    if (EndsWithKx7(piece))
      walk.Check(piece);
    else
      walk.Folder(piece);
  }
  // Covers a limit reached by a record named directly in the list, where Folder did not set the
  // flag.
  if (walk.counts.matches >= kSearchMatchLimit) walk.counts.limit = true;
  if (!stop.stop_requested() && callbacks.done)
    callbacks.done(walk.counts.filesOpened, walk.counts.matches, walk.counts.limit);
  return walk.counts;
}

// The previous search is joined before the new one starts, so callbacks of two searches of this
// object never overlap. Each start returns a new number. The worker owns copies of the criteria
// and callbacks, and the callbacks run on its thread.
std::uint64_t RecordSearch::Start(SearchCriteria criteria, SearchCallbacks callbacks) {
  Stop();
  ++m_id;
  m_worker = std::jthread([criteria = std::move(criteria), callbacks = std::move(callbacks)](std::stop_token stop) {
    SearchRecords(criteria, stop, callbacks);
  });
  return m_id;
}

// Blocks until the worker returns, so a callback must not wait for the thread that calls Stop, nor
// call Stop itself. Without a worker it does nothing.
void RecordSearch::Stop() {
  if (m_worker.joinable()) {
    m_worker.request_stop();
    m_worker.join();
  }
}

// ---- record set ----------------------------------------------------------------------

fs::path CompanionPath(const fs::path& record, std::string_view ext) {
  fs::path p = record;
  p.replace_extension(std::string(ext));
  return p;
}

CopyResult CopyRecordSet(const fs::path& record, const fs::path& folder, IUserPrompt& prompt,
                         const std::function<std::uintmax_t(const fs::path&)>& freeBytes) {
  std::error_code ec;
  const std::uintmax_t free = freeBytes ? freeBytes(folder) : fs::space(folder, ec).available;
  // The threshold is 314572800 bytes, whatever the record's size. If the space query itself fails,
  // the test is passed over and the copy decides.
  if (!ec && free < std::uintmax_t(300) * 1024 * 1024) {
    prompt.MessageBox("На диске для копирования мало свободного места.\n Копирование не возможно.", kCaptionProblem,
                      MsgButtons::Ok, MsgIcon::Error);
    return CopyResult::LowSpace;
  }
  const fs::path target = folder / record.filename();
  if (fs::exists(target, ec) &&
      prompt.MessageBox("Файл существует.   Копировать?", "kx7", MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
    return CopyResult::Declined;
  // Copying a record onto itself counts as done; copy_file would report an error for it.
  if (fs::equivalent(record, target, ec)) return CopyResult::Done;
  fs::copy_file(record, target, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    prompt.MessageBox("Ошибка копирования файла", kCaptionProblem, MsgButtons::Ok, MsgIcon::Error);
    return CopyResult::Failed;
  }
  // The record has been copied by now, so a companion that fails is listed in a warning and the
  // result is still Done.
  std::vector<std::string> failed;
  for (const char* ext : {".rep", ".z2", ".ad", ".adf", ".txt", ".acc"}) {
    const fs::path from = CompanionPath(record, ext);
    if (!fs::exists(from, ec)) continue;
    std::error_code cec;
    fs::copy_file(from, CompanionPath(target, ext), fs::copy_options::overwrite_existing, cec);
    if (cec) failed.push_back(from.filename().string());
  }
  if (!failed.empty()) {
    std::string text = "Ошибка копирования файла";
    for (const std::string& f : failed) text += "\n" + f;
    prompt.MessageBox(text, kCaptionProblem, MsgButtons::Ok, MsgIcon::Warning);
  }
  return CopyResult::Done;
}

bool DeleteRecordSet(const fs::path& record, const std::function<bool(const fs::path&)>& trash) {
  std::error_code ec;
  const auto removeOne = [&](const fs::path& p, bool toTrash) {
    // If there is no trash function or it returns false, the file is removed permanently instead.
    if (toTrash && trash && trash(p)) return true;
    return fs::remove(p, ec) && !ec;
  };
  // The record goes first, and its absence is verified; if it remains, the companions are left
  // alone.
  if (!removeOne(record, true) || fs::exists(record, ec)) return false;
  const fs::path adf = CompanionPath(record, ".adf");
  if (fs::exists(adf, ec)) removeOne(adf, true);
  // These are removed directly, without the trash, and a failure does not change the result.
  for (const char* ext : {".rep", ".z2", ".ad", ".txt"}) {
    const fs::path p = CompanionPath(record, ext);
    if (fs::exists(p, ec)) fs::remove(p, ec);
  }
  return true;
}

fs::path ArchivePath(const fs::path& record, const fs::path& folder) {
  if (folder.empty()) return CompanionPath(record, ".rar");
  return folder / (record.stem().string() + ".rar");
}

std::vector<std::string> ArchiverArguments(const fs::path& record, const fs::path& archive) {
  std::vector<std::string> args = {"a", archive.string()};
  std::vector<std::string> files;
  std::error_code ec;
  const std::string stem = record.stem().string();
  for (fs::directory_iterator it(record.parent_path().empty() ? "." : record.parent_path(), ec), end;
       !ec && it != end; it.increment(ec)) {
    // Takes the regular files whose stem equals the record's: for a.kx7 that includes a.rep but
    // not ab.kx7. An archive left in the same folder by an earlier run is kept out of its own
    // contents.
    if (it->path().stem().string() == stem && it->path().has_extension() && it->is_regular_file(ec) &&
        it->path() != archive)
      files.push_back(it->path().string());
  }
  // Gives the archiver the same file order on each run.
  std::sort(files.begin(), files.end());
  args.insert(args.end(), files.begin(), files.end());
  return args;
}

ArchiveResult ArchiveRecordSet(const fs::path& record, const fs::path& archiveFolder, const fs::path& archiver,
                               const std::function<bool(const fs::path&)>& trash) {
  // A relative archiver path is refused, so the program is not looked up by name.
  if (archiver.empty() || !archiver.is_absolute()) return ArchiveResult::NoArchiver;
  const fs::path archive = ArchivePath(record, archiveFolder);
  const std::optional<int> code = platform::RunProcess(archiver, ArchiverArguments(record, archive));
  if (!code) return ArchiveResult::NoArchiver;
  std::error_code ec;
  // The originals are deleted only after exit code 0 and with the archive present as a file.
  // Failed can therefore also mean that the archive was made but the record could not be deleted.
  if (*code != 0 || !fs::is_regular_file(archive, ec)) return ArchiveResult::Failed;
  return DeleteRecordSet(record, trash) ? ArchiveResult::Done : ArchiveResult::Failed;
}

// Key 1 sorts by name, 2 by anamnesis, and other values by start time, which also breaks ties
// between equal texts.
bool StudyEntryLess(const StudyListEntry& a, const StudyListEntry& b, int sortKey) {
  if (sortKey == 1 || sortKey == 2) {
    const std::string& ta = sortKey == 1 ? a.name : a.anamnesis;
    const std::string& tb = sortKey == 1 ? b.name : b.anamnesis;
    // Compared as the record's bytes (unsigned Windows-1251).
    const int c = platform::Utf8ToCp1251(ta).compare(platform::Utf8ToCp1251(tb));
    if (c != 0) {
      const std::string ca = platform::Utf8ToCp1251(ta), cb = platform::Utf8ToCp1251(tb);
      return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end(), [](char x, char y) {
        // With a signed char, 0xC0 would be negative and sort before 'A' (0x41); as unsigned it is
        // 192 and comes after 65.
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
      });
    }
  }
  return a.start < b.start;
}
