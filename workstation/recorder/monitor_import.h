#pragma once
// The monitor-file import: a monitor's saved memory (*.ecg) is turned into
// a record (*.kx7) in the folder for new records by the converter recconv,
// started with an argument vector (never through a shell), whose exit
// code is checked before the record is offered for opening.

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The *.ecg files of `folder` (case-insensitive extension), sorted.
std::vector<std::string> ListMonitorFiles(const std::filesystem::path& folder);

// "%Y_%m_%d_<name>" for the file `selected` on `day`: the name without its
// extension, trimmed and cut at the first blank, '-' or '.'; empty when
// nothing is selected.
std::string ProposedRecordName(std::string_view selected, const std::tm& day);

struct ImportResult {
  bool ok = false;                 // recconv ended with 0 and the record exists
  std::filesystem::path record;
  std::string error;               // the text to show when !ok
};

// Checks the record name (not empty, no path separators, no ".."; no
// existing record), runs `recconv` on `monitorFile` and waits for it.
ImportResult ImportMonitorFile(const std::filesystem::path& recconv, const std::filesystem::path& monitorFile,
                               const std::filesystem::path& folder, const std::string& recordName);
