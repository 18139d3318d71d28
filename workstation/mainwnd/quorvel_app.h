#pragma once
// CQuorvelApp: the workstation's application object. It finds the program
// folder, opens the profile with its recent-file list, chooses the interface
// language, takes an instance slot, creates the one frame with its document,
// processes the command line, shows the frame and places it by its slot.
//
// It is created after the QApplication and lives until the event loop ends.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "workstation/mainwnd/instance_slot.h"
#include "workstation/mainwnd/qt_user_prompt.h"

class CMainFrame;
class SlotChannel;
class CQuorvelDoc;
class IBackgroundWorkers;
class ViewRegistry;

class CQuorvelApp {
 public:
  struct Options {
    // Where the instance slot lock files live (tests use their own folder).
    std::filesystem::path slotFolder = InstanceSlot::DefaultFolder();
    IBackgroundWorkers* workers = nullptr;
    bool show = true;
  };

  CQuorvelApp(const ViewRegistry& registry, Options options);
  explicit CQuorvelApp(const ViewRegistry& registry);
  ~CQuorvelApp();

  // `args` are the command-line arguments after the program name: a record
  // to open, or "/p" (or "-p") and a record to print. False when the start
  // cannot go on.
  bool InitInstance(const std::vector<std::string>& args);
  // The program's exit code when InitInstance gave false: 0 after the "/p"
  // print start did its work, 1 when the start failed.
  int StartExitCode() const { return m_nStartExitCode; }
  // Asks to save the open record's changes, opens `path` and shows the
  // strip tab. False when the user cancelled or the record did not open.
  bool OpenDocumentFile(const std::filesystem::path& path);
  void OnAppAbout();
  // The About box text, line by line.
  std::vector<std::string> AboutLines() const;

  CMainFrame* MainFrame() const { return m_pFrame.get(); }
  CQuorvelDoc* Document() const;
  platform::Profile& Profile() { return *m_pProfile; }
  platform::RecentFileList& RecentFiles() { return *m_pRecent; }
  int InstanceSlotNumber() const { return m_slot.Slot(); }

  std::filesystem::path m_strProgramDir;

 private:
  int m_nStartExitCode = 1;
  const ViewRegistry& m_registry;
  Options m_options;
  std::unique_ptr<platform::Profile> m_pProfile;
  std::unique_ptr<platform::RecentFileList> m_pRecent;
  InstanceSlot m_slot;
  QtUserPrompt m_prompt;
  std::unique_ptr<CMainFrame> m_pFrame;
  std::unique_ptr<SlotChannel> m_pChannel;
};
