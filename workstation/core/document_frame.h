#pragma once
// What the record document needs of the main frame. The frame implements
// it; tests implement it with recorders. Every call comes on the interface
// thread.

#include <cstdint>

class IStripView;

class IDocumentFrame {
 public:
  virtual ~IDocumentFrame() = default;

  // Stops the calculation workers and waits until none can touch the
  // document any more.
  virtual void StopWorkerThreads() = 0;
  // Wakes the background refresh (mode 1: trends only; 0: rhythm and trends).
  virtual void StartFonRefresh(int mode) = 0;
  // The whole-record calculation thread exists (its list is still growing).
  virtual bool CalculationRunning() const = 0;

  // The live-ECG check runs / the recorder link is busy.
  virtual bool LiveCheckRunning() const = 0;
  virtual bool RecorderLinkBusy() const = 0;

  // Hides the auxiliary pane window, if the frame has one.
  virtual void HideAuxiliaryPane() {}
  // A record shorter than 5 seconds was opened: disable the analysis tabs.
  virtual void DisableAnalysisTabs() {}
  // Layout after an open: re-apply and clamp the row ratios, enable the
  // analysis tabs (the blood-pressure tab when `bpTabEnabled`), activate the
  // two live-check tabs when `liveCheck`.
  virtual void ApplyLayoutAfterOpen(bool /*bpTabEnabled*/, bool /*liveCheck*/) {}
  // Rebuilds the classifier zebra.
  virtual void RebuildClassifierZebra() {}
  // Takes the patient form's data into the document; false when the form
  // refuses (its own message shown).
  virtual bool UpdatePatientForm() { return true; }
  // Forwards a command (print, print preview) to the report view.
  virtual void SendToReportView(int /*commandId*/) {}
  // The template views after an edit of the templates: the list repaints,
  // the template view selects `selectedSlot` (UWM_SHAB_SELECT), and both
  // clear their selection tables.
  virtual void TemplatesEdited(int /*selectedSlot*/) {}
  // The time ruler repaints its whole window.
  virtual void RepaintTimeRuler() {}
  // The patient form re-reads the sleep period and the document's patient.
  virtual void RefreshPatientForm() {}
  // Activates the tab of the classifier ("Классификатор").
  virtual void ActivateClassifierTab() {}
  // The position was set from a typed date and time; the frame leaves its
  // tenth tab when that one is current.
  virtual void PositionTyped() {}
  // The main ECG strip view, or nullptr.
  virtual IStripView* MainStripView() { return nullptr; }
};
