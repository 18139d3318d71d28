#pragma once
// Writes a generated schedule as a monitor file (*.ecg) in the monitor's
// own units, so that the converter turns it into the record that
// WriteSynthRecord writes, sample for sample (the converter's filter off).

#include <filesystem>
#include <system_error>

#include "platform/oletime.h"
#include "tools/ecgsynth/synth_model.h"

namespace ecgsynth {

bool WriteSynthMonitorFile(const std::filesystem::path& path, const Schedule& schedule, const Options& options,
                           const platform::DateTime& start, std::error_code* ec = nullptr);

}  // namespace ecgsynth
