/*
 * Keeps a table of numbered interface texts, each settled from a language file's value or, failing
 * that, from the built-in text. SelectLanguage scans the program folder, picks the last file with
 * the wanted native name and passes its path to LoadAllMessages, where an empty path yields the
 * built-in texts. Values are cut by ReadValue, then checked and unescaped by ResolveMessage. One
 * non-recursive mutex guards the members, so a method must release it before calling another that
 * locks. Files are read outside the lock, and readers wait only while finished texts are moved in.
 */
#include "workstation/core/text_catalogue.h"

#include <cstdio>
#include <utility>

#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "workstation/core/builtin_messages.h"
#include "workstation/core/printf_formats.h"

namespace {

// The spelling belongs to the file format; correcting it would make the native name of existing
// language files unreadable.
constexpr std::string_view kSectionIdentify = "indentify";
constexpr std::string_view kKeyNative = "lang_native";
constexpr std::string_view kKeyDll = "lang_dll";
constexpr std::string_view kSectionStrings = "strings";

std::string MessageKey(int n) {
  char key[32];
  std::snprintf(key, sizeof key, "msg_%04d", n);
  return key;
}

std::string BuiltinOrError(int n) {
  if (n >= 0 && static_cast<std::size_t>(n) < kBuiltinMessageCount) {
    return std::string(g_strBuiltinMessage[static_cast<std::size_t>(n)]);
  }
  // The number is padded to four characters, so 289 gives "error msg  289" with two blanks.
  // Negative numbers come here as well.
  char text[32];
  std::snprintf(text, sizeof text, "error msg %4d", n);
  return text;
}

// A value as a 1024-byte read gives it: at most 1023 bytes in
// Windows-1251. A missing key reads as empty.
std::string ReadValue(const platform::IniFile& ini, std::string_view section,
                      std::string_view key) {
  const std::optional<std::string> value = ini.Get(section, key);
  if (!value) return {};
  // Unquoting comes before the cut, so the limit of 1023 bytes applies to the unquoted value.
  return platform::Utf8TruncateCp1251(platform::UnquoteProfileValue(*value),
                                      kLanguageBufferSize - 1);
}

// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty: an empty string is found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A file text must take the same printf arguments as the text the callers
// were written for; anything else could read arguments that are not there.
bool AcceptableFileText(int n, std::string_view value) {
  if (n >= 0 && static_cast<std::size_t>(n) < kBuiltinMessageCount) {
    return SameFormatConversions(g_strBuiltinMessage[static_cast<std::size_t>(n)], value);
  }
  // With no built-in text to compare with, a value that cannot be parsed is refused just like one
  // that takes arguments.
  const auto conversions = ParseFormatConversions(value);
  return conversions && conversions->empty();
}

std::vector<std::string> BuiltinTable() {
  std::vector<std::string> table;
  table.reserve(kMessageCount + 1);
  for (int n = 0; n <= kMessageCount; ++n) table.push_back(BuiltinOrError(n));
  return table;
}

}  // namespace

TextCatalogue::TextCatalogue(std::filesystem::path programFolder)
    : m_programFolder(std::move(programFolder)), m_arrMessages(BuiltinTable()) {}

std::filesystem::path TextCatalogue::ProgramFolder() const {
  {
    // The inner block ends the lock before the platform lookup below.
    std::lock_guard lock(m_mutex);
    if (!m_programFolder.empty()) return m_programFolder;
  }
  return platform::ProgramFolder();
}

void TextCatalogue::SetProgramFolder(std::filesystem::path folder) {
  std::lock_guard lock(m_mutex);
  m_programFolder = std::move(folder);
}

std::string TextCatalogue::Message(std::size_t n) const {
  std::lock_guard lock(m_mutex);
  // The size check and the copy share one lock, so a reload cannot change the table between them.
  return n < m_arrMessages.size() ? m_arrMessages[n] : std::string();
}

std::size_t TextCatalogue::MessageCount() const {
  std::lock_guard lock(m_mutex);
  return m_arrMessages.size();
}

std::vector<std::string> TextCatalogue::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_arrMessages;
}

std::vector<std::filesystem::path> TextCatalogue::LngFiles() const {
  std::lock_guard lock(m_mutex);
  return m_arrLngFiles;
}

int TextCatalogue::Language() const {
  std::lock_guard lock(m_mutex);
  return m_nLanguage;
}

void TextCatalogue::SetLanguage(int language) {
  std::lock_guard lock(m_mutex);
  m_nLanguage = language;
}

std::string TextCatalogue::LanguageName() const {
  std::lock_guard lock(m_mutex);
  return m_strLanguageName;
}

void TextCatalogue::SetLanguageName(std::string_view name) {
  std::lock_guard lock(m_mutex);
  m_strLanguageName = name;
}

std::string TextCatalogue::LanguageDll() const {
  std::lock_guard lock(m_mutex);
  return m_strLanguageDll;
}

void TextCatalogue::FindLanguageFiles() {
  // The search runs before the lock is taken: ProgramFolder() locks the same mutex, and a thread
  // must not lock a std::mutex twice.
  std::vector<std::filesystem::path> files =
      platform::FindFilesByExtension(ProgramFolder(), ".lng");
  std::lock_guard lock(m_mutex);
  m_arrLngFiles = std::move(files);
}

int TextCatalogue::SelectLanguage(std::string_view name) {
  const std::string wanted = platform::Utf8ToUpper(name);
  FindLanguageFiles();
  std::filesystem::path chosen;
  std::string dll;
  bool found = false;
  for (const std::filesystem::path& file : LngFiles()) {
    const platform::IniFile ini = platform::IniFile::Load(file);
    const std::string native = ReadValue(ini, kSectionIdentify, kKeyNative);
    // A file without a native name names no language, not the empty one.
    if (native.empty() || platform::Utf8ToUpper(native) != wanted) continue;
    // There is no break, so a later match replaces both the path and the library name.
    chosen = file;
    dll = ReadValue(ini, kSectionIdentify, kKeyDll);
    found = true;
  }
  {
    std::lock_guard lock(m_mutex);
    // A match updates the library name and leaves the language name to the caller; a miss resets
    // the language name only.
    if (found) {
      m_strLanguageDll = dll;
    } else {
      m_strLanguageName = kLanguageRussian;
    }
  }
  // This stands outside the block above because LoadAllMessages takes the mutex itself.
  LoadAllMessages(chosen);
  return found ? 1 : -1;
}

int TextCatalogue::GetLanguageCode(std::string_view name) const {
  // Russian needs no step back to the program's own resources here: no
  // language library is ever loaded (see LanguageDll()).
  if (name.empty() || platform::Utf8EqualsNoCase(name, kLanguageRussian)) return 0;
  if (platform::Utf8EqualsNoCase(name, kLanguageUkrainian)) return 1;
  return -1;
}

std::string TextCatalogue::ResolveMessage(int n, std::string_view fileValue) {
  std::string text = !fileValue.empty() && AcceptableFileText(n, fileValue)
                         ? std::string(fileValue)
                         : BuiltinOrError(n);
  // "\r\n" first, so that its "\n" is not taken for a line feed of its own.
  ReplaceAll(text, "\\r\\n", "\r\n");
  ReplaceAll(text, "\\t", "\t");
  ReplaceAll(text, "\\n", "\n");
  return text;
}

void TextCatalogue::LoadAllMessages(const std::filesystem::path& path) {
  platform::IniFile ini;
  if (!path.empty()) ini = platform::IniFile::Load(path);
  std::vector<std::string> texts;
  texts.reserve(kMessageCount);
  // Counting from 1 leaves message 0 as built in, so text n sits at index n - 1 of the temporary
  // list.
  for (int n = 1; n <= kMessageCount; ++n) {
    texts.push_back(ResolveMessage(n, ReadValue(ini, kSectionStrings, MessageKey(n))));
  }
  std::lock_guard lock(m_mutex);
  // The table is only ever enlarged; entries above 500 added by LoadMessage keep their text
  // through a change of language.
  if (m_arrMessages.size() < kMessageCount + 1) m_arrMessages.resize(kMessageCount + 1);
  for (int n = 1; n <= kMessageCount; ++n) {
    m_arrMessages[static_cast<std::size_t>(n)] = std::move(texts[static_cast<std::size_t>(n - 1)]);
  }
}

void TextCatalogue::LoadMessage(int n, const std::filesystem::path& path) {
  // A negative number would turn into a huge index in the cast below.
  if (n < 0) return;
  platform::IniFile ini;
  if (!path.empty()) ini = platform::IniFile::Load(path);
  std::string text = ResolveMessage(n, ReadValue(ini, kSectionStrings, MessageKey(n)));
  std::lock_guard lock(m_mutex);
  const auto index = static_cast<std::size_t>(n);
  // Skipped numbers become empty strings: growing from 501 entries for message 600 leaves 501 to
  // 599 empty.
  if (m_arrMessages.size() <= index) m_arrMessages.resize(index + 1);
  m_arrMessages[index] = std::move(text);
}

TextCatalogue& TheTextCatalogue() {
  // Built on the first call, and only once even if several threads arrive together.
  static TextCatalogue catalogue;
  return catalogue;
}

void FindLanguageFiles() { TheTextCatalogue().FindLanguageFiles(); }
int SelectLanguage(std::string_view name) { return TheTextCatalogue().SelectLanguage(name); }
int GetLanguageCode(std::string_view name) { return TheTextCatalogue().GetLanguageCode(name); }
void LoadAllMessages(const std::filesystem::path& path) { TheTextCatalogue().LoadAllMessages(path); }
void LoadMessage(int n, const std::filesystem::path& path) { TheTextCatalogue().LoadMessage(n, path); }
