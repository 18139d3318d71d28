// Reads a recorder's memory without a window: the blood-pressure memory
// into NAME.adf and the ECG memory into NAME.kx7 in FOLDER, from the
// simulated recorder (default) or through the real antenna.
//
//   simrecorder FOLDER [--name NAME] [--minutes N] [--gap] [--stream]
//               [--antenna] [--device ADDRESS-HEX]

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/simrecorder/sim_demo.h"
#include "workstation/core/user_prompt.h"
#include "workstation/recorder/ftdi_port.h"
#include "workstation/recorder/memory_read.h"
#include "workstation/recorder/recorder_session.h"

namespace {

// Answers Ok to whatever is asked and prints the text to stderr, so a prompt from the link does
// not hold up an unattended run and stdout keeps only the results. The lengths go to fprintf
// because a string_view need not end in a zero byte.
class PrintPrompt : public IUserPrompt {
 public:
  MsgResult MessageBox(std::string_view text, std::string_view caption, MsgButtons, MsgIcon) override {
    std::fprintf(stderr, "%.*s: %.*s\n", int(caption.size()), caption.data(), int(text.size()), text.data());
    return MsgResult::Ok;
  }
};

int Usage() {
  std::fprintf(stderr, "usage: simrecorder FOLDER [--name NAME] [--minutes N] [--gap] [--stream] [--antenna] [--device HEX12]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::filesystem::path folder = argv[1];
  std::string name = "recording";
  double minutes = 20;
  bool gap = false, stream = false, antenna = false;
  std::string address;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    // A value option that comes last has no value to take, fails its own test and falls through to
    // the usage text, just as an unknown word does.
    if (a == "--name" && i + 1 < argc) name = argv[++i];
    else if (a == "--minutes" && i + 1 < argc) minutes = std::atof(argv[++i]);
    else if (a == "--gap") gap = true;
    else if (a == "--stream") stream = true;
    else if (a == "--antenna") antenna = true;
    else if (a == "--device" && i + 1 < argc) address = argv[++i];
    else return Usage();
  }
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  PrintPrompt prompt;
  std::unique_ptr<LinkPort> port;
  BtDevice device;
  if (antenna) {
    port = std::make_unique<FtdiPort>();
    if (address.size() != 12) return Usage();
    // Two hex digits make one byte, in the order typed: 1122334455AB gives address[0] = 0x11 and
    // address[5] = 0xAB.
    for (int i = 0; i < 6; ++i) device.address[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::stoi(address.substr(static_cast<std::size_t>(2 * i), 2), nullptr, 16));
  } else {
    // The demo is set up through its own type, because Recorder() is out of reach once it moves
    // into the LinkPort pointer. Address and name are taken from the simulated recorder, so a
    // connect request finds it by address.
    auto demo = std::make_unique<simrecorder::DemoAntenna>(minutes);
    if (gap) demo->Recorder().faults.timing = simrecorder::Faults::Timing::Gap;
    demo->Recorder().faults.streamChunks = stream;
    device.address = demo->Recorder().state.address;
    device.SetRawName(demo->Recorder().state.name);
    port = std::move(demo);
  }
  // port and prompt are declared earlier, so they outlive the link that is handed them.
  CBtAntenna link(*port, kDefaultAntennaSerial, LinkLog(folder / kLinkLogFile), &prompt);
  RecorderSession session(link);
  const DeviceInfo info = session.ReadDeviceInfo(device, false, true);
  if (!info.opened || info.failed) {
    std::fprintf(stderr, "no device information (Code %s)\n", info.code.Text().c_str());
    return 1;
  }
  char serial[16];
  // At least four digits with leading zeros: 57 becomes 0057, and a missing identity gives 0000.
  std::snprintf(serial, sizeof serial, "%.4d", info.identity ? info.identity->serial : 0);
  const std::int64_t firmware = info.identity && info.identity->FirmwareTime() ? *info.identity->FirmwareTime() : 0;
  std::printf("recorder N %s, %s, battery%s\n", serial, StatusStateText(*info.status).c_str(),
              BatteryTextRead(info.status->battery).c_str());
  const auto outcomes = RunHeadlessRead(link, device, folder, folder / (name + ".adf"), folder / (name + ".kx7"), serial, firmware);
  // Success takes two outcomes, each both written and complete. A file written from a partial read
  // is still reported by its path, yet the exit code becomes 1.
  int rc = outcomes.size() == 2 ? 0 : 1;
  for (const ReadOutcome& o : outcomes) {
    std::printf("%s: %lld of %lld blocks%s, %s%s\n", o.bp ? "blood pressure" : "ECG", static_cast<long long>(o.done),
                static_cast<long long>(o.total), o.complete ? "" : " (incomplete)",
                o.written ? o.path.c_str() : "nothing written: ", o.written ? "" : o.error.c_str());
    if (!o.written || !o.complete) rc = 1;
  }
  return rc;
}
