#pragma once
// The patient list of the monitor programming dialog: the patients of the
// list file and those of the record files found on disk, merged into one
// sorted list (name, then birth date), one patient per identity.

#include <filesystem>
#include <string>
#include <vector>

#include "monprog/patients/our_fio.h"

namespace monprog {

// Merges one patient: the same patient absorbs the new one's record files
// not yet listed; otherwise it goes before the first that does not sort
// before it.
void MergePatient(std::vector<OurFIO>& list, const OurFIO& patient);

// Reads the list file's patients (sections PatientCount down to 1) into
// the list.
void MergeListFile(std::vector<OurFIO>& list, const std::filesystem::path& file);

// Scans a folder and its subfolders for record files (*.kx7, not hidden)
// whose header holds a patient, merging each with its path. Symbolic links
// are not followed (a link loop would never end, a link out of the tree
// would list another tree's records).
void ScanRecordFolder(std::vector<OurFIO>& list, const std::filesystem::path& folder, const OurFIO& defaults);

// The patient of one record file, or false when it is none.
bool ReadRecordPatient(const std::filesystem::path& file, const OurFIO& defaults, OurFIO& out);

// The folders of the profile values "FolderWrite" and "PrevSearchPath"
// (several separated by ";"), a trailing separator removed, existing only.
std::vector<std::filesystem::path> ScanFolders(const std::string& folderWrite, const std::string& prevSearch);

// The line of list 1002: name, ", %d.%m.%Y", " [ ", "K " (list file),
// "M(%u) " (record files), "]".
std::string PatientLine(const OurFIO& patient);

// The files deleted with a patient's record: the record, then the same path
// with its last three characters replaced by "ad", "rep", "z2", "acc", and
// the blood-pressure curve file "adf".
std::vector<std::filesystem::path> RecordCompanionFiles(const std::string& record);

}  // namespace monprog
