#pragma once
// Training windows from real beat series with the experts' rhythm
// episodes (truth files of the AF database), one set per record so that
// cross-validation holds whole records out.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/afib-train/trainer.h"
#include "tools/truthfile/truth_file.h"
#include "workstation/core/records.h"

namespace afibtrain {

struct SeriesRecord {
  std::string name;
  truthfile::Truth truth;
  std::vector<QrsBeatRecord> beats;  // as the detector is fed (afibeval::TruthBeats)
};

// The records of `files` in the order given; false (with `error`) when one
// cannot be read.
bool LoadRecords(const std::vector<std::filesystem::path>& files, std::vector<SeriesRecord>& out,
                 std::string& error);

// Every `stride`-th window of 16 consecutive R-R values the detector would
// evaluate in the record, repaired and reduced to its network input. The
// target is the share of the window's beats that lie in an AF episode
// (flutter, junctional and sinus stretches are not AF). Windows the
// detector decides regular without the network are left out.
std::vector<Example> RecordExamples(const SeriesRecord& record, int stride);

}  // namespace afibtrain
