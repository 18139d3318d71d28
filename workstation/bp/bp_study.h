#pragma once
// The blood-pressure study of an open record, as the BP view drives it:
// building the measurement list from the record's side files, the
// statistics, the comments, and the trace of a selected measurement.
//
// The document (CQuorvelDoc) keeps the list, the memory-image mapping and
// the list-built and statistics-done flags; BpStudy keeps what only the BP
// pages read (the analysis block, the statistics, the measurement context
// and the loaded trace). One BpStudy belongs to one document; it runs on
// the interface thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "workstation/bp/bp_analysis.h"
#include "workstation/bp/bp_memory_image.h"
#include "workstation/bp/measure_oscillogram.h"
#include "workstation/bp/osc_context.h"

class CQuorvelDoc;

struct BpStudy {
  OscContext ctx;
  OscTraceBuffers buffers;
  std::uint8_t nFileFormat = 0;  // byte 4 of the memory image as it was found
  std::uint8_t nFormat = 0;      // '8' once the list was built
  BpAnalysisResult analysis;

  // The trace on the signal page.
  int nLoadedIndex = -1;         // list index of the measurement shown, -1 none
  std::vector<std::int16_t> trace;
  OscDisplay display;

  // The memory image over the document's mapping (empty without one).
  BPMemoryImage Image(CQuorvelDoc& doc) const;
};

// CViewGraphADLeft::RaschetAD: does nothing while the document's
// statistics-done flag is set. Otherwise builds the list once per document
// (the stored list first when `loadStoredList`, else or when that is empty
// the memory image's table), then, for a non-empty list, the analysis and
// the comments, and sets the flag.
void RaschetAD(CQuorvelDoc& doc, BpStudy& study, bool loadStoredList);

// Loads the trace of list measurement `index` for the signal page and runs
// the display measurement on it. The trace is the image entry whose start
// is the measurement's time, so a list from the stored file, or one with
// entries skipped, never shows another measurement's trace. Nothing happens
// when `index` is already loaded or there is no memory image; a
// measurement without an entry gets an empty trace. Returns whether the
// loaded trace changed.
bool SelectMeasurementTrace(CQuorvelDoc& doc, BpStudy& study, std::size_t index);

// After any change of the list or of the norms: the statistics are computed
// again on the next RaschetAD, and the document is modified.
void MarkBpListChanged(CQuorvelDoc& doc);
