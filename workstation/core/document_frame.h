#pragma once
// What the record document asks of the main frame: the state of the
// workers and the recorder link it must respect, the tabs to show after an
// open or an edit (by what happened, not by tab number), and the patient
// form's pending edits before a save. Views hear from the document through
// its notices, never through the frame. The frame implements this; tests
// implement it with recorders. Every call comes on the interface thread.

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

  // A record shorter than 5 seconds was opened: nothing can be analysed.
  virtual void ShortRecordOpened() {}
  // A record was opened: the analysis is shown, the blood-pressure part
  // when `bloodPressure` (the record has measurements beside it), the
  // live-check part when `liveCheck`.
  virtual void RecordOpened(bool /*bloodPressure*/, bool /*liveCheck*/) {}
  // Takes the patient form's pending edits into the document; false when
  // the form refuses (its own message shown).
  virtual bool UpdatePatientForm() { return true; }
  // The record was changed so that its analysis is shown again from the
  // classifier (after a cut of the record's end).
  virtual void ActivateClassifierTab() {}
  // The position was set from a typed date and time: the record is shown
  // there (the frame leaves the report tab when that one is current).
  virtual void PositionTyped() {}
};
