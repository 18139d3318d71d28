#pragma once
// The analysis state side file "z2": the beat list, then the mark list,
// each as an archive count followed by the raw records (128 and 48 bytes).
// Nothing else is stored in it.
//
// Loading is tolerant: what can be read is kept, the rest is reported, so a
// damaged file never crashes the program and never loses what it holds.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "workstation/core/records.h"

struct AnalysisState {
  std::vector<QrsBeatRecord> beats;
  std::vector<MarkRecord> marks;
};

struct AnalysisStateLoad {
  AnalysisState state;
  bool damaged = false;  // truncated, unreadable or trailing bytes
};

AnalysisStateLoad ParseAnalysisState(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> SerializeAnalysisState(const std::vector<QrsBeatRecord>& beats,
                                                 const std::vector<MarkRecord>& marks);

// What a check of loaded records changed.
struct RecordRepairs {
  std::size_t dropped = 0;
  std::size_t repaired = 0;
  bool Any() const { return dropped != 0 || repaired != 0; }
  RecordRepairs& operator+=(const RecordRepairs& o) {
    dropped += o.dropped;
    repaired += o.repaired;
    return *this;
  }
};

// Beats of a record of `frames` frames: a position outside 0..frames drops
// the beat; a template slot outside 0..39 (other than "not classified")
// becomes "not classified"; the list ends sorted by position.
RecordRepairs CheckBeats(std::vector<QrsBeatRecord>& beats, SampleIndex frames);

// Marks: a type outside 0..44, a negative length or a start outside
// 0..frames drops the mark; a mark running past the end is cut there.
RecordRepairs CheckMarks(std::vector<MarkRecord>& marks, SampleIndex frames);
