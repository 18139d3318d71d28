/*
 * Parses printf-style texts into the list of arguments they take and compares two texts by that
 * list. Each entry holds a kind, a length and, for time formats, the letter; flags, width and
 * precision digits leave no trace. A text that cannot be parsed gives no list, which is different
 * from the empty list of a plain text.
 */
#include "workstation/core/printf_formats.h"

#include <gtest/gtest.h>

#include "workstation/core/builtin_messages.h"

namespace {

using Kind = FormatConversion::Kind;

TEST(FormatConversions, Parse) {
  struct Case {
    const char* format;
    std::vector<FormatConversion> expected;
  };
  // Lengths that do not change the passed argument are dropped, so %hd equals %d and %lf equals
  // %f, while I64 and j are both kept as ll. A star takes an int argument of its own, so %*d gives
  // two Int entries.
  const Case cases[] = {
      {"no conversions", {}},
      {"100%% done %%", {}},
      // Sequences that end in no letter are printed as they stand.
      {"нондиппер ( 0 - 9 % )", {}},
      {"% мин, 50% {", {}},
      {"% %d", {}},
      {"%5%%d", {{Kind::Int, "", 0}}},
      {"%d", {{Kind::Int, "", 0}}},
      {"%-+ #05.3i|%x|%X|%o|%u", {{Kind::Int, "", 0}, {Kind::Int, "", 0}, {Kind::Int, "", 0},
                                   {Kind::Int, "", 0}, {Kind::Int, "", 0}}},
      {"%.2d:%.2d", {{Kind::Int, "", 0}, {Kind::Int, "", 0}}},
      {"%hd %hhu", {{Kind::Int, "", 0}, {Kind::Int, "", 0}}},
      {"%ld %lld %I64d %I32d %zu %jd", {{Kind::Int, "l", 0}, {Kind::Int, "ll", 0},
                                        {Kind::Int, "ll", 0}, {Kind::Int, "", 0},
                                        {Kind::Int, "z", 0}, {Kind::Int, "ll", 0}}},
      {"%*d %.*f", {{Kind::Int, "", 0}, {Kind::Int, "", 0}, {Kind::Int, "", 0},
                    {Kind::Double, "", 0}}},
      {"%.1f%% %e %lf %Lg", {{Kind::Double, "", 0}, {Kind::Double, "", 0},
                             {Kind::Double, "", 0}, {Kind::Double, "L", 0}}},
      {"%s %-10s %ls %S %c %lc %p", {{Kind::String, "", 0}, {Kind::String, "", 0},
                                     {Kind::String, "l", 0}, {Kind::String, "l", 0},
                                     {Kind::Char, "", 0}, {Kind::Char, "l", 0},
                                     {Kind::Pointer, "", 0}}},
      // Time-format conversions are kept by their letter.
      {"Сон:  %H:%M - ", {{Kind::Other, "", 'H'}, {Kind::Other, "", 'M'}}},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseFormatConversions(c.format);
    // Stops the test here, because the next line dereferences the result.
    ASSERT_TRUE(parsed) << c.format;
    EXPECT_EQ(*parsed, c.expected) << c.format;
  }
}

// A star matters even without a conversion letter: "%5%" passes as plain text in the test above,
// but "%.*%" is refused.
TEST(FormatConversions, UnsafeOrMalformedIsRefused) {
  for (const char* format : {"%n", "%s %n", "%5hn", "%1$s", "%2$d %1$d", "ends with %", "%-",
                             "%.", "%l", "%*)", "%.*%"}) {
    EXPECT_FALSE(ParseFormatConversions(format)) << format;
  }
}

TEST(FormatConversions, Compare) {
  struct Case {
    const char* reference;
    const char* candidate;
    bool same;
  };
  // Only what the arguments must be counts, so the words around them, the width and %d against %x
  // may differ. "%*d" fails against "%d" because its star asks for one more int.
  const Case cases[] = {
      {"%s %d%%", "%s -- %5d %%", true},
      {"%d", "%x", true},
      {"%.1f", "%8.3e", true},
      {"Сон:  %H:%M - ", "Сон: %H.%M -", true},
      {"%s %d%%", "%d %s%%", false},  // order
      {"%d %d", "%d", false},         // count
      {"%d", "%d %d", false},
      {"%d", "%s", false},            // kind
      {"%d", "%ld", false},           // length
      {"%d", "%I64d", false},
      {"%d", "%*d", false},
      {"%s", "%s %n", false},
      {"Сон:  %H:%M - ", "%M:%H", false},
      {"plain", "plain too", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameFormatConversions(c.reference, c.candidate), c.same)
        << c.reference << " / " << c.candidate;
  }
}

TEST(FormatConversions, EveryBuiltinTextParses) {
  for (std::size_t n = 0; n < kBuiltinMessageCount; ++n) {
    // The index in the failure message tells which built-in text does not parse.
    EXPECT_TRUE(ParseFormatConversions(g_strBuiltinMessage[n])) << n;
  }
}

}  // namespace
