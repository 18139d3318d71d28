#pragma once
// The record search of the patient tab without a window: finding record
// files (*.kx7, extension in lower case) below folders by patient name and
// anamnesis on a worker, and the record set operations (copy, delete,
// archive) on the files of one record.
//
// A search runs on its own thread with its own state and a number; a new
// search (or a stop) stops the running one and joins it first, so results
// and the end of an old search never reach a new one. Callbacks run on the
// worker thread; the caller moves them to its own thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class IUserPrompt;

// One found record: the item of the search list.
struct StudyListEntry {
  std::string name;       // UTF-8, at most the 32 bytes of the record's field
  std::string anamnesis;  // UTF-8
  std::int64_t start = 0;  // record start, time_t
  std::filesystem::path path;
};

inline constexpr int kSearchMatchLimit = 2000;

struct SearchCriteria {
  std::string pathList;  // folders or record files separated by ";"
  bool byName = true, byAnamnesis = false;
  std::string name, anamnesis;  // as typed
};

struct SearchCallbacks {
  std::function<void(const StudyListEntry&)> result;
  std::function<void(int matches, int foldersVisited)> progress;
  std::function<void(const std::string& piece)> missing;  // "Путь '%s' не существует"
  // The end: files opened, matches; `limit` when the 2000th match ended it.
  std::function<void(int filesOpened, int matches, bool limit)> done;
};

struct SearchCounts {
  int matches = 0, filesOpened = 0, foldersVisited = 0;
  bool limit = false;
};

// The search itself, on the calling thread. `done` is called once unless
// the search was stopped.
SearchCounts SearchRecords(const SearchCriteria& criteria, std::stop_token stop, const SearchCallbacks& callbacks);

// Decodes a record file's header into an entry; nullopt when it cannot be
// read. A patient named "Неизвестный" is listed under the file name.
std::optional<StudyListEntry> ReadStudyEntry(const std::filesystem::path& path);

class RecordSearch {
 public:
  RecordSearch() = default;
  ~RecordSearch() { Stop(); }
  RecordSearch(const RecordSearch&) = delete;
  RecordSearch& operator=(const RecordSearch&) = delete;

  // Stops and joins a running search, then starts this one; its number.
  std::uint64_t Start(SearchCriteria criteria, SearchCallbacks callbacks);
  // Stops and joins.
  void Stop();
  std::uint64_t Current() const { return m_id; }

 private:
  std::jthread m_worker;
  std::uint64_t m_id = 0;
};

// The companion files of a record, named from the file name's own
// extension: ".rep", ".z2", ".ad", ".adf", ".txt", ".acc".
std::filesystem::path CompanionPath(const std::filesystem::path& record, std::string_view ext);

enum class CopyResult { Done, LowSpace, Declined, Failed };
// Copies the record and its companions into `folder`. Asks before writing
// over a record of the same name ("Файл существует.   Копировать?").
// `freeBytes` (for tests) gives the free space of the folder's disk.
CopyResult CopyRecordSet(const std::filesystem::path& record, const std::filesystem::path& folder,
                         IUserPrompt& prompt,
                         const std::function<std::uintmax_t(const std::filesystem::path&)>& freeBytes = {});

// Removes the record (to the desktop's trash when `trash` can, else for
// good) and its companions ".adf" (trash), ".rep", ".z2", ".ad", ".txt";
// the activity file ".acc" stays. The companions are removed only once the
// record is gone. false when the record could not be removed.
bool DeleteRecordSet(const std::filesystem::path& record,
                     const std::function<bool(const std::filesystem::path&)>& trash = {});

// The archive of a record: `folder` + name + ".rar", or beside the record.
std::filesystem::path ArchivePath(const std::filesystem::path& record, const std::filesystem::path& folder);
// The archiver's arguments: "a", the archive, then the record's files (the
// record and every file of its name with another extension).
std::vector<std::string> ArchiverArguments(const std::filesystem::path& record, const std::filesystem::path& archive);
enum class ArchiveResult { Done, NoArchiver, Failed };
// Runs `archiver` (an absolute path, with an argument vector, never a
// shell) and waits for it; the record set is deleted only when it exited 0
// and the archive exists.
ArchiveResult ArchiveRecordSet(const std::filesystem::path& record, const std::filesystem::path& archiveFolder,
                               const std::filesystem::path& archiver,
                               const std::function<bool(const std::filesystem::path&)>& trash = {});

// The order of the record list: 0 record start, 1 name, 2 anamnesis (ties
// by start).
bool StudyEntryLess(const StudyListEntry& a, const StudyListEntry& b, int sortKey);
