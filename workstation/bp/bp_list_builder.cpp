/*
 * Fills the measurement list from one of two sources. The stored list wins when at least one of
 * its measurements survives the range check; otherwise the image's table is walked, and each entry
 * that starts inside the record is measured again from its trace. A non-empty image gets its
 * format byte checked in both cases.
 */
#include "workstation/bp/bp_list_builder.h"

#include <algorithm>

#include "workstation/core/bp_list_file.h"
#include "workstation/core/units.h"

LoadedOscillogram LoadOscillogram(const BPMemoryImage& image, std::size_t i) {
  LoadedOscillogram out;
  out.samples = image.Trace(i);
  if (!image.IsOldLayout()) {
    if (const auto entry = image.TableEntry(i)) out.nError = entry->nDeviceError;
  }
  return out;
}

std::size_t DropMeasurementsOutsideRecord(std::vector<S_AD>& list, SampleIndex frames) {
  const auto before = list.size();
  std::erase_if(list, [frames](const S_AD& m) { return m.nTime < 0 || m.nTime > frames; });
  return before - list.size();
}

BpListBuildResult BuildMeasurementList(std::vector<S_AD>& list,
                                       std::optional<std::span<const std::uint8_t>> storedList,
                                       BPMemoryImage& image, SampleIndex frames, OscContext& ctx,
                                       OscTraceBuffers& buffers) {
  BpListBuildResult result;
  list.clear();

  if (storedList) {
    BPListLoad load = ParseBPList(*storedList);
    result.bStoredDamaged = load.damaged;
    list = std::move(load.list);
    result.nDropped = DropMeasurementsOutsideRecord(list, frames);
    result.nStored = list.size();
  }

  if (image.Empty()) return result;
  result.bFormatFixed = image.FixErasedFormat();
  // A stored list that is empty after the drop also falls through to the table.
  if (!list.empty()) return result;

  // A work record reused for every entry: fields the measurement does not
  // write keep their values from the entry before.
  S_AD work;
  work.nSys = 120;
  work.nDia = 80;
  // Rounded down to whole seconds: 1000 frames at 400 per second give 2.
  const SampleIndex seconds = frames / kSampleRate;
  const bool oldLayout = image.IsOldLayout();
  for (std::size_t i = 0;; ++i) {
    const auto entry = image.TableEntry(i);
    if (!entry) break;
    // Skips instead of stopping, so a later entry with an earlier start is still measured.
    if (SampleIndex(entry->nStartSeconds) >= seconds) continue;
    const LoadedOscillogram trace = LoadOscillogram(image, i);
    // Error and flags are set on each pass, so neither carries over from the entry before.
    work.nError = trace.nError;
    work.nFlags = entry->bUnscheduled ? S_AD::kFlagUnscheduled : 0;
    MeasureOscillogram(ctx, trace.samples, &work, buffers, nullptr, oldLayout);
    work.nTime = std::int32_t(SampleIndex(entry->nStartSeconds) * kSampleRate);
    list.push_back(work);
    result.bFromTable = true;
  }
  return result;
}
