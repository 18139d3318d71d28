/*
 * Names the files that accompany a record and builds their contents in memory, leaving the writing
 * to the caller.
 */
#include "recconv/side_files.h"

#include <cstring>

#include "platform/archive.h"
#include "workstation/core/activity.h"
#include "workstation/core/bp_list_file.h"

std::filesystem::path SidePath(const std::filesystem::path& record, std::string_view extension) {
  std::string s = record.string();
  const std::size_t dot = s.rfind('.');
  const std::size_t slash = s.rfind('/');
  // A dot before the last slash belongs to a folder: "run.1/rec" becomes "run.1/rec.ad", while
  // "rec.kx7" becomes "rec.ad".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    s += '.';
  else
    s.resize(dot + 1);
  return std::filesystem::path(s + std::string(extension));
}

std::vector<std::uint8_t> BuildActivityFile(const MonitorHeader& header, const PatientCard& card,
                                            int samplesPerBlock,
                                            const std::vector<std::uint8_t>& values) {
  std::vector<std::uint8_t> out(kActivityHeaderSize + values.size(), 0);
  std::memcpy(out.data(), header.bytes.data(), kMonitorHeaderSize);
  std::memcpy(out.data() + kMonitorCardOffset, card.bytes.data(), PatientCard::kSize);
  // Twelve bytes without a NUL; the 1 follows directly at 1036. Header bytes not set here stay 0.
  std::memcpy(out.data() + 1024, "accelerometr", 12);
  out[1036] = 1;
  platform::StoreU32(out.data() + 1040, std::uint32_t(samplesPerBlock));
  // An empty vector may return a null data(), which memcpy must not get even for zero bytes.
  if (!values.empty()) std::memcpy(out.data() + kActivityHeaderSize, values.data(), values.size());
  return out;
}

std::vector<std::uint8_t> BuildBpFile(const std::vector<S_AD>& measurements) {
  return SerializeBPList(measurements);
}
