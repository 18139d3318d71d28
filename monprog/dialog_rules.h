#pragma once
// The rules of the monitor programming dialog that need no window: which
// buttons a device family enables, the checks of a patient card in their
// order, the version check of the device control, the texts the dialog
// shows and the scroll ranges of the resizable dialog.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace monprog {

// Buttons of the main dialog that follow the device choice.
struct DeviceButtons {
  bool bpTest = false;
  bool ecgTest = false;
  bool writeCard = false;
  bool startMonitoring = false;
  bool clearBp = false;  // the device measures no blood pressure: clear "Измерять АД"
};

// By the beginning of the device name: "QEN7", "QEN5" or "VOLA9".
DeviceButtons ButtonsForDevice(std::string_view deviceName);

// The number after the last "n" of a device name ("QEN7 n123" -> 123), or 0.
int MonitorNumberOfName(std::string_view deviceName);

// The texts of the card fields as entered.
struct CardFields {
  bool deviceSelected = false;
  std::string nightInterval, dayInterval, duration;
  std::string name;
  std::string height, weight;
};
struct CardValues {
  std::uint8_t nightInterval = 0, dayInterval = 0, durationHours = 0;
  std::uint16_t height = 0, weight = 0;
};
struct CardCheck {
  std::optional<CardValues> values;  // set when every check passed
  std::string message;               // the first failed check's message
};
// The checks in order; each value is checked whole before it is narrowed,
// so that "300" hours is refused rather than programmed as 44.
CardCheck CheckCardFields(const CardFields& fields);

// A number edit's text as a number: leading blanks, digits; anything else
// (or nothing) gives nullopt.
std::optional<long long> ParseNumberEdit(std::string_view text);

// The control's version: accepted when above 1.8 (or when the call failed
// with a code, which counts as 0.0.0.0 as the control's older hosts did).
struct VersionCheck {
  bool accepted = false;
  bool startMonitoringAllowed = false;  // major 2 or above
  std::string text;                     // "VolaLink.ocx: v%u.%u.%u.%u"
};
VersionCheck CheckControlVersion(bool callMade, std::int32_t result, std::int32_t ms, std::int32_t ls);

// "Напряжение питания: %u.%u В".
std::string VoltageText(unsigned millivolts);

// The link test's counters as the service output shows them.
struct LinkCounters {
  int reconnections = 0, repeats = 0, badPackets = 0, sent = 0, received = 0, bytesPerSecond = 0;
};
std::string LinkTestText(const LinkCounters& c);

// The serial number field: nullopt with the message, or the number.
struct SerialCheck {
  std::optional<std::uint16_t> number;
  std::string message;
};
SerialCheck CheckSerialNumber(std::string_view text);

// The last `lines` lines of a text (all of it when shorter).
std::string LastLines(std::string_view text, int lines);

// Scrolling of the resizable dialog: steps of 30 pixels.
inline constexpr int kScrollStep = 30;
struct ScrollState {
  int neededH = 0, neededV = 0;  // raw steps, may be negative
  int rangeH = 0, rangeV = 0;
  bool gripVisible = true;
};
ScrollState ScrollOnResize(int initialWidth, int initialHeight, int width, int height, bool maximised);

enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, Thumb, Start, End, Other };
// The new position of a bar after a request (thumb: `thumb` is the position
// asked for), kept within 0..range.
int ScrollPosition(const ScrollState& state, bool vertical, ScrollRequest request, int position, int thumb = 0);

}  // namespace monprog
