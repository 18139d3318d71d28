/*
 * Runs the application off screen by default, inside a throwaway folder, with the test's own
 * thread as its interface thread. A test declares the Sandbox first: it creates the QApplication
 * and points the environment and the working folder into the new folder, on which StartedApp then
 * starts. Declared first, it is also destroyed last, so the folder goes after the application.
 * Posted messages and timers move on while WaitUntil turns the event loop.
 */
#include "workstation/mainwnd/tests/frame_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdlib.h>

#include <QElapsedTimer>
#include <QThread>

#include <stdexcept>

#include "tools/ecgsynth/synth_model.h"
#include "tools/simrecorder/sim_demo.h"
#include "workstation/bp/ui/view_graph_ad_left.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_writer.h"
#include "workstation/mainwnd/frame_messages.h"
#include "workstation/mainwnd/main_frame.h"
#include "workstation/mainwnd/recorder_link.h"
#include "workstation/report/ui/view_report.h"

namespace fs = std::filesystem;

namespace mainwnd_test {

QApplication& App() {
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps using argc and argv for as long as it lives, so they are static like the
    // object itself, which is never deleted.
    static int argc = 1;
    static char name[] = "mainwnd_test";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  return *app;
}

Sandbox::Sandbox() {
  App();
  // mkdtemp writes the unique name over the X's in place, so tmpl holds the real path afterwards.
  std::string tmpl = (fs::temp_directory_path() / "mainwnd-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_path = tmpl;
  fs::create_directories(Home());
  setenv("VELMORA_PROFILE", Profile().c_str(), 1);
  setenv("VELMORA_HOME", Home().c_str(), 1);
  // Records deleted by the windows go to a trash inside the sandbox.
  if (const char* old = std::getenv("XDG_DATA_HOME")) m_oldDataHome = old;
  setenv("XDG_DATA_HOME", (m_path / "data").c_str(), 1);
  // Where no trash folder can be found, Qt puts the trash's "files" and
  // "info" into the working folder: keep that inside the sandbox too.
  m_oldCwd = fs::current_path();
  fs::current_path(m_path);
}

Sandbox::~Sandbox() {
  std::error_code cwd;
  // The working folder is left before it is removed below. The error_code forms keep a failure
  // here from throwing out of the destructor.
  fs::current_path(m_oldCwd, cwd);
  unsetenv("VELMORA_PROFILE");
  unsetenv("VELMORA_HOME");
  if (m_oldDataHome)
    setenv("XDG_DATA_HOME", m_oldDataHome->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

void WriteSynthRecord(const fs::path& path, double minutes, std::uint32_t seed) {
  ecgsynth::Options o;
  o.minutes = minutes;
  o.seed = seed;
  const ecgsynth::Schedule schedule = ecgsynth::MakeSchedule(o);
  const std::vector<std::int16_t> frames = ecgsynth::RenderAll(schedule, o);
  RecordFileSpec spec;
  spec.startTime = 1710226800;
  std::error_code ec;
  // ASSERT_TRUE returns from this function alone; the calling test goes on after a failed write.
  ASSERT_TRUE(WriteRecordFile(path, spec, frames, &ec)) << ec.message();
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  // The condition is tested before the clock, so a result that comes late in the last turn still
  // counts.
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

StartedApp::StartedApp(const Sandbox& box, IBackgroundWorkers* workers, bool withReport) {
  RegisterAnalysisViews(registry);
  RegisterBpViews(registry);
  if (withReport) RegisterReportViews(registry);
  CQuorvelApp::Options o;
  o.slotFolder = box.Slots();
  o.workers = workers;
  o.show = false;
  app = std::make_unique<CQuorvelApp>(registry, o);
  EXPECT_TRUE(app->InitInstance({}));
}

bool CalcIdle(CMainFrame& f) { return !f.CalculationRunning() && !f.TimerRunning(IDT_MERGE); }

// An opened record is also idle before its posted calculation starts; the beats tell "finished"
// from "not yet begun".
bool Calculated(CMainFrame& f) { return !f.Document().m_listQRS.empty() && CalcIdle(f); }

bool OpenAndCalculate(StartedApp& s, const std::filesystem::path& record) {
  CMainFrame& f = *s.app->MainFrame();
  return s.app->OpenDocumentFile(record) && WaitUntil([&] { return Calculated(f); });
}

SimRecorderApp::SimRecorderApp(const Sandbox& box) {
  // Installed before the application is built, so that a message box during the start is answered
  // too instead of waiting for a user.
  m_responder = std::make_unique<platform::gui::ScopedMessageResponder>([this](const platform::gui::MessageRequest& r) {
    m_asked.push_back(r.text);
    return r.buttons == platform::gui::MessageButtons::YesNo ? platform::gui::MessageResult::Yes
                                                               : platform::gui::MessageResult::Ok;
  });
  ::setenv("VELMORA_SIMRECORDER", "1", 1);
  m_app = std::make_unique<StartedApp>(box);
  m_frame = m_app->app->MainFrame();
  auto* demo = dynamic_cast<simrecorder::DemoAntenna*>(m_frame->Link().port.get());
  if (!demo) throw std::runtime_error("no simulated recorder");
  m_recorder = &demo->Recorder();
  BtDevice d;
  d.address = m_recorder->state.address;
  d.SetRawName(m_recorder->state.name);
  m_frame->m_devices.m_devices = {d};
  m_frame->m_nCurSel = 0;
}

SimRecorderApp::~SimRecorderApp() {
  // The application closes first, while the responder can still answer its questions and the
  // variable is still set.
  m_app.reset();
  ::unsetenv("VELMORA_SIMRECORDER");
}

}  // namespace mainwnd_test

// Leaks inside fontconfig and Qt's font database are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:QFontconfigDatabase\n";
}
