#pragma once
// Private-profile INI files with the semantics the Windows profile functions
// have: sections and keys are found without regard to case, values are
// trimmed of surrounding blanks, missing values give the caller's default,
// and reads are truncated to the caller's buffer size. Files are Windows-1251
// with CR LF lines; the API speaks UTF-8. Every write goes through a
// temporary file in the same folder and an atomic rename, so a crash never
// leaves a half-written file.
//
// The struct form stores binary data as two upper-case hexadecimal digits per
// byte followed by a checksum byte (the sum of the data bytes modulo 256,
// also as two digits); a value of the wrong length or checksum reads as
// missing.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace platform {

// The contents of one INI file, kept in file order so that a rewrite
// changes only what was edited.
class IniFile {
 public:
  IniFile() = default;

  // Parses Windows-1251 bytes (CR LF or LF lines). Lines that are neither a
  // section header, a key=value pair nor a comment are kept and ignored.
  // Text that begins with a UTF-8 byte-order mark is read as UTF-8 instead,
  // and the file stays UTF-8 when it is written back.
  static IniFile Parse(std::string_view cp1251);

  // Loads a file; an absent or unreadable file, one that is not a regular
  // file or one larger than kMaxFileBytes gives an empty IniFile and, when
  // `ec` is given, the reason.
  static constexpr std::uint64_t kMaxFileBytes = std::uint64_t(64) << 20;
  static IniFile Load(const std::filesystem::path& path, std::error_code* ec = nullptr);

  // Windows-1251 bytes with CR LF lines (UTF-8 with a byte-order mark when
  // the file is UTF-8).
  std::string Serialize() const;

  // Writes Serialize() through a temporary file and rename.
  [[nodiscard]] bool Save(const std::filesystem::path& path, std::error_code* ec = nullptr) const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);
  // Renames the section in place (its keys and position stay); false when it
  // is missing.
  bool RenameSection(std::string_view section, std::string_view newName);

  bool HasSection(std::string_view section) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;

  // Binary value in the struct form; nullopt when missing, malformed or of
  // another length than `size`.
  std::optional<std::vector<std::uint8_t>> GetStruct(std::string_view section, std::string_view key,
                                                     std::size_t size) const;
  // The same for a value of any length (at least the checksum).
  std::optional<std::vector<std::uint8_t>> GetStruct(std::string_view section,
                                                     std::string_view key) const;
  void SetStruct(std::string_view section, std::string_view key, const void* data, std::size_t size);

  // Whether the file's text is UTF-8 rather than Windows-1251. SetUtf8
  // converts what is held, so that the next Serialize() writes that form; a
  // Windows-1251 file can hold only the characters that code page has.
  bool IsUtf8() const { return m_utf8; }
  void SetUtf8(bool utf8);

 private:
  // Names, keys and values are held as the file's bytes (1251, or UTF-8
  // when m_utf8).
  struct Line {
    std::string text;  // the line as read; rebuilt when the key is edited
    std::string key;   // empty for non-key lines
    std::string value;
    bool isKey = false;
  };
  struct Section {
    std::string name;
    std::string header;  // the header line as read, or empty to write "[name]"
    bool named = true;   // false for the lines before any header
    std::vector<Line> lines;
  };
  Section* FindSection(std::string_view cp1251Name);
  const Section* FindSection(std::string_view cp1251Name) const;
  // Section look-up by the case-folded name (the first section of a name
  // wins, as a scan from the top would find it), built on first use and
  // dropped whenever sections are added, removed or renamed.
  std::string FoldName(std::string_view name) const;
  void DropIndex() { m_index.clear(); m_indexed = false; }
  std::string ToFile(std::string_view utf8) const;
  std::string FromFile(std::string_view bytes) const;
  bool SameName(std::string_view a, std::string_view b) const;
  std::vector<Section> m_sections;  // a first unnamed section holds lines before any header
  bool m_utf8 = false;
  mutable std::unordered_map<std::string, std::size_t> m_index;
  mutable bool m_indexed = false;
};

// A value as the profile functions return it: a pair of matching single or
// double quotes around the whole value is dropped, so that a value can keep
// leading or trailing blanks ("  text ").
std::string_view UnquoteProfileValue(std::string_view value);

// The Windows profile functions over a file path. Each call reads the file
// as it is now; each write reads, edits and atomically rewrites it.

// Returns at most bufferSize-1 bytes of the 1251 value (as UTF-8, without
// enclosing quotes), or the default when the key is missing. An empty value
// counts as present.
std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, std::size_t bufferSize,
                                    const std::filesystem::path& path);
// Leading decimal digits (with an optional sign) of the value, or the default
// when the key is missing.
int GetPrivateProfileInt(std::string_view section, std::string_view key, int defaultValue,
                         const std::filesystem::path& path);
// value == nullopt removes the key. Writes and removals return false when the
// file exists but cannot be read (it is then left alone) or cannot be
// replaced; removing what is already absent succeeds without a rewrite.
[[nodiscard]] bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::optional<std::string_view> value,
                               const std::filesystem::path& path);
bool RemovePrivateProfileSection(std::string_view section, const std::filesystem::path& path);
bool GetPrivateProfileStruct(std::string_view section, std::string_view key, void* data,
                             std::size_t size, const std::filesystem::path& path);
[[nodiscard]] bool WritePrivateProfileStruct(std::string_view section, std::string_view key, const void* data,
                               std::size_t size, const std::filesystem::path& path);

}  // namespace platform
