#pragma once
// Beat lists made from R-R series, for the tests of the beat analysers.

#include <cstdint>
#include <vector>

#include "workstation/core/records.h"

namespace beatseries {

// One beat: class normal, R-R before in ms, position set by Build().
inline QrsBeatRecord Beat(std::int32_t rr, std::int32_t cls = BeatClass::Normal, std::int32_t flags = 0,
                          std::int32_t rhythm = 0) {
  QrsBeatRecord b;
  b.nRR = rr;
  b.nClass = cls;
  b.nFlags = flags;
  b.nRhythm = rhythm;
  b.nShab = 0;
  return b;
}

// A calculated list: the zero record, the first detected beat (at 1 s),
// then `beats` at positions that follow their R-R; nRRNext filled.
inline std::vector<QrsBeatRecord> Build(const std::vector<QrsBeatRecord>& beats) {
  std::vector<QrsBeatRecord> list;
  QrsBeatRecord zero;
  zero.nRR = 1000;
  list.push_back(zero);
  QrsBeatRecord first = Beat(1000);
  first.nPos = 400;
  list.push_back(first);
  std::int64_t pos = 400;
  for (QrsBeatRecord b : beats) {
    pos += MsToFrames(std::int64_t(b.nRR));
    b.nPos = static_cast<std::int32_t>(pos);
    list.push_back(b);
  }
  for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i].nRRNext = list[i + 1].nRR;
  list.back().nRRNext = list.back().nRR;
  return list;
}

inline std::vector<QrsBeatRecord> FromRR(const std::vector<std::int32_t>& rrs) {
  std::vector<QrsBeatRecord> beats;
  for (std::int32_t rr : rrs) beats.push_back(Beat(rr));
  return Build(beats);
}

}  // namespace beatseries
