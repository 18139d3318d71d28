#pragma once
// The integer range check of the settings dialogs' data exchange.

#include <string>
#include <string_view>

class IUserPrompt;

// Text of the range-check message; "%1" is the minimum, "%2" the maximum.
inline constexpr std::string_view kIntRangePrompt = "Пожалуйста, введите число между %1 и %2.";

struct IntRangeCheck {
  bool ok = true;
  std::string message;  // the filled-in prompt when !ok, else empty
};

// The check only runs while a dialog saves and validates its data
// (`saveAndValidate`); loading a dialog always passes.
IntRangeCheck DDV_IntRange(bool saveAndValidate, long value, long min, long max);

// The same check that also shows the message (warning icon) when it fails;
// returns false when the exchange must fail.
bool DDV_IntRange(IUserPrompt& prompt, bool saveAndValidate, long value, long min, long max);
