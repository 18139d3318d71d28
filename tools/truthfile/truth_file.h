#pragma once
// Truth files: one line per beat "POSITION CLASS" (400 Hz frames) and one
// per rhythm stretch "episode KIND START LENGTH". Other line kinds (added by
// newer generators) are skipped. The file may be gzip-compressed; it is read
// the same way.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace truthfile {

struct Beat {
  std::int64_t pos = 0;
  int cls = 0;
};

struct Episode {
  std::string kind;  // AF, AFL, SINUS, NOISE, PAUSE, ...
  std::int64_t start = 0;
  std::int64_t length = 0;
  std::int64_t End() const { return start + length; }
};

struct Truth {
  std::vector<Beat> beats;        // in file order
  std::vector<Episode> episodes;  // in file order
  // The last frame the truth speaks of: the later of the last beat and the
  // end of the last episode.
  std::int64_t End() const;
};

// Parses the text of a truth file. On a malformed line returns nothing and
// sets `error` ("line N: ...").
std::optional<Truth> ParseTruth(std::string_view text, std::string* error = nullptr);

// Reads and parses a plain or gzip-compressed truth file.
std::optional<Truth> ReadTruth(const std::filesystem::path& path, std::string* error = nullptr);

// The record's name: the file name without ".gz" and ".truth".
std::string RecordName(const std::filesystem::path& path);

}  // namespace truthfile
