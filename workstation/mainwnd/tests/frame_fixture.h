#pragma once
// Support of the main-window tests: the one QApplication, a private
// profile and program folder per test, generated records, and an
// application started on them.

#include <QApplication>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/message_box.h"
#include "tools/simrecorder/sim_recorder.h"
#include "workstation/mainwnd/quorvel_app.h"
#include "workstation/views/view_registry.h"

namespace mainwnd_test {

QApplication& App();

// A temporary folder (removed at the end) that is the profile's and the
// program folder's home for the test: VELMORA_PROFILE and VELMORA_HOME
// point into it while it lives.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path Profile() const { return m_path / "profile.ini"; }
  std::filesystem::path Home() const { return m_path / "home"; }
  std::filesystem::path Slots() const { return m_path / "slots"; }

 private:
  std::filesystem::path m_path;
  std::optional<std::string> m_oldDataHome;
  std::filesystem::path m_oldCwd;
};

// Writes a generated record of `minutes` at `path`.
void WriteSynthRecord(const std::filesystem::path& path, double minutes, std::uint32_t seed);

// Waits (running the event loop) until `done` or `ms` pass; the result of done().
bool WaitUntil(const std::function<bool()>& done, int ms = 20000);

// An application started in a sandbox, not shown.
struct StartedApp {
  // `withReport`: the report tab gets its report view, as in the program.
  explicit StartedApp(const Sandbox& box, IBackgroundWorkers* workers = nullptr, bool withReport = false);
  ViewRegistry registry;
  std::unique_ptr<CQuorvelApp> app;
};

// No calculation runs and no merge of its results is due.
bool CalcIdle(CMainFrame& f);
// The record's calculation has run to its end: its beats are in the
// document and nothing runs. (A short calculation may start and end within
// one turn of the event loop, so its generation is no sign.)
bool Calculated(CMainFrame& f);
// Opens `record` and waits until its calculation has ended.
bool OpenAndCalculate(StartedApp& s, const std::filesystem::path& record);

// The application on the simulated recorder (VELMORA_SIMRECORDER=1 while
// it lives), with the recorder as the one entry of the frame's device list
// and every message box answered and kept: Yes to a question, else OK.
class SimRecorderApp {
 public:
  explicit SimRecorderApp(const Sandbox& box);
  ~SimRecorderApp();
  CMainFrame& Frame() { return *m_frame; }
  simrecorder::SimRecorder& Recorder() { return *m_recorder; }
  const std::vector<std::string>& Asked() const { return m_asked; }

 private:
  std::vector<std::string> m_asked;
  std::unique_ptr<platform::gui::ScopedMessageResponder> m_responder;
  std::unique_ptr<StartedApp> m_app;
  CMainFrame* m_frame = nullptr;
  simrecorder::SimRecorder* m_recorder = nullptr;
};

}  // namespace mainwnd_test
