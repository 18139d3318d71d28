/*
 * Puts received frames into three 65536-sample rings that share one write and one read position;
 * both are 16-bit and so wrap exactly at the ring's end. Accept moves the writer, Take the reader,
 * and equal positions mean nothing waits.
 */
#include "monprog/probe_rings.h"

#include <cstdio>

namespace monprog {

void ProbeRings::Reset() {
  for (auto& r : m_ring) r.fill(0);
  m_write = m_read = 0;
  m_started = false;
  m_last = -1;
}

// Packet numbers advance by frames: after packet 100, a 32-frame packet 196 skips 64 positions
// (196 - 32 - 100).
std::optional<std::string> ProbeRings::Accept(std::uint32_t packet, std::span<const std::int8_t> frames) {
  const std::size_t n = frames.size() / 3;
  if (n == 0 || std::int64_t(packet) == m_last) return std::nullopt;
  // Lost packets: the zeros written ahead stand for them. The first packet
  // has nothing before it to lose.
  if (m_last >= 0 && m_last + std::int64_t(n) < std::int64_t(packet))
    m_write = std::uint16_t(m_write + (std::int64_t(packet) - std::int64_t(n) - m_last));
  for (std::size_t i = 0; i < n; ++i) {
    for (int c = 0; c < 3; ++c) m_ring[std::size_t(c)][m_write] = frames[i * 3 + std::size_t(c)];
    ++m_write;
  }
  for (int i = 0; i < kZerosAhead; ++i)
    for (auto& r : m_ring) r[std::uint16_t(m_write + i)] = 0;
  // Stays set once passed, even when the position wraps to 0, until Reset.
  if (m_write > kStartedAbove) m_started = true;
  const std::uint32_t dn = m_last < 0 ? 0 : std::uint32_t(std::int64_t(packet) - m_last);
  m_last = packet;
  if (!m_started) return std::nullopt;
  char buf[120];
  std::snprintf(buf, sizeof buf, "Пакет Nнач = %u получен правильно, dN = %u", packet, dn);
  return std::string(buf);
}

std::vector<std::array<std::int8_t, 3>> ProbeRings::Take(int count) {
  std::vector<std::array<std::int8_t, 3>> out;
  while (int(out.size()) < count && m_read != m_write) {
    out.push_back({m_ring[0][m_read], m_ring[1][m_read], m_ring[2][m_read]});
    ++m_read;
  }
  return out;
}

}  // namespace monprog
