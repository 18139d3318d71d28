#pragma once
// Lists of fixed-size records in the framework archive form: the element
// count (16-bit, or FF FF and a 32-bit count), then every record raw in
// list order. Works for any record type with kSize, Encode and Decode.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/archive.h"

template <class Record>
void StoreRecordList(platform::ArchiveWriter& out, const std::vector<Record>& list) {
  out.WriteCount(static_cast<std::uint32_t>(list.size()));
  std::uint8_t buffer[Record::kSize];
  for (const Record& record : list) {
    record.Encode(buffer);
    out.WriteRaw(buffer, Record::kSize);
  }
}

// Result of a tolerant load: how many records the count announced and
// whether the input ended before all of them.
struct RecordListLoad {
  std::uint32_t announced = 0;
  std::uint32_t loaded = 0;
  bool truncated = false;
};

// Appends the records of one list to `list`. A count that the remaining
// bytes cannot hold loads the whole records that are there and reports the
// list as truncated; nothing is half-read. A count that cannot be read at
// all throws platform::ArchiveError.
template <class Record>
RecordListLoad LoadRecordList(platform::ArchiveReader& in, std::vector<Record>& list) {
  RecordListLoad result;
  result.announced = in.ReadCount();
  std::size_t fit = in.Remaining() / Record::kSize;
  std::size_t take = result.announced;
  if (take > fit) {
    take = fit;
    result.truncated = true;
  }
  list.reserve(list.size() + take);
  for (std::size_t i = 0; i < take; ++i) list.push_back(Record::Decode(in.ReadBytes(Record::kSize).data()));
  result.loaded = static_cast<std::uint32_t>(take);
  return result;
}
