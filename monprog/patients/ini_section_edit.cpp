#include "monprog/patients/ini_section_edit.h"

#include <optional>

#include "platform/fileio.h"
#include "platform/text.h"

namespace {

constexpr std::size_t kMaxSectionNameBytes = 255;

struct SectionLine {
  std::string header;  // "[name]" as in the file, CR dropped
  std::size_t start = 0;
  std::size_t textEnd = 0;  // end of the header text (before CR LF)
};

// Whether the INI reader (platform::IniFile) takes the line for a section
// header: after leading blanks a "[", and a "]" somewhere after it. A
// section must end where the reader ends it, else a delete would leave
// lines that the reader then gives to the section before.
bool IsSectionLine(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\v\f");
  if (first == std::string_view::npos || line[first] != '[') return false;
  return line.find(']', first) != std::string_view::npos;
}

// The next section line at or after `pos`, read to its line feed; other
// lines are skipped.
std::optional<SectionLine> NextSectionLine(const std::string& bytes, std::size_t pos) {
  while (pos < bytes.size()) {
    std::size_t lf = bytes.find('\n', pos);
    const std::size_t end = lf == std::string::npos ? bytes.size() : lf;
    std::size_t textEnd = end;
    if (textEnd > pos && bytes[textEnd - 1] == '\r') --textEnd;
    if (IsSectionLine(std::string_view(bytes).substr(pos, textEnd - pos))) {
      return SectionLine{bytes.substr(pos, textEnd - pos), pos, textEnd};
    }
    if (lf == std::string::npos) break;
    pos = lf + 1;
  }
  return std::nullopt;
}

std::string HeaderFor(std::string_view utf8Name) {
  std::string name = platform::Utf8ToCp1251(utf8Name);
  if (name.size() > kMaxSectionNameBytes) name.resize(kMaxSectionNameBytes);
  return "[" + name + "]";
}

std::optional<SectionLine> FindSection(const std::string& bytes, const std::string& header) {
  std::size_t pos = 0;
  while (auto line = NextSectionLine(bytes, pos)) {
    if (line->header == header) return line;
    pos = line->textEnd + 1;
  }
  return std::nullopt;
}

template <typename Edit>
bool EditFile(const std::filesystem::path& file, Edit edit) {
  auto data = platform::ReadFileBytes(file);
  if (!data) return false;
  std::string bytes(data->begin(), data->end());
  if (!edit(bytes)) return false;
  return platform::WriteFileAtomic(file, std::string_view(bytes));
}

}  // namespace

bool DeleteIniSectionBytes(std::string& bytes, std::string_view name) {
  const auto section = FindSection(bytes, HeaderFor(name));
  if (!section) return false;
  const auto next = NextSectionLine(bytes, section->textEnd + 1);
  if (next)
    bytes.erase(section->start, next->start - section->start);
  else
    bytes.resize(section->start);
  return true;
}

bool RenameIniSectionBytes(std::string& bytes, std::string_view oldName, std::string_view newName) {
  const auto section = FindSection(bytes, HeaderFor(oldName));
  if (!section) return false;
  bytes.replace(section->start, section->textEnd - section->start, HeaderFor(newName));
  return true;
}

bool DeleteIniSection(const std::filesystem::path& file, std::string_view name) {
  return EditFile(file, [&](std::string& bytes) { return DeleteIniSectionBytes(bytes, name); });
}

bool RenameIniSection(const std::filesystem::path& file, std::string_view oldName,
                      std::string_view newName) {
  return EditFile(file, [&](std::string& bytes) {
    return RenameIniSectionBytes(bytes, oldName, newName);
  });
}
