#pragma once
// Builder of blood-pressure memory images (".adf") for tests: the monitor's
// memory as 512-byte blocks, with the measurement table and the pressure
// samples of each measurement.
//
// Table layout (byte 4 is the format byte, '8' for the table layout):
//   512 + 16 i   u32 start, seconds from the record start (FF FF FF FF ends)
//                u32 file offset where the samples of entry i end
//                6 bytes unused, s8 device error, u8 bit 0 = outside schedule
//   4608         int16 samples of entry 0, then of the following entries
// Old layout (format '5'):
//   512 + 2 i    u16 start in 5-second units (FF FF ends)
//   1024 + 4 i   u32 file offset where the samples of entry i end
//   4096         int16 samples
// Erased memory reads 0xFF, so every byte not written is 0xFF.

#include <cstdint>
#include <vector>

namespace cuffsynth {

struct AdfMeasurement {
  std::uint32_t startSeconds = 0;
  std::vector<std::int16_t> samples;
  std::int8_t deviceError = 0;
  bool unscheduled = false;
  bool endAtEof = false;  // write FF FF FF FF as the end offset
};

struct AdfImageSpec {
  std::uint8_t format = '8';
  std::vector<AdfMeasurement> measurements;
};

std::vector<std::uint8_t> BuildAdfImage(const AdfImageSpec& spec);

// A day of ambulatory measurements: `count` measurements spread evenly over
// `spanSeconds` from `firstSeconds`, SBP and DBP following a daily rhythm
// (lowest 12 hours after `clockStart`'s noon) with a little scatter, each
// with its generated cuff trace. `sys` and `dia` (when not null) receive
// the pressures the traces were built for.
AdfImageSpec MakeDailyBpSeries(int count, std::uint32_t firstSeconds, std::uint32_t spanSeconds,
                               std::uint32_t seed, std::vector<double>* sys = nullptr,
                               std::vector<double>* dia = nullptr);
std::vector<std::uint8_t> BuildOldAdfImage(const std::vector<AdfMeasurement>& measurements);

}  // namespace cuffsynth
