/*
 * Turns truth text into beats and episodes, and loads that text from a plain or gzip file.
 * ReadTruth collects the whole file in memory and hands it to ParseTruth, which cuts it into
 * lines, splits each into words and decides by the first word what the line is. The first
 * malformed line ends the parse and the beats and episodes gathered so far are dropped. Lines of
 * other kinds are passed over but still counted, so error numbers match the file.
 */
#include "tools/truthfile/truth_file.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace truthfile {

namespace {

// Counting '\r' as space makes lines with Windows endings parse alike: "720 3\r" gives the words
// "720" and "3".
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into at most `n` words; returns how many it found.
int Words(std::string_view line, std::string_view* words, int n) {
  int count = 0;
  std::size_t i = 0;
  while (i < line.size() && count < n) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    const std::size_t begin = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    // Trailing spaces leave begin at the end of the line, and this test keeps them from counting
    // as an empty word.
    if (i > begin) words[count++] = line.substr(begin, i - begin);
  }
  return count;
}

// Accepts a word only if all of it is a number that fits 64 bits: "12x", "+5" and an overflowing
// value all fail.
bool Number(std::string_view word, std::int64_t& out) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

void SetError(std::string* error, std::size_t line, const char* what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
}

}  // namespace

std::int64_t Truth::End() const {
  std::int64_t end = beats.empty() ? 0 : beats.back().pos;
  for (const Episode& e : episodes) end = std::max(end, e.End());
  return end;
}

std::optional<Truth> ParseTruth(std::string_view text, std::string* error) {
  Truth truth;
  std::size_t lineNo = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    // A last line without a newline is still parsed; npos then empties the text and ends the loop.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++lineNo;
    std::string_view w[4];
    const int n = Words(line, w, 4);
    if (n == 0) continue;
    if (w[0] == "episode") {
      Episode e;
      // The word count is tested first, so w[2] and w[3] are read only when they were filled.
      // Words past the fourth are ignored.
      if (n < 4 || !Number(w[2], e.start) || !Number(w[3], e.length) || e.length < 0) {
        SetError(error, lineNo, "an episode needs KIND START LENGTH");
        return std::nullopt;
      }
      e.kind = std::string(w[1]);
      truth.episodes.push_back(std::move(e));
      continue;
    }
    // A leading '-' counts as a beat line too, so "-x 1" is an error and not a skipped line.
    if (!std::isdigit(static_cast<unsigned char>(w[0][0])) && w[0][0] != '-') continue;  // another line kind
    Beat b;
    std::int64_t cls = 0;
    if (n < 2 || !Number(w[0], b.pos) || !Number(w[1], cls)) {
      SetError(error, lineNo, "a beat needs POSITION CLASS");
      return std::nullopt;
    }
    b.cls = static_cast<int>(cls);
    truth.beats.push_back(b);
  }
  return truth;
}

std::optional<Truth> ReadTruth(const std::filesystem::path& path, std::string* error) {
  // gzread passes a file that is not compressed through unchanged.
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) {
    if (error) *error = "cannot open";
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 16];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  // A truncated stream ends without a read error but leaves one behind.
  int code = Z_OK;
  const char* message = gzerror(file, &code);
  // The message belongs to the gzFile and must be copied before gzclose frees it.
  const std::string reason = message ? message : "";
  gzclose(file);
  if (got < 0 || (code != Z_OK && code != Z_STREAM_END)) {
    if (error) *error = "cannot read: " + reason;
    return std::nullopt;
  }
  return ParseTruth(text, error);
}

std::string RecordName(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  // The order matters: "rec.truth.gz" loses ".gz", then ".truth", and becomes "rec". A name that
  // consists of the suffix alone is kept, so the result is not emptied.
  for (const std::string_view suffix : {std::string_view(".gz"), std::string_view(".truth")})
    if (name.size() > suffix.size() && name.ends_with(suffix)) name.resize(name.size() - suffix.size());
  return name;
}

}  // namespace truthfile
