#pragma once
// Writes a generated record file (*.kx7) of a schedule, rendering it in
// chunks so that a 24-hour record never sits in memory whole. Used by the
// generator program, the benchmarks and the test fixtures.

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "tools/ecgsynth/synth_model.h"

namespace ecgsynth {

// `startTime` is the record's start as seconds since the epoch. False (and
// `ec`, when given) when the file cannot be written; nothing is left at
// `path` then.
[[nodiscard]] bool WriteSynthRecord(const std::filesystem::path& path, const Schedule& schedule, const Options& options,
                      std::int64_t startTime, std::error_code* ec = nullptr);

}  // namespace ecgsynth
