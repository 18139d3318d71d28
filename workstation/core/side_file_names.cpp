/*
 * Builds side file paths by swapping or appending an extension.
 */
#include "workstation/core/side_file_names.h"

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
  const std::size_t dot = path.rfind('.');
  const std::size_t separator = path.find_last_of("/\\");
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  std::string result;
  // In "/home/u.v/rec" the dot at 7 lies before the name start at 10, so it belongs to a folder
  // and the name has no extension.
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
