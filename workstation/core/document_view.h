#pragma once
// Views registered with the record document. The document sends them its
// notices (UWM_POSITION, UWM_BEATS_ADDED) synchronously, in registration
// order. ECG strip views also expose their selection.

#include <cstdint>

#include "workstation/core/records.h"

class IStripView;

class IDocumentView {
 public:
  virtual ~IDocumentView() = default;
  // Handles one notice; the result is the handler's.
  virtual std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t wParam,
                                         std::int64_t lParam) = 0;
  // Non-null for ECG strip views.
  virtual IStripView* AsStripView() { return nullptr; }
};

// The selection of an ECG strip: a MarkRecord whose type is 0 (nothing), 1
// (a dragged range) or 2 and above (a picked mark of that type).
class IStripView {
 public:
  static constexpr std::int16_t kSelectionNone = 0;
  static constexpr std::int16_t kSelectionRange = 1;

  virtual ~IStripView() = default;
  virtual MarkRecord Selection() const = 0;
  virtual void SetSelection(const MarkRecord& selection) = 0;
  // The mark being set by hand; `pending.nType` is the pending state.
  virtual void SetPendingMark(const MarkRecord& pending) = 0;
  // WM_COMMAND to the strip.
  virtual void OnCommand(int commandId) = 0;
  virtual void Repaint() = 0;
  // Builds the strip's picture again from the document's lists.
  virtual void BuildStrip() {}
  // (Re)starts the one-shot timer IDT_DEFERRED_REFRESH (7759) with
  // `delayMs`; when it fires the background refresh is woken.
  virtual void StartDeferredRefresh(int /*delayMs*/) {}
};
