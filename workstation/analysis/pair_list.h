#pragma once
// CPairList: a list of pairs of 32-bit integers that the rhythm detector and
// an ECG view use, stored in the framework archive as the element count and
// then the 8 raw bytes of each pair.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/archive.h"

struct IntPair {
  std::int32_t first = 0;
  std::int32_t second = 0;
  bool operator==(const IntPair&) const = default;
};

class CPairList {
 public:
  virtual ~CPairList() = default;

  void AddTail(IntPair pair) { m_items.push_back(pair); }
  void RemoveAll() { m_items.clear(); }
  bool IsEmpty() const { return m_items.empty(); }
  std::size_t GetCount() const { return m_items.size(); }
  const std::vector<IntPair>& Items() const { return m_items; }

  void Store(platform::ArchiveWriter& ar) const;
  // Appends the pairs read; throws platform::ArchiveError on a truncated or
  // impossible count, leaving the list as it was.
  void Load(platform::ArchiveReader& ar);

 private:
  std::vector<IntPair> m_items;
};
