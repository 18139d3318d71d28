/*
 * Converts the cuff measurement list between file bytes and records, and tidies what was read.
 * ParseBPList keeps implausible records but flags them, so list positions are unchanged;
 * ClampBPTimes is a separate step that needs the record length.
 */
#include "workstation/core/bp_list_file.h"

#include "platform/archive.h"
#include "workstation/core/record_lists.h"

bool PlausibleMeasurement(const S_AD& m) {
  const auto in = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
  // A pulse of 0 passes as not measured, and the product may reach 300 * 300 / 100 = 900.
  return in(m.nSys, kCuffPressureMin, kCuffPressureMax) && in(m.nDia, kCuffPressureMin, kCuffPressureMax) &&
         (m.nPulse == 0 || in(m.nPulse, kCuffPulseMin, kCuffPulseMax)) &&
         in(m.nPulsePressure, -kCuffPressureMax, kCuffPressureMax) && in(m.nMean, 0, kCuffPressureMax) &&
         in(m.nProduct, 0, kCuffPressureMax * kCuffPulseMax / 100);
}

BPListLoad ParseBPList(std::span<const std::uint8_t> bytes) {
  BPListLoad result;
  platform::ArchiveReader in(bytes);
  try {
    RecordListLoad load = LoadRecordList(in, result.list);
    result.damaged = load.truncated || !in.AtEnd();
  } catch (const platform::ArchiveError&) {
    result.damaged = true;
  }
  // Runs after a read error too, so records already in the list are still checked.
  for (S_AD& m : result.list) {
    if (m.Valid() && !PlausibleMeasurement(m)) {
      m.nFlags |= S_AD::kFlagExcluded;
      ++result.implausible;
    }
  }
  return result;
}

std::vector<std::uint8_t> SerializeBPList(const std::vector<S_AD>& list) {
  platform::ArchiveWriter out;
  StoreRecordList(out, list);
  return out.Take();
}

std::size_t ClampBPTimes(std::vector<S_AD>& list, SampleIndex frames) {
  const auto before = list.size();
  // Negative times go first; the loop below then only has to cap the upper side.
  std::erase_if(list, [](const S_AD& m) { return m.nTime < 0; });
  for (S_AD& m : list)
    if (m.nTime > frames) m.nTime = static_cast<std::int32_t>(frames);
  return before - list.size();
}
