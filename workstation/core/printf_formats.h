#pragma once
// The conversions of a printf-style format (also the %H-style conversions
// of time formats), so that a text from outside can be checked before it is
// used as a format: a translated text must take exactly the arguments that
// the program passes to the built-in one.

#include <optional>
#include <string_view>
#include <vector>

// The argument one conversion consumes. Conversions that take the same
// argument type compare equal ("%d" and "%5x"); a length modifier changes
// the argument ("%ld" is not "%d"). Letters that printf does not know
// ("%H", "%M" of time formats) are kept by their letter.
struct FormatConversion {
  enum class Kind { Int, Char, Double, String, Pointer, Other };
  Kind kind = Kind::Int;
  // Normalised length modifier: "" (none, "h", "hh", "I32"), "l", "ll"
  // ("ll", "q", "j", "I64"), "L", "z" ("z", "Z", "t", "I").
  std::string_view length;
  char letter = 0;  // the conversion letter, for Kind::Other only

  friend bool operator==(const FormatConversion&, const FormatConversion&) = default;
};

// The conversions of `format` in argument order ("%*d" gives two: the
// width's int, then the value). "%%" is no conversion, nor is a "%" whose
// sequence ends in a character that is no letter ("9 % )"): the C library
// prints those as they stand. nullopt when the format is unsafe or
// malformed: "%n" (writes to memory), a positional argument ("%1$s"), a "%"
// sequence at the very end, or a "*" in a sequence that is no conversion.
std::optional<std::vector<FormatConversion>> ParseFormatConversions(std::string_view format);

// True when `candidate` is a safe format taking the same arguments, in the
// same order, as `reference` (which must itself parse).
bool SameFormatConversions(std::string_view reference, std::string_view candidate);
