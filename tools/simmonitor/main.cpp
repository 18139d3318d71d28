// simmonitor: a simulated monitor on a pseudo-terminal. Prints the path of
// the terminal, which a program opens as its serial port (map "COM3" to it
// in the profile section "VolaLink"), and answers the command set until it
// is interrupted (Ctrl-C) or terminated.
//
//   simmonitor [--baud N] [--day BYTES] [--name TEXT] [--drop N] [--corrupt N]
//              [--delay MS] [--split N] [--unsupported HEX] [--failed HEX]
//              [--socket PATH]   (a Unix socket instead of a pseudo-terminal)
//              [--factory 1]     (in its factory test: writes its report as raw text)

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <csignal>
#include <unistd.h>

#include "tools/simmonitor/monitor_server.h"

int main(int argc, char** argv) {
  // The server thread keeps these blocked; main waits for them.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  simmonitor::MonitorModel model;
  int baud = 0;
  std::string socketPath;
  // Every option takes one value, so the options come in pairs.
  for (int i = 1; i < argc; i += 2) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    auto num = [&] { return v ? std::atoi(v) : 0; };
    auto hex = [&] { return std::uint8_t(v ? std::strtoul(v, nullptr, 16) : 0); };
    if (!v && a.rfind("--", 0) == 0 && a != "--help") {
      std::fprintf(stderr, "simmonitor: %s needs a value\n", a.c_str());
      return 2;
    }
    if (a == "--baud") baud = num();
    else if (a == "--day") model.With([&](auto& s, auto&) { simmonitor::FillDay(s, std::size_t(num())); return 0; });
    else if (a == "--socket") socketPath = v;
    else if (a == "--factory") model.With([&](auto& s, auto&) { s.factoryTest = num() != 0; return 0; });
    else if (a == "--name") model.With([&](auto& s, auto&) { s.deviceName = v; return 0; });
    else if (a == "--drop") model.With([&](auto&, auto& f) { f.drop = num(); return 0; });
    else if (a == "--corrupt") model.With([&](auto&, auto& f) { f.corrupt = num(); return 0; });
    else if (a == "--delay") model.With([&](auto&, auto& f) { f.delayMs = num(); return 0; });
    else if (a == "--split") model.With([&](auto&, auto& f) { f.split = num(); return 0; });
    else if (a == "--unsupported") model.With([&](auto&, auto& f) { f.notSupported.insert(hex()); return 0; });
    else if (a == "--failed") model.With([&](auto&, auto& f) { f.failed.insert(hex()); return 0; });
    else {
      std::fprintf(stderr, "usage: simmonitor [--baud N] [--day BYTES] [--name TEXT] [--drop N] [--corrupt N]\n"
                           "                  [--delay MS] [--split N] [--unsupported HEX] [--failed HEX]\n"
                           "                  [--socket PATH] [--factory 1]\n");
      return a == "--help" ? 0 : 2;
    }
  }
  if (!socketPath.empty()) {
    // Reached as the Bluetooth stream of the control's simulated radio.
    simmonitor::SocketMonitor monitor(model, socketPath, baud);
    if (!monitor.Ok()) {
      std::perror("simmonitor: socket");
      return 1;
    }
    std::printf("%s\n", monitor.Path().c_str());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
  }
  simmonitor::PtyMonitor monitor(model, baud);
  if (!monitor.Ok()) {
    std::perror("simmonitor: openpty");
    return 1;
  }
  std::printf("%s\n", monitor.SlavePath().c_str());
  std::fflush(stdout);
  int signal = 0;
  sigwait(&stop, &signal);
  return 0;
}
