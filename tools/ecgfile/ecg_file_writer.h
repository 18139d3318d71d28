#pragma once
// Writes monitor files (*.ecg) as a monitor stores them, for tests,
// benchmarks and `ecgsynth --format ecg`.
//
// File layout (little-endian):
//   0       512 B   device header: u16 monitoring id @8, device text @10
//                   (at most 8 bytes: the u32 device number follows @18),
//                   u8 sample width @28 (16 = int16, else packed 12-bit),
//                   u16 gain @39
//   512     512 B   PatientCard
//   1024    512 B   BP blocks: u16 id, 'A', up to 31 entries of 16 B
//                   (u32 counter, pulse, systolic, diastolic, error, status,
//                   2 B unused); unused space 0xFF
//   0x8400  2048 B  ECG blocks up to the end of the file: u16 id, u8 type,
//                   u32 counter of the first sample, u8 flags (bit 0 =
//                   event button), samples from 8, activity u16 @2042
//                   (type 0x01) or u8 @2047 (types 0x32, 0x58)
//
// Samples per block (n) and layout:
//   type 0x01: 1017 x 1 channel, 508 x 2 or 339 x 3 int16 (by card channels)
//   type 0x32: 509 x 2 int16;  0x58: 339 x 3 int16;  0x45: 340 x 3 int16
//   packed (sample width not 16), types 0x45 and 0x58: 453 x 3 channels of
//   12 bits, 9 bytes per two frames (see PackSamples12).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "monprog/patients/patient_card.h"
#include "platform/oletime.h"

namespace ecgfile {

inline constexpr std::size_t kDeviceHeaderSize = 512;
inline constexpr std::size_t kCardOffset = 512;
inline constexpr std::size_t kBpOffset = 1024;
inline constexpr std::size_t kBpBlockSize = 512;
inline constexpr std::size_t kBpEntriesPerBlock = 31;
inline constexpr std::size_t kEcgOffset = 0x8400;
inline constexpr std::size_t kEcgBlockSize = 2048;
inline constexpr std::size_t kMaxBpBlocks = (kEcgOffset - kBpOffset) / kBpBlockSize;

inline constexpr std::uint8_t kType1 = 0x01;
inline constexpr std::uint8_t kType32 = 0x32;
inline constexpr std::uint8_t kType45 = 0x45;
inline constexpr std::uint8_t kType58 = 0x58;

// Offset of ECG block k in a monitor file.
constexpr std::size_t EcgBlockOffset(std::size_t k) { return kEcgOffset + k * kEcgBlockSize; }

// One blood-pressure result as the monitor stores it.
struct BpEntry {
  std::uint32_t counter = 0;  // sample counter of the measurement
  std::uint16_t pulse = 0;
  std::uint16_t systolic = 0;
  std::uint16_t diastolic = 0;
  std::uint16_t error = 0;
  std::uint16_t status = 1;   // low two bits 0 = outside the schedule; bit 2 = motion
};

// The counter of block `beforeBlock` jumps by `missingSamples` beyond the
// previous block's end (a gap in the recording).
struct Gap {
  std::size_t beforeBlock = 0;
  std::uint32_t missingSamples = 0;
};

struct EcgFileOptions {
  std::uint16_t monitoringId = 0x2A17;
  // The card's identifier; by default equal to monitoringId.
  std::optional<std::uint16_t> cardMonitoringId;
  std::string deviceText = "QEN7";  // at most 8 bytes are stored
  std::uint32_t deviceNumber = 1234;
  std::uint16_t gain = 20480;
  bool packed12 = false;             // sample width byte 12 instead of 16
  std::uint8_t blockType = kType58;
  std::uint32_t startCounter = 0;    // card offset 7
  std::uint32_t firstCounter = 0;    // counter of the first ECG block
  bool patientPresent = true;        // card offset 15
  std::vector<Gap> gaps;
  // Input frames whose block gets the event-button bit.
  std::vector<std::uint64_t> eventFrames;
  // Activity value per block; blocks beyond the list get (k * 7) % 64.
  std::vector<std::uint16_t> activity;
  std::vector<BpEntry> bp;           // at most kMaxBpBlocks * 31 are stored
  // The frames are record samples (200 units per millivolt) rather than the
  // monitor's own: each is stored as MonitorSample(v, gain), so that the
  // converter's scaling gives the frames back.
  bool recordUnits = false;
};

// The monitor sample that the converter's scaling ((v * gain / 20480) >> 4)
// turns into `recordSample`, limited to what 16 bits hold; 0 for gain 0.
std::int16_t MonitorSample(std::int16_t recordSample, std::uint16_t gain);

// Samples per channel of a block (n), or 0 for a layout the file format
// does not have.
int SamplesPerBlock(std::uint8_t type, bool packed12, int cardChannels);

// Packs frame i (three 12-bit values, the low 12 bits of each) into a
// sample area: i even fills bytes o..o+4 (low nibble of o+4), i odd bytes
// o..o+4 (high nibble of o), o = 9 * i / 2.
void PackSamples12(std::uint8_t* area, int i, const std::uint16_t values[3]);

// A card with plausible defaults for synthetic files: 400 Hz, 3 channels,
// a named male patient born 1970-01-01, 175 cm, 80 kg, sleep 22:30-06:30,
// no blood pressure.
PatientCard DefaultCard();

// Produces frames [first, first + out.size() / 3) as interleaved triples.
using FrameSource = std::function<void(std::uint64_t first, std::span<std::int16_t> out)>;

// Writes a monitor file of `frameCount` frames (the last block is padded
// with zero samples). The card is stored with the start counter, presence
// byte, identifier and `start` as its date of writing; everything else as
// given. Written through a temporary file and rename.
[[nodiscard]] bool WriteEcgFile(const std::filesystem::path& path, std::uint64_t frameCount,
                  const FrameSource& frames, const platform::DateTime& start,
                  const PatientCard& card, const EcgFileOptions& options,
                  std::error_code* ec = nullptr);

// The same from interleaved frames in memory.
[[nodiscard]] bool WriteEcgFile(const std::filesystem::path& path, std::span<const std::int16_t> frames,
                  const platform::DateTime& start, const PatientCard& card,
                  const EcgFileOptions& options, std::error_code* ec = nullptr);

// The file's bytes in memory (small fixtures).
std::vector<std::uint8_t> BuildEcgFile(std::span<const std::int16_t> frames,
                                       const platform::DateTime& start, const PatientCard& card,
                                       const EcgFileOptions& options);

}  // namespace ecgfile
