#pragma once
// The blood-pressure side file "ad": an archive count, then the raw 132-byte
// S_AD records in list order.

#include <cstdint>
#include <span>
#include <vector>

#include "workstation/core/records.h"
#include "workstation/core/s_ad.h"

struct BPListLoad {
  std::vector<S_AD> list;
  bool damaged = false;  // truncated, unreadable or trailing bytes
};

BPListLoad ParseBPList(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> SerializeBPList(const std::vector<S_AD>& list);

// Drops measurements whose time is negative; one beyond the record end gets
// the record end as its time. Returns how many were dropped.
std::size_t ClampBPTimes(std::vector<S_AD>& list, SampleIndex frames);
