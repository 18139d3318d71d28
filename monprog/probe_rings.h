#pragma once
// The live ECG probe's three sample rings: the reader thread puts each
// signal part the monitor sends at the write position (zeros fill the
// packets lost before it, 384 zeros are written ahead), the timer takes the
// points to plot from the read position. The caller holds one lock around
// every call (the probe window's).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace monprog {

class ProbeRings {
 public:
  static constexpr std::size_t kSize = 65536;
  static constexpr int kZerosAhead = 384;
  static constexpr int kStartedAbove = 150;

  ProbeRings() { Reset(); }
  // Empty rings, positions 0, no packet seen, not started.
  void Reset();

  // One part: packet number and its frames (three samples a frame:
  // channels 1, 2, 3). Returns the status text when the stream has started
  // (nullopt before, and for a repeated packet).
  std::optional<std::string> Accept(std::uint32_t packet, std::span<const std::int8_t> frames);

  bool Started() const { return m_started; }
  // Samples written and not yet read; the reader never passes the writer.
  int Waiting() const { return std::uint16_t(m_write - m_read); }
  // Points a timer tick plots: 16, or 18 while more than 200 wait.
  int PointsThisTick() const { return Waiting() > 200 ? 18 : 16; }
  // Takes up to `count` frames (fewer when the reader reaches the writer).
  std::vector<std::array<std::int8_t, 3>> Take(int count);

  std::uint16_t WritePosition() const { return m_write; }
  std::uint16_t ReadPosition() const { return m_read; }
  std::int8_t At(int channel, std::uint16_t position) const { return m_ring[std::size_t(channel)][position]; }

 private:
  std::array<std::array<std::int8_t, kSize>, 3> m_ring;
  std::uint16_t m_write = 0, m_read = 0;
  bool m_started = false;
  std::int64_t m_last = -1;
};

// The chart's y of a sample of channel 0, 1 or 2 (three bands of 5 units).
inline double ProbeY(int channel, std::int8_t sample) { return sample * 5.0 / 127.0 + 10.0 - 5.0 * channel; }

}  // namespace monprog
