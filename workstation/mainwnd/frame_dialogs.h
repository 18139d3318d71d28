#pragma once
// The frame's commands that open dialogs or start programs: the settings
// of the "Настройки" menu, the record folders, the navigation windows, the
// patients on monitoring, the colour palette, the electrode pictures, the
// commands that forward to the hidden views, the strip over the whole
// window, and the external programs of the program folder. The frame owns
// one FrameDialogs; it registers the handlers and keeps the modeless
// windows it creates.

#include <QPointer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CMainFrame;
class CQuorvelDoc;
class CViewInput;
class LiveEcgSession;
class QDialog;
class QWidget;

class FrameDialogs {
 public:
  explicit FrameDialogs(CMainFrame& frame);
  ~FrameDialogs();
  FrameDialogs(const FrameDialogs&) = delete;
  FrameDialogs& operator=(const FrameDialogs&) = delete;

  // Registers the command and update handlers with the frame.
  void Install();

  // The wizards of the recorder link (the new-study and read-study sheets,
  // the monitor-file import); unset until that module provides them.
  std::function<void()> newStudyWizard, readStudyWizard, importMonitorFiles;
  // Tests: called with each recorder wizard just before it runs.
  std::function<void(QDialog*)> wizardHook;

  // Runs an external program of the program folder and waits for it (the
  // interface stays responsive). nullopt when it is missing or could not
  // start (the user has been told `missingText`).
  std::optional<int> RunProgram(std::string_view name, std::string_view missingText);
  void RunMonprog();
  void RunTapeload();
  // Opens a record just read or converted and tells the frame; true when it opened.
  bool OpenReadRecord(const std::filesystem::path& record);

  // Lead display switches of the full-disclosure pane (commands 32886..32888).
  std::array<int, 3> m_listLeads{1, 1, 1};

  // The live ECG check (commands 32787 and 32788); the view while it runs.
  void OnEcgControl();
  void OnEcgStop();
  CViewInput* LiveView() const;

  QWidget* MinMaxWindow() const;
  QWidget* CorrectRRWindow() const;
  QWidget* ElectrodesWindow() const;

 private:
  // Writes the document's settings, as the user has just changed them.
  void StoreSettings();
  void OnCalcParams();
  void OnClinic();
  void OnLeads();
  void OnTrendParams();
  void OnFolder(int id);
  void OnStripFull();
  void OnElectrodes();
  void OnPatientsList();
  // The link busy reading, or tapeload chosen and run: false (the command
  // ends); true when the recorder wizard is to follow.
  bool OfferTapeload();
  void OnNewStudy();
  void OnReadStudy();
  void RunReadStudyWizard();
  void RunNewStudyWizard();
  void RunMonitorImport();
  void ForwardToView(QWidget* view, int id);

  CMainFrame& m_frame;
  QPointer<QDialog> m_pDlgElectrodes, m_pDlgElectrodesAlt;
  QPointer<QWidget> m_pDlgMinMax, m_pDlgCorrectRR;
  std::unique_ptr<LiveEcgSession> m_pLive;
  QPointer<CViewInput> m_pLiveView;
  QPointer<QWidget> m_pRootWidget;
};
