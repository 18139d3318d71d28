/*
 * Converts the two phrase files between Windows-1251 bytes and UTF-8 structures, reads and writes
 * them whole, and holds the built-in tree. Both parsers take their input through Lines() and have
 * no error result: odd input gives odd or missing entries. The serializers check nothing, so
 * labels and entries must have passed the Normalise functions before they are stored, or the saved
 * file reads back differently.
 */
#include "workstation/report/phrase_files.h"

#include <algorithm>

#include "platform/fileio.h"
#include "platform/text.h"

namespace report {
namespace {

// A phrase file is a few kilobytes; anything far larger is no phrase file.
constexpr std::uint64_t kMaxPhraseFileBytes = 16u << 20;

// The views point into the caller's text and are valid only as long as it is. A line feed at the
// very end adds no empty line, while one in the middle does: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Carriage returns at a line's end belong to its line break.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  return lines;
}

// Each item is written before its children, because the parser looks for a parent among the lines
// already read.
void WriteNodes(const PhraseTree& nodes, int depth, std::string& out) {
  for (const PhraseNode& n : nodes) {
    out.append(static_cast<std::size_t>(depth), '\t');
    out += platform::Utf8ToCp1251(n.text);
    out += '\n';
    WriteNodes(n.children, depth + 1, out);
  }
}

}  // namespace

PhraseTree ParsePhraseTree(std::string_view cp1251) {
  PhraseTree roots;
  // The path from the top to the last item read: path[k] is its ancestor at
  // tree depth k (the item itself last).
  std::vector<PhraseNode*> path;
  // The depth of the previous item is its depth in the tree, so a line
  // indented deeper than one level (a hand-written file) counts as one
  // level below its parent for the lines after it too.
  int prevDepth = 0;
  bool first = true;
  for (std::string_view line : Lines(cp1251)) {
    int d = 0;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      line.remove_prefix(1);
      ++d;
    }
    // An empty line is not skipped; it becomes an item with empty text, so an item with an empty
    // label survives saving and reading.
    PhraseNode node{platform::Cp1251ToUtf8(line), {}};
    std::size_t parentDepth;  // tree depth of the parent + 1 (0: top level)
    if (first) {
      // The first item is at the top level however far it is indented.
      parentDepth = 0;
    } else if (d > prevDepth) {
      // Any deeper indent means child of the previous item: after depth 0, an indent of 3 gives
      // parentDepth 1.
      parentDepth = path.size();
    } else {
      // Climbs from the previous item. With prevDepth 2 the path holds 3 items; for d = 1, up is 2
      // and parentDepth 1, so the new item goes below the top-level one. For d = 2, up is 1 and it
      // becomes a sibling.
      const std::size_t up = static_cast<std::size_t>(prevDepth - d + 1);
      parentDepth = path.size() > up ? path.size() - up : 0;
    }
    // This must come before the push_back below, which may move the siblings in memory. Once the
    // path is cut, it holds only ancestors, and their own vectors are not growing, so the
    // remaining pointers stay valid.
    path.resize(parentDepth);
    std::vector<PhraseNode>& siblings = parentDepth == 0 ? roots : path.back()->children;
    siblings.push_back(std::move(node));
    path.push_back(&siblings.back());
    prevDepth = static_cast<int>(path.size()) - 1;
    first = false;
  }
  return roots;
}

std::string SerializePhraseTree(const PhraseTree& tree) {
  std::string out;
  WriteNodes(tree, 0, out);
  return out;
}

std::string NormalisePhraseLabel(std::string_view label) {
  std::string s(label);
  // Done before the leading blanks are cut, so a line break at the front disappears with them.
  std::replace_if(s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  const std::size_t start = s.find_first_not_of(" \t");
  return start == std::string::npos ? std::string() : s.substr(start);
}

KeyPhrases ParseKeyPhrases(std::string_view cp1251) {
  KeyPhrases out;
  // These three outlive the line loop, which is how a text runs on: "<a>one" followed by a line
  // "two" gives "onetwo".
  bool open = false;
  std::string key, text;
  for (std::string_view line : Lines(cp1251)) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\t' || c == '\r') continue;  // no text holds a tab or a line break
      if (c != '<') {
        text += c;
        continue;
      }
      // The next "<" ends the entry before it, even if that bracket turns out to have no ">".
      if (open) out.emplace_back(platform::Cp1251ToUtf8(key), platform::Cp1251ToUtf8(text));
      open = false;
      const std::size_t close = line.find('>', i + 1);
      // No entry is open now. Text of the following lines still gathers, but the next key clears
      // it, so it is never stored.
      if (close == std::string_view::npos) break;  // the rest of the line is ignored
      key.assign(line.substr(i + 1, close - i - 1));
      text.clear();
      open = true;
      i = close;
    }
  }
  // The last entry has no "<" behind it to end it.
  if (open) out.emplace_back(platform::Cp1251ToUtf8(key), platform::Cp1251ToUtf8(text));
  return out;
}

std::string SerializeKeyPhrases(const KeyPhrases& phrases) {
  std::string out;
  for (const auto& [key, text] : phrases) out += "<" + platform::Utf8ToCp1251(key) + ">" + platform::Utf8ToCp1251(text);
  return out;
}

std::optional<std::pair<std::string, std::string>> NormaliseKeyPhrase(std::string_view key, std::string_view text,
                                                                      std::string* why) {
  const auto refuse = [&](const char* reason) -> std::optional<std::pair<std::string, std::string>> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (key.empty()) return refuse("Ключ не задан.");
  if (key.find_first_of("<>\t\r\n") != std::string_view::npos) return refuse("Ключ не может содержать символы < > .");
  // Measured after conversion, where a character takes one byte; in UTF-8 each Cyrillic letter
  // would count twice.
  if (platform::Utf8ToCp1251(key).size() > kKeyPhraseKeyMax) return refuse("Ключ длиннее 10 символов.");
  // A ">" is allowed in the text, because the parser looks for it only after a "<".
  if (text.find('<') != std::string_view::npos) return refuse("Текст фразы не может содержать символ < .");
  std::string t(text);
  std::string out;
  out.reserve(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    // Skips the first half of a CR LF pair, so the pair becomes one blank and not two; a lone CR
    // becomes a blank below.
    if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') continue;
    out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  return std::pair{std::string(key), out};
}

std::optional<std::string> ReadPhraseFile(const std::filesystem::path& path, std::error_code* ec) {
  std::optional<std::vector<std::uint8_t>> bytes = platform::ReadFileBytes(path, ec, kMaxPhraseFileBytes);
  if (!bytes) return std::nullopt;
  // The bytes stay Windows-1251; the parsers convert them.
  return std::string(bytes->begin(), bytes->end());
}

bool WritePhraseFile(const std::filesystem::path& path, std::string_view bytes, std::error_code* ec) {
  return platform::WriteFileAtomic(path, bytes, ec);
}

std::string DefaultPhraseFile() {
  // Kept in the form of a saved file, one tab per level and a line feed after every item, so
  // ParsePhraseTree() can read it the same way.
  static constexpr std::string_view kTree =
      "Ритм\n"
      "\tРитм синусовый.\n"
      "\tРитм синусовый, правильный.\n"
      "\tСинусовая аритмия.\n"
      "\tФибрилляция предсердий.\n"
      "\tТрепетание предсердий.\n"
      "\tМиграция водителя ритма по предсердиям.\n"
      "ЧСС\n"
      "\tСредняя ЧСС в пределах нормы.\n"
      "\tЦиркадный индекс в пределах нормы.\n"
      "\tЦиркадный индекс снижен.\n"
      "\tЭпизоды синусовой тахикардии при физической нагрузке.\n"
      "\tЭпизоды синусовой брадикардии в ночные часы.\n"
      "Эктопическая активность\n"
      "\tНаджелудочковая эктопическая активность не выявлена.\n"
      "\tРедкая одиночная наджелудочковая экстрасистолия.\n"
      "\tЖелудочковая эктопическая активность не выявлена.\n"
      "\tРедкая одиночная мономорфная желудочковая экстрасистолия.\n"
      "\tЧастая полиморфная желудочковая экстрасистолия.\n"
      "Паузы\n"
      "\tПаузы ритма не зарегистрированы.\n"
      "\tПаузы ритма за счет синоатриальной блокады II степени.\n"
      "Сегмент S-T\n"
      "\tДиагностически значимых смещений сегмента S-T не выявлено.\n"
      "\tЭпизоды горизонтальной депрессии сегмента S-T.\n"
      "\tЭпизоды элевации сегмента S-T.\n"
      "Интервалы\n"
      "\tИнтервал P-Q в пределах нормы.\n"
      "\tИнтервал Q-T в пределах нормы.\n"
      "\tУдлинение интервала QTc.\n"
      "Заключение\n"
      "\tРекомендована консультация кардиолога.\n"
      "\tРекомендовано повторное суточное мониторирование.\n";
  return platform::Utf8ToCp1251(kTree);
}

}  // namespace report
