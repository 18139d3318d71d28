/*
 * Gives the recorder tests a folder that lives as long as its object, a link over a simulated
 * antenna, and a repeatable signal. SimLink puts its own recorder in reach of its antenna, and
 * Device() describes that recorder so a test can open the link to it. TestSignal() supplies the
 * samples for the simulated memory.
 */
#include "recorder_fixtures.h"

#include <cmath>
#include <random>

namespace recfix {

TempFolder::TempFolder() {
  std::random_device rd;
  m_path = std::filesystem::temp_directory_path() / ("rec-test-" + std::to_string(rd()) + std::to_string(::getpid()));
  std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The overload with an error code does not throw on a file system error, which a destructor must
  // not do.
  std::filesystem::remove_all(m_path, ec);
}

SimLink::SimLink() : link(antenna, "PLRBT001", LinkLog(), &prompt) { antenna.AddRecorder(&recorder); }

BtDevice SimLink::Device() const {
  BtDevice d;
  d.address = recorder.state.address;
  d.SetRawName(recorder.state.name);
  return d;
}

std::vector<std::int16_t> TestSignal(std::int64_t instants, unsigned seed) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> noise(0.0, 2.0);
  std::vector<std::int16_t> s(static_cast<std::size_t>(instants) * 3);
  const double pi = std::acos(-1.0);
  for (std::int64_t i = 0; i < instants; ++i) {
    const double t = static_cast<double>(i) / 400.0;
    // The beat repeats every 0.8 s and peaks where the phase is 0: at t = 1.1 the remainder is
    // 0.3, so qrs is 600.
    const double phase = std::fmod(t, 0.8) - 0.3;
    const double qrs = 600.0 * std::exp(-phase * phase / (2 * 0.012 * 0.012));
    const double twave = 120.0 * std::exp(-(phase - 0.25) * (phase - 0.25) / (2 * 0.04 * 0.04));
    const double wander = 60.0 * std::sin(2 * pi * 0.2 * t);
    // The beat shrinks by channel, with factors 1.0, 0.7 and 0.4; the wander is common to all
    // three.
    for (int c = 0; c < 3; ++c)
      s[static_cast<std::size_t>(i * 3 + c)] =
          static_cast<std::int16_t>(std::lround((qrs + twave) * (1.0 - 0.3 * c) + wander + noise(rng)));
  }
  return s;
}

}  // namespace recfix
