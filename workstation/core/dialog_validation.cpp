#include "workstation/core/dialog_validation.h"

#include "workstation/core/user_prompt.h"

namespace {
// Fills "%1" and "%2" of `format` the way the framework's two-argument
// message formatter does: each marker is replaced by its text, other "%"
// characters stay as they are.
std::string FormatString2(std::string_view format, std::string_view arg1, std::string_view arg2) {
  std::string out;
  out.reserve(format.size() + arg1.size() + arg2.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
      out.append(format[i + 1] == '1' ? arg1 : arg2);
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}
}  // namespace

IntRangeCheck DDV_IntRange(bool saveAndValidate, long value, long min, long max) {
  if (!saveAndValidate || (value >= min && value <= max)) return {};
  return {false, FormatString2(kIntRangePrompt, std::to_string(min), std::to_string(max))};
}

bool DDV_IntRange(IUserPrompt& prompt, bool saveAndValidate, long value, long min, long max) {
  const IntRangeCheck check = DDV_IntRange(saveAndValidate, value, min, max);
  if (!check.ok) prompt.MessageBox(check.message, kCaptionWarning, MsgButtons::Ok, MsgIcon::Warning);
  return check.ok;
}
