#pragma once
// printf-style formatting of the catalogue's texts (their conversions are
// checked against the built-in texts when a language file is read).

#include <cstdio>
#include <string>

namespace report {

template <typename... Args>
std::string Fmt(const std::string& format, Args... args) {
  char buf[512];
  std::snprintf(buf, sizeof buf, format.c_str(), args...);
  return buf;
}

}  // namespace report
