#pragma once
// What the frame keeps of the recorder link: the device list ("DevNames.vqc",
// workstation/recorder/bt_device_list.h) and the antenna link the wizards
// and the live-ECG check use. The link runs over the real antenna (FTDI),
// or over the simulated antenna and recorder when the profile value
// "Settings"/"SimulatedRecorder" is 1 or VELMORA_SIMRECORDER=1 is set (for
// demonstration and tests).

#include <filesystem>
#include <memory>

#include "workstation/recorder/bt_antenna.h"
#include "workstation/recorder/bt_device_list.h"

namespace platform {
class Profile;
}
class IUserPrompt;

// The antenna port and the link over it, logging to "screenscapture.log"
// in the program folder.
struct RecorderLink {
  RecorderLink(const platform::Profile& profile, const std::filesystem::path& programFolder, IUserPrompt* prompt);
  ~RecorderLink();
  bool simulated = false;
  std::unique_ptr<LinkPort> port;
  std::unique_ptr<CBtAntenna> antenna;
};

// Whether the simulated recorder replaces the antenna.
bool UseSimulatedRecorder(const platform::Profile& profile);
