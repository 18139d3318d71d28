/*
 * Names the running executable and its edition, derives side-file names, feeds text held in memory
 * to a reader in pieces, and range-checks dialog integers. The edition is one process-wide flag
 * that SetQen7Edition writes and Qen7Edition reads; IsQen7ExeName only compares a name and leaves
 * the flag alone. A stream comes from MemoryStreamOver and is drained by repeated
 * StreamInFromMemory calls, which advance its position. The prompting DDV_IntRange delegates to
 * the silent one, so both apply the same limits.
 */
#include "workstation/core/app_helpers.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/paths.h"
#include "platform/text.h"
#include "workstation/core/user_prompt.h"

std::string GetExeName() { return platform::ExecutablePath().filename().string(); }

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("/\\");
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  std::string result;
  // A dot before nameStart belongs to a folder: in "dir.v1/rec" the dot is at 3 and the name
  // starts at 7, so "z2" gives "dir.v1/rec.z2".
  if (dot == std::string_view::npos || dot < nameStart || dot == nameStart) {
    // No extension, or a "." that only opens the file name: append one.
    result.reserve(path.size() + 1 + ext.size());
    result.append(path);
    result += '.';
  } else {
    result.reserve(dot + 1 + ext.size());
    result.append(path.substr(0, dot + 1));
  }
  result.append(ext);
  return result;
}

namespace {
std::atomic<bool> g_qen7Edition{false};
}  // namespace

// Relaxed order is enough because the flag publishes no other data.
bool Qen7Edition() { return g_qen7Edition.load(std::memory_order_relaxed); }

void SetQen7Edition(bool edition) { g_qen7Edition.store(edition, std::memory_order_relaxed); }

bool IsQen7ExeName(std::string_view exeName) {
  constexpr std::string_view kSuffix = ".exe";
  // The strict ">" leaves a bare ".exe" whole instead of cutting it to an empty name.
  if (exeName.size() > kSuffix.size() &&
      platform::Utf8EqualsNoCase(exeName.substr(exeName.size() - kSuffix.size()), kSuffix)) {
    exeName.remove_suffix(kSuffix.size());
  }
  return platform::Utf8EqualsNoCase(exeName, "Velmora");
}

MemoryStream MemoryStreamOver(std::string_view text) {
  return MemoryStream{text.data(), 0, text.size()};
}

int StreamInFromMemory(MemoryStream& stream, char* buffer, std::size_t count,
                       std::size_t& written) {
  // Testing the order first keeps the unsigned subtraction from wrapping when the position is past
  // the end.
  const std::size_t left = stream.position < stream.end ? stream.end - stream.position : 0;
  written = std::min(count, left);
  // An empty view may carry a null pointer, which memcpy must not get even for zero bytes.
  if (written > 0) {
    std::memcpy(buffer, stream.cookie + stream.position, written);
    stream.position += written;
  }
  return 0;
}

namespace {
// Fills "%1" and "%2" of `format` the way the framework's two-argument
// message formatter does: each marker is replaced by its text, other "%"
// characters stay as they are.
std::string FormatString2(std::string_view format, std::string_view arg1, std::string_view arg2) {
  std::string out;
  out.reserve(format.size() + arg1.size() + arg2.size());
  // One pass over the format: a "%1" inside an argument's text is copied and not filled again.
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
