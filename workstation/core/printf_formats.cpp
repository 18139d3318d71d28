#include "workstation/core/printf_formats.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads a length modifier at `i` (advancing past it) and returns its
// normalised form; "" when there is none.
std::string_view ReadLength(std::string_view f, std::size_t& i) {
  auto starts = [&](std::string_view m) { return f.substr(i, m.size()) == m; };
  struct Modifier {
    std::string_view text;
    std::string_view normalised;
  };
  // Longer forms first, so that "ll" is not read as "l".
  static constexpr Modifier kModifiers[] = {
      {"hh", ""}, {"h", ""},    {"ll", "ll"}, {"l", "l"}, {"L", "L"},   {"q", "ll"},
      {"j", "ll"}, {"z", "z"},  {"Z", "z"},   {"t", "z"}, {"I64", "ll"}, {"I32", ""},
      {"I", "z"},
  };
  for (const Modifier& m : kModifiers) {
    if (starts(m.text)) {
      i += m.text.size();
      return m.normalised;
    }
  }
  return "";
}

}  // namespace

std::optional<std::vector<FormatConversion>> ParseFormatConversions(std::string_view f) {
  using Kind = FormatConversion::Kind;
  std::vector<FormatConversion> out;
  std::size_t i = 0;
  while ((i = f.find('%', i)) != std::string_view::npos) {
    ++i;
    if (i < f.size() && f[i] == '%') {
      ++i;
      continue;
    }
    // A positional argument ("%2$s") could reorder or repeat arguments.
    std::size_t d = i;
    while (d < f.size() && IsDigit(f[d])) ++d;
    if (d > i && d < f.size() && f[d] == '$') return std::nullopt;

    while (i < f.size() && std::string_view("-+ #0'").find(f[i]) != std::string_view::npos) ++i;
    int stars = 0;  // "*" width and precision each take an int first
    if (i < f.size() && f[i] == '*') {
      ++stars;
      ++i;
    } else {
      while (i < f.size() && IsDigit(f[i])) ++i;
    }
    if (i < f.size() && f[i] == '.') {
      ++i;
      if (i < f.size() && f[i] == '*') {
        ++stars;
        ++i;
      } else {
        while (i < f.size() && IsDigit(f[i])) ++i;
      }
    }
    std::string_view length = ReadLength(f, i);
    if (i >= f.size()) return std::nullopt;
    const char c = f[i];
    if (c == 'n') return std::nullopt;  // stores through a pointer argument
    if (!IsAsciiLetter(c)) {
      // No conversion: the C library prints such a sequence as it stands
      // ("( 0 - 9 % )") and takes no argument, but one with "*" may already
      // have taken one. "%5%" prints a "%" and ends there.
      if (stars > 0) return std::nullopt;
      if (c == '%') ++i;
      continue;
    }
    ++i;
    for (int k = 0; k < stars; ++k) out.push_back({Kind::Int, "", 0});
    switch (c) {
      case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        out.push_back({Kind::Int, length, 0});
        break;
      case 'c':
        out.push_back({Kind::Char, length == "l" ? "l" : "", 0});
        break;
      case 'C':
        out.push_back({Kind::Char, "l", 0});
        break;
      case 's':
        out.push_back({Kind::String, length == "l" ? "l" : "", 0});
        break;
      case 'S':
        out.push_back({Kind::String, "l", 0});
        break;
      case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        // "l" does nothing to a double conversion; "L" takes a long double.
        out.push_back({Kind::Double, length == "L" ? "L" : "", 0});
        break;
      case 'p':
        out.push_back({Kind::Pointer, "", 0});
        break;
      default:
        out.push_back({Kind::Other, length, c});
        break;
    }
  }
  return out;
}

bool SameFormatConversions(std::string_view reference, std::string_view candidate) {
  const auto ref = ParseFormatConversions(reference);
  const auto cand = ParseFormatConversions(candidate);
  return ref && cand && *ref == *cand;
}
