#pragma once
// The monitor file (*.ecg) as the converter reads it, and the decoding of
// its blocks.
//
// Layout (little-endian):
//   0       512 B   device header: u16 monitoring id @8, device text @10
//                   (12 B), u32 device number @18, u8 sample width @28
//                   (16 = int16 samples, else packed 12-bit), u16 gain @39
//   512     512 B   PatientCard
//   1024    512 B   BP blocks, as many as follow: u16 id, 'A', then up to 31
//                   entries of 16 B from 3: u32 sample counter (0 or
//                   0xFFFFFFFF ends the block), u16 pulse, systolic,
//                   diastolic, error code, status (low two bits 0 = outside
//                   the schedule, bit 2 = patient motion), 2 B unused
//   0x8400  2048 B  ECG blocks to the end of the file: u16 id, u8 type
//                   (0x01, 0x32, 0x45, 0x58), u32 counter of the first
//                   sample @3, u8 flags @7 (bit 0 = event button), samples
//                   from 8, activity u16 @2042 (type 0x01) or u8 @2047
//                   (types 0x32, 0x58)

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "workstation/core/s_ad.h"

inline constexpr std::size_t kMonitorHeaderSize = 512;
inline constexpr std::size_t kMonitorCardOffset = 512;
inline constexpr std::size_t kMonitorBpOffset = 1024;
inline constexpr std::size_t kMonitorBpBlockSize = 512;
inline constexpr std::size_t kMonitorBpEntries = 31;
inline constexpr std::size_t kMonitorEcgOffset = 0x8400;
inline constexpr std::size_t kMonitorEcgBlockSize = 2048;
inline constexpr std::size_t kEcgSampleAreaOffset = 8;
inline constexpr int kMaxSamplesPerBlock = 1017;

inline constexpr std::uint8_t kEcgBlockType1 = 0x01;
inline constexpr std::uint8_t kEcgBlockType32 = 0x32;
inline constexpr std::uint8_t kEcgBlockType45 = 0x45;
inline constexpr std::uint8_t kEcgBlockType58 = 0x58;

struct MonitorHeader {
  std::array<std::uint8_t, kMonitorHeaderSize> bytes{};

  std::uint16_t MonitoringId() const;
  // Raw bytes of the 12-byte device text up to its NUL, at most 11.
  std::string DeviceTextBytes() const;
  std::uint32_t DeviceNumber() const;
  bool Samples16() const { return bytes[28] == 16; }
  std::uint16_t Gain() const;
};

// How the samples of one ECG block are laid out.
struct EcgBlockLayout {
  enum class Activity { None, U16At2042, U8At2047 };
  int n = 0;                  // samples per channel
  int storedChannels = 3;     // int16 values per sample (16-bit layouts)
  bool packed12 = false;
  bool synthesizeThird = false;
  Activity activity = Activity::None;
};

// The layout of a block of `type` in a file whose header says 16-bit samples
// or not, with `cardChannels` from card byte 501. nullopt for a type the
// file cannot hold: not one of the four, or 0x01/0x32 with packed samples
// (453 packed samples do not fit those layouts).
std::optional<EcgBlockLayout> EcgLayoutFor(std::uint8_t type, bool samples16, int cardChannels);

// Decodes the n samples of `block` (2048 bytes) into `out` (3 * n values,
// channel 1, 2, 3 per sample). Channels the block does not hold are 0; a
// third lead to synthesize is left 0 for the caller.
void DecodeEcgSamples(const std::uint8_t* block, const EcgBlockLayout& layout, std::int16_t* out);

// Frame i of a packed 12-bit sample area (the 12-bit values shifted left
// by 4, read as int16).
void UnpackSamples12(const std::uint8_t* area, int i, std::int16_t out[3]);

// The activity value of a block (types 0x01: u16 at 2042, at most 255;
// 0x32 and 0x58: the byte at 2047); nullopt for blocks without one.
std::optional<std::uint8_t> EcgBlockActivity(const std::uint8_t* block, const EcgBlockLayout& layout);

// One BP result entry turned into a measurement: time = counter - start
// counter (samples), pressures and derived values, flags 1 for an error,
// 0x80 outside the schedule, 0x40 patient motion.
S_AD BpEntryToMeasurement(const std::uint8_t* entry, std::uint32_t startCounter);
