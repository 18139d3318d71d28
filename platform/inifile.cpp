/*
 * Keeps an ini text as a list of sections with their raw lines, so an edit changes only the lines
 * it touches, and comments and unknown lines are written back as read. Names and values are stored
 * in the file's own encoding, and the public calls convert from and to UTF-8 at the border.
 * Sections are found through an index of folded names, built on first use and dropped when
 * sections are removed, renamed or converted. The profile functions at the end load the file anew
 * on each call, and those that write save it whole.
 */
#include "platform/inifile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "platform/fileio.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the argument, so callers copy it before the text goes away.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A line break inside a name or value would start a new line of the file, so
// that one value could add keys or sections of its own.
std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Decodes the struct form of any length: data bytes then their checksum.
std::optional<std::vector<std::uint8_t>> DecodeStruct(std::string_view text) {
  // Two digits are the least possible, a checksum with no data: "00" decodes to an empty vector,
  // which is not the same as nullopt.
  if (text.size() < 2 || text.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  const std::uint8_t checksum = bytes.back();
  bytes.pop_back();
  // The checksum is the byte sum modulo 256. For "01FF00" the data 01 and FF add up to 256, which
  // wraps to 00 and matches the last byte.
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  if (sum != checksum) return std::nullopt;
  return bytes;
}

// Writes two upper-case digits per byte and then the checksum: the bytes 12 F0 add up to 102 hex,
// so the text is "12F002". With size 0 the data is not touched and the text is "00".
std::string EncodeStruct(const void* data, std::size_t size) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::string text;
  text.reserve(size * 2 + 2);
  std::uint8_t sum = 0;
  auto put = [&](std::uint8_t b) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  };
  for (std::size_t i = 0; i < size; ++i) {
    put(bytes[i]);
    sum = static_cast<std::uint8_t>(sum + bytes[i]);
  }
  put(sum);
  return text;
}

// Leading decimal number with an optional sign; saturates at the int range.
int LeadingInt(std::string_view s) {
  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::int64_t value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // Capping after each digit keeps value * 10 within 64 bits however long the number is. The cap
    // is INT_MAX + 1 so that INT_MIN can still be reached once the sign is applied; a positive
    // value is cut to INT_MAX below.
    if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

// Loads a file that is about to be edited. A missing file is an empty one;
// a file that exists but cannot be read must not be replaced by the edit.
bool LoadForEdit(const std::filesystem::path& path, IniFile& ini) {
  std::error_code ec;
  ini = IniFile::Load(path, &ec);
  // On any other error the callers return without saving, which leaves the file on disk as it is.
  return !ec || ec == std::errc::no_such_file_or_directory;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    ini.m_utf8 = true;
    text.remove_prefix(kUtf8Bom.size());
  }
  // Lines ahead of the first header go into this unnamed section. It also guarantees that
  // m_sections.back() exists when the first line is stored.
  Section preamble;
  preamble.named = false;
  ini.m_sections.push_back(std::move(preamble));

  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    std::string_view raw = text.substr(0, eol);
    // The last line may lack its line break; the whole rest is then taken, which ends the loop.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    const std::string_view body = Trim(raw);
    if (!body.empty() && body.front() == '[') {
      // The last bracket closes the name, so "[a]b]" is named "a]b". Text after it survives in the
      // raw header. A line with '[' but no ']' falls through and is treated like any other line.
      const std::size_t close = body.rfind(']');
      if (close != std::string_view::npos) {
        Section section;
        section.name = std::string(Trim(body.substr(1, close - 1)));
        section.header = std::string(raw);
        ini.m_sections.push_back(std::move(section));
        continue;
      }
    }
    Line line;
    line.text = std::string(raw);
    const std::size_t eq = body.find('=');
    // Lines that start with ';', have no '=' or have nothing before it stay raw text: they are
    // written back but never found as keys. The first '=' splits, so "a=b=c" has the value "b=c".
    if (!body.empty() && body.front() != ';' && eq != std::string_view::npos) {
      const std::string_view key = Trim(body.substr(0, eq));
      if (!key.empty()) {
        line.isKey = true;
        line.key = std::string(key);
        line.value = std::string(Trim(body.substr(eq + 1)));
      }
    }
    ini.m_sections.back().lines.push_back(std::move(line));
  }
  return ini;
}

// A failed read gives an empty IniFile, so a caller that must tell a missing file from an empty
// one has to look at ec.
IniFile IniFile::Load(const std::filesystem::path& path, std::error_code* ec) {
  const auto bytes = ReadFileBytes(path, ec, kMaxFileBytes);
  if (!bytes) return IniFile();
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::string IniFile::Serialize() const {
  std::string out;
  if (m_utf8) out += kUtf8Bom;
  for (const Section& section : m_sections) {
    if (section.named) {
      // The header is empty for sections added by Set or renamed, and is then built from the name;
      // otherwise the line goes out as it was read. Line ends become CR LF whatever the input had.
      out += section.header.empty() ? "[" + section.name + "]" : section.header;
      out += "\r\n";
    }
    for (const Line& line : section.lines) {
      out += line.text;
      out += "\r\n";
    }
  }
  return out;
}

bool IniFile::Save(const std::filesystem::path& path, std::error_code* ec) const {
  return WriteFileAtomic(path, Serialize(), ec);
}

std::string IniFile::ToFile(std::string_view utf8) const {
  return m_utf8 ? std::string(utf8) : Utf8ToCp1251(utf8);
}

std::string IniFile::FromFile(std::string_view bytes) const {
  return m_utf8 ? std::string(bytes) : Cp1251ToUtf8(bytes);
}

// Compares without regard to case by the rules of the file's encoding, so both names must already
// have gone through ToFile.
bool IniFile::SameName(std::string_view a, std::string_view b) const {
  return m_utf8 ? Utf8EqualsNoCase(a, b) : Cp1251CompareNoCase(a, b) == 0;
}

std::string IniFile::FoldName(std::string_view name) const {
  return m_utf8 ? Utf8ToUpper(name) : Cp1251ToUpper(name);
}

IniFile::Section* IniFile::FindSection(std::string_view name) {
  // The cast only takes away the const that as_const added on this line; the object itself is not
  // const here.
  return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  // The index is filled inside a const method, so even const calls on one object need a lock when
  // several threads share it.
  if (!m_indexed) {
    m_index.clear();
    // try_emplace keeps the first entry, so of two sections whose names differ only in case the
    // earlier one is found. Positions are stored instead of pointers, so they stay valid when the
    // vector grows.
    for (std::size_t i = 0; i < m_sections.size(); ++i)
      if (m_sections[i].named) m_index.try_emplace(FoldName(m_sections[i].name), i);
    m_indexed = true;
  }
  const auto it = m_index.find(FoldName(name));
  return it == m_index.end() ? nullptr : &m_sections[it->second];
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(ToFile(section));
  if (!s) return std::nullopt;
  const std::string k = ToFile(key);
  // The first of several equal keys wins. A key with nothing after '=' gives an empty string, not
  // nullopt.
  for (const Line& line : s->lines)
    if (line.isKey && SameName(line.key, k)) return FromFile(line.value);
  return std::nullopt;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sName = OneLine(ToFile(section));
  const std::string k = OneLine(ToFile(key));
  const std::string v = OneLine(ToFile(value));
  Section* s = FindSection(sName);
  if (!s) {
    Section added;
    added.name = sName;
    m_sections.push_back(std::move(added));
    // Appending shifts no other section, so the index can be extended instead of rebuilt.
    if (m_indexed) m_index.try_emplace(FoldName(sName), m_sections.size() - 1);
    s = &m_sections.back();
  }
  // Ends up just behind the last key, so comments and blank lines at the end of a section stay
  // below a new key. With the lines "a=1", "; note" and a blank one, a new key goes in at 1;
  // without any key it goes right under the header.
  std::size_t insertAt = 0;
  for (std::size_t i = 0; i < s->lines.size(); ++i) {
    Line& line = s->lines[i];
    if (!line.isKey) continue;
    if (SameName(line.key, k)) {
      line.value = v;
      // The key keeps its spelling from the file, but blanks around it and the '=' are not kept.
      // Only the first copy changes, the one Get reads.
      line.text = line.key + "=" + v;
      return;
    }
    insertAt = i + 1;
  }
  Line line;
  line.isKey = true;
  line.key = k;
  line.value = v;
  line.text = k + "=" + v;
  s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  Section* s = FindSection(ToFile(section));
  if (!s) return false;
  const std::string k = ToFile(key);
  // Every copy goes, so that the key reads as missing afterwards.
  const auto removed = std::erase_if(
      s->lines, [&](const Line& line) { return line.isKey && SameName(line.key, k); });
  return removed > 0;
}

bool IniFile::RemoveSection(std::string_view section) {
  const Section* s = FindSection(ToFile(section));
  if (!s) return false;
  // The index would still hold the old positions of the sections behind this one, so it has to be
  // dropped after the erase.
  m_sections.erase(m_sections.begin() + (s - m_sections.data()));
  DropIndex();
  return true;
}

bool IniFile::RenameSection(std::string_view section, std::string_view newName) {
  Section* s = FindSection(ToFile(section));
  if (!s) return false;
  s->name = OneLine(ToFile(newName));
  // With the old header line left in place, Serialize would go on writing the old name.
  s->header.clear();
  DropIndex();
  return true;
}

bool IniFile::HasSection(std::string_view section) const {
  return FindSection(ToFile(section)) != nullptr;
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names;
  for (const Section& section : m_sections)
    if (section.named) names.push_back(FromFile(section.name));
  return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names;
  if (const Section* s = FindSection(ToFile(section)))
    for (const Line& line : s->lines)
      if (line.isKey) names.push_back(FromFile(line.key));
  return names;
}

std::optional<std::vector<std::uint8_t>> IniFile::GetStruct(std::string_view section,
                                                            std::string_view key,
                                                            std::size_t size) const {
  const auto text = Get(section, key);
  // Each byte takes two digits and the checksum two more, so a struct of 4 bytes must be exactly
  // 10 characters long; another length counts as not found.
  if (!text || text->size() != size * 2 + 2) return std::nullopt;
  return DecodeStruct(*text);
}

void IniFile::SetStruct(std::string_view section, std::string_view key, const void* data,
                        std::size_t size) {
  Set(section, key, EncodeStruct(data, size));
}

void IniFile::SetUtf8(bool utf8) {
  // Converting text that is already in the wanted encoding would garble it, so an unchanged
  // setting does nothing.
  if (utf8 == m_utf8) return;
  // The index keys were folded in the old encoding and would no longer match names looked up in
  // the new one.
  DropIndex();
  auto convert = [utf8](std::string& s) { s = utf8 ? Cp1251ToUtf8(s) : Utf8ToCp1251(s); };
  for (Section& section : m_sections) {
    convert(section.name);
    convert(section.header);
    for (Line& line : section.lines) {
      convert(line.text);
      convert(line.key);
      convert(line.value);
    }
  }
  m_utf8 = utf8;
}

std::optional<std::vector<std::uint8_t>> IniFile::GetStruct(std::string_view section,
                                                            std::string_view key) const {
  const auto text = Get(section, key);
  if (!text) return std::nullopt;
  return DecodeStruct(*text);
}

std::string_view UnquoteProfileValue(std::string_view value) {
  // The size check keeps a lone quote from serving as both ends. Only one matching pair is
  // removed, and the result is a view into the argument.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::filesystem::path& path) {
  // Has to come first, because bufferSize - 1 below would wrap round to a huge length.
  if (bufferSize == 0) return {};
  std::optional<std::string> value = IniFile::Load(path).Get(section, key);
  if (!value) {
    // As with the system function, trailing blanks of the default are dropped.
    while (!defaultValue.empty() && IsBlank(defaultValue.back())) defaultValue.remove_suffix(1);
    value = std::string(defaultValue);
  } else {
    // The unquoted view points into the string being replaced; building a new string from it first
    // keeps the characters valid.
    value = std::string(UnquoteProfileValue(*value));
  }
  // One place is kept for the terminator, as in the system function: a buffer of 8 leaves room for
  // 7.
  return Utf8TruncateCp1251(*value, bufferSize - 1);
}

int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& path) {
  const auto value = IniFile::Load(path).Get(section, key);
  // An empty value counts as missing and gives the default, while text that is no number gives 0.
  if (!value || value->empty()) return defaultValue;
  return LeadingInt(*value);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value,
                               const std::filesystem::path& path) {
  IniFile ini;
  if (!LoadForEdit(path, ini)) return false;
  // No value means that the key is to be removed; an empty value is still written, as "key=".
  if (value) {
    ini.Set(section, key, *value);
  } else if (!ini.RemoveKey(section, key)) {
    return true;  // already absent: nothing to rewrite
  }
  return ini.Save(path);
}

bool RemovePrivateProfileSection(std::string_view section, const std::filesystem::path& path) {
  IniFile ini;
  if (!LoadForEdit(path, ini)) return false;
  // An absent section is already the wanted result, so this succeeds without writing, and a
  // missing file is not created.
  if (!ini.RemoveSection(section)) return true;
  return ini.Save(path);
}

bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data,
                             std::size_t size, const std::filesystem::path& path) {
  const auto bytes = IniFile::Load(path).GetStruct(section, key, size);
  if (!bytes) return false;
  // The caller's buffer is written only once length and checksum have matched; with size 0 the
  // pointer is not used at all.
  if (size) std::copy(bytes->begin(), bytes->end(), static_cast<std::uint8_t*>(data));
  return true;
}

bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data,
                               std::size_t size, const std::filesystem::path& path) {
  IniFile ini;
  if (!LoadForEdit(path, ini)) return false;
  ini.SetStruct(section, key, data, size);
  return ini.Save(path);
}

}  // namespace platform
