/*
 * Chooses the antenna port once, when the link is built, and puts the same CBtAntenna over either
 * the simulated port or the FTDI one.
 */
#include "workstation/mainwnd/recorder_link.h"

#include <cstdlib>
#include <string_view>

#include "platform/paths.h"
#include "platform/profile.h"
#include "tools/simrecorder/sim_demo.h"
#include "workstation/recorder/ftdi_port.h"

bool UseSimulatedRecorder(const platform::Profile& profile) {
  // A set variable decides alone: "0" or an empty value turns the simulation off even when the
  // profile holds 1.
  if (const char* env = std::getenv("VELMORA_SIMRECORDER")) return std::string_view(env) == "1";
  return profile.GetInt("Settings", "SimulatedRecorder", 0) == 1;
}

RecorderLink::RecorderLink(const platform::Profile& profile, const std::filesystem::path& programFolder,
                           IUserPrompt* prompt)
    : simulated(UseSimulatedRecorder(profile)) {
  const std::string serial = profile.GetString("Settings", "AntennaSerial", kDefaultAntennaSerial);
  if (simulated)
    port = std::make_unique<simrecorder::DemoAntenna>(20.0, serial);
  else
    port = std::make_unique<FtdiPort>();
  // This dereferences port, so port must be set first; as the later member, antenna is also
  // destroyed before it.
  antenna = std::make_unique<CBtAntenna>(*port, serial,
                                         LinkLog(platform::ResolveNoCase(programFolder, kLinkLogFile)), prompt);
}

RecorderLink::~RecorderLink() = default;
