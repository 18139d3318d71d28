// probeshot: saves a picture of the live ECG probe window against a
// simulated monitor (in this process, on a private profile), after a few
// seconds of signal; with --main, of the main dialog after a device search;
// with --factory, of the main dialog in service mode while the factory test
// shows the monitor's report.
//
//   xvfb-run -a build/monprog/probeshot probe.png [--seconds N] [--width W --height H] [--main 1]
//                                                 [--factory 1]

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "monprog/gui/monprog_dialog.h"
#include "monprog/gui/probe_dialog.h"
#include <QCheckBox>
#include <QListWidget>
#include "platform/gui/message_box.h"
#include "platform/profile.h"
#include "tools/simmonitor/monitor_server.h"
#include "volalink/simulated_radio.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: probeshot OUT.png [--seconds N] [--width W --height H]\n");
    return 2;
  }
  const std::string out = argv[1];
  int seconds = 4, width = 1200, height = 700;
  bool mainDialog = false, factory = false, sized = false;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--seconds") seconds = std::atoi(argv[i + 1]);
    else if (a == "--width") width = std::atoi(argv[i + 1]), sized = true;
    else if (a == "--height") height = std::atoi(argv[i + 1]), sized = true;
    else if (a == "--main") mainDialog = std::atoi(argv[i + 1]) != 0;
    else if (a == "--factory") factory = mainDialog = std::atoi(argv[i + 1]) != 0;
  }
  const fs::path dir = fs::temp_directory_path() / ("probeshot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ::setenv("VELMORA_PROFILE", (dir / "profile.ini").c_str(), 1);
  if (!platform::Profile(dir / "profile.ini").WriteString("VolaLink", volalink::kSimulatedRadioKey, (dir / "m.sock").string())) {
    std::fprintf(stderr, "probeshot: cannot write the profile in %s\n", dir.c_str());
    return 1;
  }
  int rc = 1;
  {
    simmonitor::MonitorModel model;
    if (factory)
      model.With([](auto& s, auto&) {
        s.factoryTest = true;
        s.factoryLineMs = 150;
        return 0;
      });
    simmonitor::SocketMonitor monitor(model, (dir / "m.sock").string());
    QApplication app(argc, argv);
    // The library built beside this program, else by class identifier.
    fs::path library = fs::path(argv[0]).parent_path().parent_path() / "volalink" / "libVolaLink.so";
    if (!fs::exists(library)) library.clear();
    if (mainDialog) {
      monprog::MonprogPaths paths;
      paths.patientsFile = dir / "Patients.ini";
      paths.library = library;
      monprog::MonprogDlg dlg(paths);
      dlg.SetServiceMode(factory);
      dlg.show();
      dlg.Initialise();
      if (sized) dlg.resize(width, height);
      dlg.SearchDevices();
      dlg.devices->setCurrentRow(0);
      // "Запуск заводского теста?" is answered yes.
      platform::gui::ScopedMessageResponder yes(
          [](const platform::gui::MessageRequest&) { return platform::gui::MessageResult::Yes; });
      if (factory) dlg.factory->click();
      QTimer::singleShot(factory ? seconds * 1000 : 500, &app, [&] {
        rc = dlg.grab().save(QString::fromStdString(out)) ? 0 : 1;
        app.quit();
      });
      app.exec();
      dlg.hide();
    } else {
    monprog::FunctionalProbeDialog probe("QEN7 n123", "", nullptr, library);
    probe.resize(width, height);
    probe.show();
    probe.Open();
    QTimer::singleShot(seconds * 1000, &app, [&] {
      rc = probe.grab().save(QString::fromStdString(out)) ? 0 : 1;
      probe.accept();
      app.quit();
    });
    app.exec();
    }
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return rc;
}
