#pragma once
// What a hosted view may ask of the pane frame around it (the strip's
// caliper text, the focus-frame notice, the heart-rate-variability data of
// the zebra). A view finds its pane by walking up its parent windows to the
// first one that implements this interface.

#include <cstdint>

class IPaneFrame {
 public:
  virtual ~IPaneFrame() = default;
  // UWM_CALIPER, UWM_CHILD_NOTIFY, UWM_HRV_DATA; the result is the handler's.
  virtual std::int64_t OnPaneMessage(std::uint32_t code, std::int64_t wParam, std::int64_t lParam) = 0;
  // The text of the pane's button bar (template panes); nothing without a bar.
  virtual void SetBarText(const char* /*utf8*/) {}
  // Enables or disables button `command` of the pane's bar.
  virtual void EnableBarButton(int /*command*/, bool /*enable*/) {}
};
