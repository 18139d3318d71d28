#pragma once
// Building the record's blood-pressure measurement list: from the stored
// list (side file "ad") when asked and present, else from the measurement
// table of the memory image ("adf"), re-measuring every trace.
//
// The builder works on what the document holds (the list, the image over
// its mapping, the record length) so that it runs without a document; the
// document adapter (bp_document.h) opens and maps the files.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "workstation/bp/bp_memory_image.h"
#include "workstation/bp/measure_oscillogram.h"
#include "workstation/bp/osc_context.h"
#include "workstation/core/records.h"
#include "workstation/core/s_ad.h"

// Measurement i's trace for the signal page and the re-measurement: the
// samples of table entry i and its device error code (0 for the old
// layout). An index past the table gives no samples and 0.
struct LoadedOscillogram {
  std::vector<std::int16_t> samples;
  std::int32_t nError = 0;
};
LoadedOscillogram LoadOscillogram(const BPMemoryImage& image, std::size_t i);

// Drops measurements whose time is below 0 or above `frames` (the record's
// sample count); returns how many were dropped.
std::size_t DropMeasurementsOutsideRecord(std::vector<S_AD>& list, SampleIndex frames);

struct BpListBuildResult {
  bool bFromTable = false;        // built from the table: the document is modified
  bool bFormatFixed = false;      // the image's erased format byte was rewritten
  bool bStoredDamaged = false;    // the stored list was truncated or corrupt
  std::size_t nStored = 0;        // measurements kept from the stored list
  std::size_t nDropped = 0;       // stored measurements outside the record
};

// Builds `list` (emptied first). `storedList`: the bytes of the "ad" file
// when the stored list is to be loaded and the file could be read. `image`
// may be empty (no memory image). `frames`: the record's sample count.
BpListBuildResult BuildMeasurementList(std::vector<S_AD>& list,
                                       std::optional<std::span<const std::uint8_t>> storedList,
                                       BPMemoryImage& image, SampleIndex frames, OscContext& ctx,
                                       OscTraceBuffers& buffers);
