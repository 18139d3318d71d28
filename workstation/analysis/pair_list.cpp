/*
 * Writes the pair count, then both integers of each pair, and reads them back in the same order.
 */
#include "workstation/analysis/pair_list.h"

void CPairList::Store(platform::ArchiveWriter& ar) const {
  ar.WriteCount(static_cast<std::uint32_t>(m_items.size()));
  for (const IntPair& p : m_items) {
    ar.WriteI32(p.first);
    ar.WriteI32(p.second);
  }
}

void CPairList::Load(platform::ArchiveReader& ar) {
  const std::uint32_t count = ar.ReadCount(8);
  // Pairs collect here first, so a throwing read cannot leave m_items half extended.
  std::vector<IntPair> read;
  read.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    IntPair p;
    p.first = ar.ReadI32();
    p.second = ar.ReadI32();
    read.push_back(p);
  }
  m_items.insert(m_items.end(), read.begin(), read.end());
}
