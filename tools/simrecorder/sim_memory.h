#pragma once
// Builds a recorder's memory for the simulated recorder and the tests: the
// ECG memory image (31 header blocks, the compressed stream, with dropped
// groups and kind-1 events on request) from three channels of samples,
// and the samples a correct decoder must give back for it.
//
// The encoder is the forward transform of the stream's inverse transform
// (an orthonormal 32-point DCT-II over blocks that overlap by 4 samples),
// quantised to the stream's steps (8 for the coefficients, 1 or 8 for the
// DC value). The expected samples are the inverse transform of what was
// coded, computed here on its own from the definition, so a decoder is
// checked against the stream's definition rather than against itself.

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "workstation/core/record_header.h"

namespace simrecorder {

struct EcgMemorySpec {
  // Interleaved samples (channel 1, 2, 3 per instant); a whole number of
  // 28-instant frames is coded, the rest dropped.
  std::vector<std::int16_t> samples;
  bool newVariant = true;      // DC x 8 (firmware after 2008-04-10)
  RecorderClock start;         // header 0x210
  std::string patientName;     // UTF-8, into the area at 0x220
  std::vector<std::uint32_t> buttonEvents;  // kind-2 entries, 5-s units
  // Groups (32 blocks each, >= 1) whose map bit is cleared; their blocks
  // are filled with noise and left out of the stream.
  std::set<int> droppedGroups;
  // Blocks named by kind-1 events: from each, the rest of its group is
  // noise and left out of the stream.
  std::set<std::uint32_t> kind1Blocks;
};

struct EcgMemory {
  std::vector<std::uint8_t> image;      // whole blocks
  std::vector<std::int16_t> expected;   // the frames coded, decoded (interleaved)
  std::int64_t frames = 0;
};

EcgMemory BuildEcgMemory(const EcgMemorySpec& spec);

// Appends values least significant bit first.
class BitWriter {
 public:
  void Put(std::uint32_t value, int bits);
  // One coefficient code for a value in -255..255.
  void PutCode(int value);
  std::vector<std::uint8_t>& Bytes() { return m_bytes; }
  std::size_t BitCount() const { return m_bits; }

 private:
  std::vector<std::uint8_t> m_bytes;
  std::size_t m_bits = 0;
};

}  // namespace simrecorder
