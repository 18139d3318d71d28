#pragma once
// Reads a workbook back for the tests: the entries of its zip container
// (stored or deflated) and the text of every cell of its first sheet.

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace viewtest {

// Entry name -> uncompressed bytes; nullopt when the file is no zip.
std::optional<std::map<std::string, std::string>> ReadZip(const std::filesystem::path& path);
// "A1"-style cell name -> cell text of sheet 1 (shared or inline strings).
std::map<std::string, std::string> ReadSheetCells(const std::map<std::string, std::string>& zip);

}  // namespace viewtest
