#pragma once
// What the ECG strip needs of the pane that hosts it and of the main frame:
// the caliper readout, the QRS information panel, the button bar, the active
// tab, the frame's zoom mode and the background refresh. The strip pane
// implements it; every call has a harmless default so that a host offers
// only what it has. Qt-free: the strip's model calls it too.

#include <array>
#include <cstdint>
#include <string>

#include "workstation/core/records.h"
#include "workstation/views/frame_tabs.h"

// The frame's scale record of one tab: what the strip shows there.
struct StripScaleRecord {
  int nChanSpacing = 6;  // half-millivolts between channel baselines, 4..16
  int nSpeed = 2;        // speed index 0..4
  int nAmpl = 1;         // amplitude index 0..4
  bool operator==(const StripScaleRecord&) const = default;
};

// Bar command identifiers of the strip.
namespace StripCommand {
inline constexpr int SpeedUp = 32817;
inline constexpr int SpeedDown = 32818;
inline constexpr int AmplDown = 32819;
inline constexpr int AmplUp = 32820;
inline constexpr int DefaultScale = 32821;
inline constexpr int BandMs = 32822;
inline constexpr int BandRate = 32823;
inline constexpr int BackEighth = 32824;
inline constexpr int BackSevenEighths = 32825;
inline constexpr int ForwardEighth = 32826;
inline constexpr int ForwardSevenEighths = 32827;
inline constexpr int PrevMark = 32828;
inline constexpr int NextMark = 32829;
inline constexpr int SpacingUp = 32830;
inline constexpr int SpacingDown = 32831;
inline constexpr int First = SpeedUp;
inline constexpr int Last = SpacingDown;
inline constexpr int kCount = Last - First + 1;
// lParam of a bar command that re-applies the scale without moving.
inline constexpr int kReapply = 777;
}  // namespace StripCommand

// Frame commands the strip sends.
inline constexpr int ID_FRAME_ZOOM_MODE = 33913;
inline constexpr int ID_DELETE_EVENT = 32835;  // "Удалить событие"
inline constexpr int ID_QRS_INFO_PANEL = 32841;  // "Параметры QRS комплекса"
inline constexpr int ID_QRS_EDIT = 32838;  // "Добавить/Изменить/Удалить QRS ..."
inline constexpr int ID_CANCEL_MARK = 32836;  // "Отменить метку"
inline constexpr int ID_FIND_QRS_TEMPLATE = 33966;  // "Найти тип QRS (шаблон)"
inline constexpr int ID_ADD_FRAGMENT = 32793;  // "Добавить фрагмент в отчет ..."


// The bar as the strip wants it: caption and the enable of every command
// 32817..32831.
struct StripBarState {
  std::string caption;
  std::array<bool, StripCommand::kCount> enabled{};
  bool Enabled(int id) const {
    return id >= StripCommand::First && id <= StripCommand::Last && enabled[id - StripCommand::First];
  }
};

class IStripHost {
 public:
  virtual ~IStripHost() = default;

  // UWM_CALIPER: amplitude in microvolts and time in ms; ms = -1 clears.
  virtual void OnCaliper(int /*microvolts*/, int /*ms*/) {}
  // UWM_BAR_UPDATE result.
  virtual void UpdateBar(const StripBarState& /*state*/) {}

  // The QRS information panel of the pane.
  virtual bool QrsInfoShown() const { return false; }
  virtual void ToggleQrsInfo() {}
  virtual void ShowQrsInfo(const QrsBeatRecord& /*beat*/) {}

  // The main frame.
  virtual int ActiveTab() const { return 0; }
  virtual bool ZoomMode() const { return false; }
  virtual bool LiveCheckRunning() const { return false; }
  // WM_COMMAND to the main frame (33913 leaves the zoom mode, 32835 deletes
  // the selected event).
  virtual void SendFrameCommand(int /*commandId*/) {}
  virtual void StartFonRefresh(int /*mode*/) {}
  // A hand mark of the rhythm group (parent type 9) or the S-T group (35)
  // was completed: the frame's matching recount becomes available.
  virtual void AllowRecount(int /*parentType*/) {}
  // The channel spacing is shared with the full-disclosure sheet view.
  virtual void SetSheetChannelSpacing(int /*spacing*/) {}
  // A splitter of the pane's parent is being dragged (the band is left out).
  virtual bool SplitterDragging() const { return false; }
};
