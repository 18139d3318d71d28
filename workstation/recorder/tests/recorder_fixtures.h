#pragma once
// Shared fixtures of the recorder tests: a temporary program folder, a
// simulated antenna with one recorder, and samples to fill its memory.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tools/simrecorder/sim_recorder.h"
#include "workstation/core/tests/recording_prompt.h"
#include "workstation/recorder/bt_antenna.h"

namespace recfix {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// An antenna with one recorder in reach, and a link over it.
struct SimLink {
  SimLink();
  simrecorder::SimAntenna antenna;
  simrecorder::SimRecorder recorder;
  RecordingPrompt prompt;
  CBtAntenna link;
  BtDevice Device() const;
};

// Three channels of a smooth ECG-like signal (`instants` x 3, interleaved).
std::vector<std::int16_t> TestSignal(std::int64_t instants, unsigned seed = 1);

}  // namespace recfix
