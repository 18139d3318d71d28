#pragma once
// Byte-wise edits of whole sections of a CR LF INI file: the patient list
// renumbers its sections by renaming them, which the profile functions
// cannot do. A section line is a line that the INI reader takes for one
// (after leading blanks a "[" and then a "]"); it matches when
// it equals "[name]" byte for byte (the name in Windows-1251, at most 255
// bytes), its CR dropped. The file is rewritten through a temporary file and
// rename, so an interrupted edit leaves the old file.

#include <filesystem>
#include <string>
#include <string_view>

// Removes the first section "[name]" with all its lines, up to the next
// section line or the end of the file. False when the file cannot be read
// or written or holds no such section.
bool DeleteIniSection(const std::filesystem::path& file, std::string_view name);

// Replaces the header of the first section "[oldName]" by "[newName]"; the
// rest of the file moves with the change of length. False as above.
bool RenameIniSection(const std::filesystem::path& file, std::string_view oldName,
                      std::string_view newName);

// The same edits on the file's bytes in memory.
bool DeleteIniSectionBytes(std::string& bytes, std::string_view name);
bool RenameIniSectionBytes(std::string& bytes, std::string_view oldName, std::string_view newName);
