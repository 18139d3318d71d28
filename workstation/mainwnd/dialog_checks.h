#pragma once
// The range checks of the settings dialogs, without a window: a failed
// check names the control to focus and the message to show.

#include <optional>
#include <string>

struct FieldFailure {
  int control = 0;
  std::string message;
};
using FieldCheck = std::optional<FieldFailure>;

// The system's own check ("A"): "Пожалуйста, введите число между %1 и %2."
FieldCheck CheckRangeA(int control, int value, int min, int max);
// The toolkit's standard integer check ("B").
FieldCheck CheckRangeB(int control, int value, int min, int max);
// A text limited to `maxChars` characters (UTF-8 text, counted in characters).
FieldCheck CheckLength(int control, const std::string& text, int maxChars);
// The message of a field that holds no integer.
std::string NotAnIntegerText();
