/*
 * Builds ADF images in memory, with a measurement table from byte 512 and the pressure samples
 * packed behind it. Both public builders share Build and differ in where the samples begin and
 * which table layout is used. MakeDailyBpSeries supplies a specification filled with synthetic
 * cuff traces.
 */
#include "tools/cuffsynth/adf_builder.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/cuffsynth/cuff_trace.h"

namespace cuffsynth {

namespace {

// Low byte first, whatever the byte order of the host.
void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// 4609 becomes 5120, while 4608 stays.
std::size_t RoundUpToBlock(std::size_t n) { return (n + 511) / 512 * 512; }

std::vector<std::uint8_t> Build(std::uint8_t format, const std::vector<AdfMeasurement>& list,
                                std::size_t samplesAt, std::size_t tableEntries) {
  if (list.size() > tableEntries) throw std::invalid_argument("too many measurements for the table");
  std::size_t total = samplesAt;
  for (const auto& m : list) total += 2 * m.samples.size();
  // Unused table entries and the tail of the last block keep the fill value 0xFF.
  std::vector<std::uint8_t> b(RoundUpToBlock(total), 0xFF);
  b[4] = format;
  std::size_t at = samplesAt;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& m = list[i];
    for (std::int16_t s : m.samples) {
      PutU16(b, at, std::uint16_t(s));
      at += 2;
    }
    // The offset just past this measurement's samples, where the next one begins: from 4608, two
    // of 100 samples end at 4808 and 5008.
    const std::uint32_t end = m.endAtEof ? 0xFFFFFFFFu : std::uint32_t(at);
    // Format '5' keeps starts, in units of 5 s, and ends in two separate arrays; 256 starts of 2
    // bytes fill 512..1023 exactly.
    if (format == '5') {
      PutU16(b, 512 + 2 * i, std::uint16_t(m.startSeconds / 5));
      PutU32(b, 1024 + 4 * i, end);
    } else {
      const std::size_t e = 512 + 16 * i;
      PutU32(b, e, m.startSeconds);
      PutU32(b, e + 4, end);
      b[e + 14] = std::uint8_t(m.deviceError);
      b[e + 15] = m.unscheduled ? 0x01 : 0x00;
    }
  }
  return b;
}

}  // namespace

std::vector<std::uint8_t> BuildAdfImage(const AdfImageSpec& spec) {
  // 512 + 256 entries of 16 bytes = 4608, so a full table ends where the samples begin.
  return Build(spec.format, spec.measurements, 4608, 256);
}

std::vector<std::uint8_t> BuildOldAdfImage(const std::vector<AdfMeasurement>& measurements) {
  return Build('5', measurements, 4096, 256);
}

AdfImageSpec MakeDailyBpSeries(int count, std::uint32_t firstSeconds, std::uint32_t spanSeconds,
                               std::uint32_t seed, std::vector<double>* sys, std::vector<double>* dia) {
  AdfImageSpec spec;
  // Dividing by count - 1 puts the last measurement at the end of the span; a single one stays at
  // `firstSeconds`.
  const double step = count > 1 ? double(spanSeconds) / (count - 1) : 0.0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t start = firstSeconds + std::uint32_t(i * step);
    const double phase = 2 * std::numbers::pi * double(start) / 86400.0;
    CuffTraceSpec t;
    // A rhythm of the day with a small scatter from the measurement number.
    t.sys = std::round(128 + 14 * std::cos(phase) + 5 * std::sin(7.3 * i + seed));
    t.dia = std::round(82 + 9 * std::cos(phase) + 3 * std::sin(5.1 * i + seed));
    t.pulseRate = 64 + 8 * std::cos(phase);
    // Each trace gets its own seed, so a series is repeatable without its traces sharing one.
    t.seed = seed + std::uint32_t(i);
    // The true pressures are appended for comparison; either pointer may be null.
    if (sys) sys->push_back(t.sys);
    if (dia) dia->push_back(t.dia);
    spec.measurements.push_back({start, GenerateCuffTrace(t), 0, false, false});
  }
  return spec;
}

}  // namespace cuffsynth
