// wizardshot: starts the workstation on the simulated recorder and saves
// pictures of the new-study wizard's pages, the read-study wizard's pages
// (the recorder then holds a generated recording) and the live ECG check.
//
//   wizardshot OUT_FOLDER
//
// The program folder is the one of the workstation built beside it unless
// VELMORA_HOME says otherwise.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QWizard>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/gui/message_box.h"
#include "platform/profile.h"
#include "tools/ecgsynth/synth_model.h"
#include "tools/simrecorder/sim_demo.h"
#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/mainwnd/background_worker_threads.h"
#include "workstation/mainwnd/frame_dialogs.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/new_study_wizard.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/mainwnd/read_study_wizard.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/views/view_registry.h"

namespace fs = std::filesystem;
namespace gui = platform::gui;

namespace {

// Keeps the event loop turning for at least `ms` milliseconds, so timers, repaints and queued
// calls go on, which a plain sleep would hold up.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

fs::path g_out;

// Pumps events first, so that changes made just before are painted when the widget is grabbed. A
// failed write is reported on stderr and the run goes on.
void Save(QWidget* w, const std::string& name) {
  Pump(150);
  const fs::path file = g_out / (name + ".png");
  if (w->grab().save(QString::fromStdString(file.string())))
    std::cout << file.string() << "\n";
  else
    std::cerr << "cannot write " << file.string() << "\n";
}

// Looks a child up by its object name and type. It gives nullptr if there is none, and the callers
// use the result unchecked.
template <class W>
W* Find(QWidget* page, const char* id) {
  return page->findChild<W*>(id);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: wizardshot OUT_FOLDER\n";
    return 2;
  }
  g_out = fs::absolute(argv[1]);
  fs::create_directories(g_out);
  const fs::path scratch = g_out / ".wizardshot";
  // Starts from an empty scratch folder, so the profile of an earlier run has no influence. The
  // environment is set before the application objects are constructed.
  fs::remove_all(scratch);
  fs::create_directories(scratch / "new");
  ::setenv("VELMORA_PROFILE", (scratch / "profile.ini").c_str(), 1);
  ::setenv("XDG_DATA_HOME", scratch.c_str(), 1);
  ::setenv("VELMORA_SIMRECORDER", "1", 1);
  if (!std::getenv("VELMORA_HOME")) {
    // Built from the executable's own path, so the current folder does not matter.
    // weakly_canonical resolves the ".." parts even if the target does not exist.
    const fs::path beside = fs::canonical("/proc/self/exe").parent_path() / "../../workstation/app";
    ::setenv("VELMORA_HOME", fs::weakly_canonical(beside).c_str(), 1);
  }
  // Answers message boxes in place of a user for the rest of main: Yes when the text asks whether
  // to continue, otherwise Ok. Each text is also printed.
  gui::ScopedMessageResponder responder{[](const gui::MessageRequest& r) {
    std::cout << "message: " << r.text << "\n";
    return r.text.find("Продолжить?") != std::string::npos ? gui::MessageResult::Yes : gui::MessageResult::Ok;
  }};

  QApplication qt(argc, argv);
  ViewRegistry registry;
  RegisterAnalysisViews(registry);
  RegisterBpViews(registry);
  // Declared before the application, which gets a pointer to it, and therefore destroyed after it.
  BackgroundThreads workers;
  CQuorvelApp::Options options;
  options.workers = &workers;
  options.show = true;
  CQuorvelApp app(registry, options);
  if (!app.InitInstance({})) return 1;
  CMainFrame& frame = *app.MainFrame();
  frame.showNormal();
  frame.resize(1280, 860);
  Pump(300);
  // The cast gives nullptr if the link's port is not the simulated one; the rest of the run needs
  // its recorder, so the program ends with 1.
  auto* demo = dynamic_cast<simrecorder::DemoAntenna*>(frame.Link().port.get());
  if (!demo) return 1;
  simrecorder::SimRecorder& recorder = demo->Recorder();
  BtDevice d;
  d.address = recorder.state.address;
  d.SetRawName(recorder.state.name);
  // The list holds just the simulated recorder, so selection 0 is that device.
  frame.m_devices.m_devices = {d};
  frame.m_nCurSel = 0;
  frame.m_strFolderWrite = scratch / "new";
  recorder.state.bits = 0;  // holds a recording that was read

  frame.Dialogs().wizardHook = [](QDialog* dlg) {
    auto* w = qobject_cast<NewStudyWizard*>(dlg);
    if (!w) return;
    // The steps are queued and run when an event loop next turns, not inside the hook itself. With
    // `w` as the context object Qt drops the call if the wizard is destroyed first.
    QTimer::singleShot(0, w, [w] {
      w->resize(640, 520);
      Save(w, "new1_device");
      w->next();
      // next() changes the current page, so the page is fetched again before its fields are looked
      // up; the same is done for the start page below.
      QWidget* page = w->currentPage();
      Save(w, "new2_patient_before");
      Find<QPushButton>(page, "1003")->click();
      Save(w, "new2_patient_not_empty");
      Find<QPushButton>(page, "1004")->click();
      Find<QLineEdit>(page, "1135")->setText("Орлова Е.В.");
      Find<QSpinBox>(page, "1091")->setValue(168);
      Find<QSpinBox>(page, "1092")->setValue(61);
      Pump(1100);  // a tick of the link's idle countdown
      Save(w, "new2_patient_ready");
      w->next();
      Save(w, "new3_bp_params");
      w->next();
      page = w->currentPage();
      Save(w, "new4_start_before");
      Find<QRadioButton>(page, "1052")->setChecked(true);
      Find<QPushButton>(page, "1001")->click();
      Save(w, "new4_start_done");
      w->accept();
    });
  };
  frame.Router().Execute(33942);

  // The recorder records ten minutes of generated ECG; the read wizard
  // stops and reads it.
  {
    // A fixed length and seed keep the generated recording from depending on chance. The same
    // options go to the schedule and to the rendering, so the two agree.
    ecgsynth::Options o;
    o.minutes = 10;
    o.seed = 11;
    const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(o);
    simrecorder::SimulateMonitoring(recorder, ecgsynth::RenderAll(schedule, o));
  }
  // Replaces the first hook, so that the next command drives the read wizard; any other dialog is
  // left alone by the cast.
  frame.Dialogs().wizardHook = [](QDialog* dlg) {
    auto* w = qobject_cast<ReadStudyWizard*>(dlg);
    if (!w) return;
    w->Controller().minFreeMb = 0;
    QTimer::singleShot(0, w, [w] {
      w->resize(640, 520);
      Save(w, "read1_device");
      w->next();
      w->OnDeviceInfo();
      Save(w, "read2_info");
      w->next();
      Save(w, "read3_patient_monitoring");
      w->OnStopMonitoring();
      Save(w, "read3_patient_stopped");
      w->next();
      // No object name is given, so this takes the first line edit Qt finds under the wizard.
      w->findChild<QLineEdit*>()->setText("Орлова Е.В.");
      Save(w, "read4_before");
      w->OnReadEcg();
      QElapsedTimer t;
      t.start();
      bool half = false;
      // Polls until reading ends, but for no more than 120 s, so that a stalled read cannot hang
      // the run. Events are processed here because this code itself runs inside an event handler.
      while (w->Controller().Running() && t.elapsed() < 120000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // The flag limits this to one picture, at the first poll that shows 40 percent or more. If
        // reading gets from below 40 to its end between two polls, no progress picture is made.
        if (!half && w->Controller().Progress().percent >= 40) {
          half = true;
          Save(w, "read4_progress");
        }
      }
      Pump(500);
      Save(w, "read4_done");
      w->reject();
    });
  };
  frame.Router().Execute(33943);
  // An empty hook keeps later dialogs from being driven by the read wizard's steps.
  frame.Dialogs().wizardHook = {};
  Pump(1000);

  // The live ECG check, chosen on the device page among two recorders of
  // ours and a monitor.
  {
    BtDevice monitor = d, second = d;
    // XOR with a nonzero value always changes the byte, for example 0x10 to 0x4A, so the monitor's
    // address differs from the recorder's.
    monitor.address[5] ^= 0x5A;
    monitor.SetRawName("VOLA-2");
    second.SetRawName(recorder.state.name + "-2");
    frame.m_devices.m_devices = {monitor, d, second};
    frame.m_nCurSel = 0;
  }
  frame.Dialogs().wizardHook = [](QDialog* dlg) {
    QTimer::singleShot(0, dlg, [dlg] {
      dlg->resize(560, 400);
      Save(dlg, "live0_choice_monitor");
      // Row 1 corresponds to `d` in the device list set above, while the selection started at 0,
      // the monitor.
      if (auto* list = dlg->findChild<QListWidget*>("1004")) list->setCurrentRow(1);
      Save(dlg, "live0_choice_recorder");
      dlg->accept();
    });
  };
  frame.Router().Execute(32787);
  frame.Dialogs().wizardHook = {};
  Pump(1500);
  Save(&frame, "live1_start");
  // Six more seconds of event processing let the live display move on between the two pictures.
  Pump(6000);
  Save(&frame, "live2_running");
  frame.Router().Execute(32788);
  Pump(1000);
  Save(&frame, "live3_record_open");
  return 0;
}
