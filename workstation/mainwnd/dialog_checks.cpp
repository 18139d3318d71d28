/*
 * Checks one dialog field at a time and returns either nothing, when the value is accepted, or the
 * control's id with a message ready to show. Limits are inclusive in CheckRangeB and CheckLength.
 */
#include "workstation/mainwnd/dialog_checks.h"

#include "workstation/core/dialog_validation.h"

namespace {

std::string Fill(std::string text, int min, int max) {
  const auto put = [&text](const char* mark, int v) {
    const auto at = text.find(mark);
    // Replaces the first occurrence only; 2 is the length of the mark.
    if (at != std::string::npos) text.replace(at, 2, std::to_string(v));
  };
  put("%1", min);
  put("%2", max);
  return text;
}

std::size_t Utf8Chars(const std::string& text) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are skipped, so "мс", 4 bytes long, counts as 2.
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

FieldCheck CheckRangeA(int control, int value, int min, int max) {
  IntRangeCheck check = DDV_IntRange(true, value, min, max);
  if (check.ok) return std::nullopt;
  return FieldFailure{control, std::move(check.message)};
}

FieldCheck CheckRangeB(int control, int value, int min, int max) {
  if (value >= min && value <= max) return std::nullopt;
  return FieldFailure{control, Fill("Введите целое число от %1 до %2.", min, max)};
}

FieldCheck CheckLength(int control, const std::string& text, int maxChars) {
  if (Utf8Chars(text) <= static_cast<std::size_t>(maxChars)) return std::nullopt;
  return FieldFailure{control, "Введите не более " + std::to_string(maxChars) + " символов."};
}

std::string NotAnIntegerText() { return "Введите целое число."; }
