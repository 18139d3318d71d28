#pragma once
// The interface text catalogue: numbered texts 1..500 of the chosen
// interface language, read from a language file ("*.lng" in the program
// folder) or, for every number the file does not give, from the built-in
// Russian texts.
//
// There is one interface language per process, so the catalogue is one
// process-wide object (TheTextCatalogue()), with free functions of the same
// names as its operations. A change of language happens on the GUI thread,
// but report builders and views on other threads read texts at any time, so
// every access goes through the catalogue's mutex: readers get copies, and
// a reload builds the new table apart and swaps it in whole, so no reader
// ever sees a half-loaded language.
//
// Language file: a Windows-1251 INI file with
//   [indentify] lang_native = native name of the language (case ignored)
//               lang_dll    = name of the language's resource library
//   [strings]   msg_0001 .. msg_0500 = text n, where the two-character
//               escapes "\r\n", "\t" and "\n" stand for CR LF, tab and LF.
// Texts are used as printf formats by their callers, so a text from a file
// is taken only when its conversions match those of the built-in text
// (numbers with no built-in text: only texts without conversions); any
// other text keeps the built-in one.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMessageCount = 500;
inline constexpr std::size_t kLanguageBufferSize = 1024;  // a value holds at most 1023 bytes

inline constexpr std::string_view kLanguageRussian = "Русский";
inline constexpr std::string_view kLanguageUkrainian = "Український";
inline constexpr std::string_view kUkrainianLanguageFile = "ukraine_lang.lng";

class TextCatalogue {
 public:
  // A catalogue over the language files of `programFolder`; an empty path
  // means platform::ProgramFolder(), looked up when first needed. Messages
  // 0..500 start as the built-in texts (element 0 is built-in text 0 and
  // no language file changes it).
  explicit TextCatalogue(std::filesystem::path programFolder = {});

  std::filesystem::path ProgramFolder() const;
  void SetProgramFolder(std::filesystem::path folder);

  // Message n (a copy); empty outside 0..size-1.
  std::string Message(std::size_t n) const;
  std::size_t MessageCount() const;
  std::vector<std::string> Messages() const;

  // The paths found by the last FindLanguageFiles().
  std::vector<std::filesystem::path> LngFiles() const;

  int Language() const;               // g_nLanguage: 0 Russian, 1 Ukrainian
  void SetLanguage(int language);
  std::string LanguageName() const;   // g_strLanguageName
  void SetLanguageName(std::string_view name);
  // The resource library the chosen language file names. Kept for what
  // reads it, but never loaded: on Linux the interface texts and templates
  // are part of the program, so there is no resource library to switch to.
  std::string LanguageDll() const;    // g_strLanguageDll

  // Lists every "*.lng" file of the program folder (extension in any case).
  void FindLanguageFiles();
  // Finds the language file whose native name equals `name` (case ignored;
  // a later file wins), keeps its library name and loads its texts: 1.
  // With no such file the name becomes "Русский", the built-in texts are
  // loaded and the result is -1.
  int SelectLanguage(std::string_view name);
  // "Русский" or "" -> 0, "Український" -> 1, other names -> -1.
  int GetLanguageCode(std::string_view name) const;
  // Messages 1..500 from `path` (empty: the built-in texts only).
  void LoadAllMessages(const std::filesystem::path& path);
  // Message n from `path` into the catalogue, growing it when needed.
  void LoadMessage(int n, const std::filesystem::path& path);

  // The text message n gets from a language file's value (empty = no
  // value): the value when its conversions are acceptable, else the
  // built-in text or "error msg %4d"; escapes replaced.
  static std::string ResolveMessage(int n, std::string_view fileValue);

 private:
  mutable std::mutex m_mutex;
  std::filesystem::path m_programFolder;      // guarded by m_mutex
  std::vector<std::string> m_arrMessages;     // guarded by m_mutex
  std::vector<std::filesystem::path> m_arrLngFiles;  // guarded by m_mutex
  int m_nLanguage = 0;                         // guarded by m_mutex
  std::string m_strLanguageName{kLanguageRussian};  // guarded by m_mutex
  std::string m_strLanguageDll;               // guarded by m_mutex
};

// The process-wide catalogue.
TextCatalogue& TheTextCatalogue();

// Read access to the process-wide messages by number: g_arrMessages[n]
// gives a copy of message n (empty when there is none).
struct MessageTable {
  std::string operator[](std::size_t n) const { return TheTextCatalogue().Message(n); }
  std::size_t GetSize() const { return TheTextCatalogue().MessageCount(); }
};
inline constexpr MessageTable g_arrMessages{};

// The operations on the process-wide catalogue.
void FindLanguageFiles();
int SelectLanguage(std::string_view name);
int GetLanguageCode(std::string_view name);
void LoadAllMessages(const std::filesystem::path& path);
void LoadMessage(int n, const std::filesystem::path& path);
