#pragma once
// The two phrase files of the report, Windows-1251 text:
//
// The phrase tree (*.phr): one item per line, its depth the number of
// leading blanks and tabs (each one level), the rest of the line its text;
// written with one tab per level and a line feed after every item.
//
// The long phrases by key ("PhrasesDefaultEx.phr"): entries "<key>text"
// one after another; a text runs to the next "<", line breaks join lines
// with nothing between them and tabs are dropped; text before the first
// key is ignored. Written with no line breaks.
//
// What a user types is made fit for these forms before it enters a list
// (NormalisePhraseLabel, NormaliseKeyPhrase), so that a saved file reads
// back as the same tree and the same entries.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace report {

struct PhraseNode {
  std::string text;  // UTF-8
  std::vector<PhraseNode> children;
  bool operator==(const PhraseNode&) const = default;
};
using PhraseTree = std::vector<PhraseNode>;

// File bytes (Windows-1251) to the tree and back.
PhraseTree ParsePhraseTree(std::string_view cp1251);
std::string SerializePhraseTree(const PhraseTree& tree);
// A label as the tree keeps it: line breaks become blanks, leading blanks
// and tabs go (they would change the item's depth when the file is read).
std::string NormalisePhraseLabel(std::string_view label);
// The phrase tree the program ships ("PhrasesDefault.phr"), file bytes.
std::string DefaultPhraseFile();

using KeyPhrases = std::vector<std::pair<std::string, std::string>>;
inline constexpr std::size_t kKeyPhraseKeyMax = 10;

KeyPhrases ParseKeyPhrases(std::string_view cp1251);
std::string SerializeKeyPhrases(const KeyPhrases& phrases);
// A key and text typed by the user, made fit for the file: line breaks and
// tabs in the text become blanks. Refused (nullopt, `why` says what is
// wrong): an empty key, a key longer than kKeyPhraseKeyMax characters or
// holding "<", ">", a tab or a line break, and a text holding "<".
std::optional<std::pair<std::string, std::string>> NormaliseKeyPhrase(std::string_view key, std::string_view text,
                                                                      std::string* why = nullptr);

// Reading and writing either file; writes go through a temporary file and
// a rename, so the old file stays whole when a write fails.
std::optional<std::string> ReadPhraseFile(const std::filesystem::path& path, std::error_code* ec = nullptr);
[[nodiscard]] bool WritePhraseFile(const std::filesystem::path& path, std::string_view bytes,
                                   std::error_code* ec = nullptr);

}  // namespace report
