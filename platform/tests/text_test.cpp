/*
 * Checks the conversions between Windows-1251 and UTF-8, the case mapping, and the fixed-size text
 * fields. The source literals are UTF-8, so tests of the 1251 functions first pass them through
 * Utf8ToCp1251, except where plain ASCII or explicit bytes will do. The expected values rest on
 * one rule: each character, and each malformed sequence, becomes exactly one byte in 1251.
 */
#include "platform/text.h"

#include <array>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Every capital and small letter of the Russian, Ukrainian and Belarusian
// alphabets and of the other 1251 Cyrillic letters, in matching order.
constexpr const char* kUpper = "АБВГҐДЕЄЁЖЗИІЇЙКЛМНОПРСТУЎФХЦЧШЩЪЫЬЭЮЯЂЃЉЊЌЋЏЈЅ";
// The letter at each position must be the partner of the one at the same position in kUpper, since
// the tests compare them by index.
constexpr const char* kLower = "абвгґдеєёжзиіїйклмнопрстуўфхцчшщъыьэюяђѓљњќћџјѕ";
// Counts characters, which equals the length in 1251; the UTF-8 strings are twice as long.
constexpr std::size_t kLetters = 47;

TEST(Cp1251, EveryLetterRoundTripsAndChangesCase) {
  const std::string upper = Utf8ToCp1251(kUpper);
  const std::string lower = Utf8ToCp1251(kLower);
  ASSERT_EQ(upper.size(), kLetters);
  ASSERT_EQ(lower.size(), kLetters);
  // A letter without a 1251 byte would have become a question mark, and the size alone would not
  // show it.
  EXPECT_EQ(upper.find('?'), std::string::npos);
  EXPECT_EQ(lower.find('?'), std::string::npos);
  EXPECT_EQ(Cp1251ToUtf8(upper), kUpper);
  EXPECT_EQ(Cp1251ToUtf8(lower), kLower);

  EXPECT_EQ(Cp1251ToUpper(lower), upper);
  EXPECT_EQ(Cp1251ToLower(upper), lower);
  EXPECT_EQ(Cp1251ToUpper(upper), upper);
  EXPECT_EQ(Cp1251ToLower(lower), lower);
  for (std::size_t i = 0; i < kLetters; ++i) {
    EXPECT_EQ(Cp1251ToUpper(lower[i]), upper[i]) << i;
    EXPECT_EQ(Cp1251ToLower(upper[i]), lower[i]) << i;
  }
  EXPECT_EQ(Utf8ToUpper(kLower), kUpper);
  EXPECT_EQ(Utf8ToLower(kUpper), kLower);
  EXPECT_EQ(Utf8ToUpper("abcxyz"), "ABCXYZ");
  EXPECT_EQ(Utf8ToLower("ABCXYZ"), "abcxyz");
}

TEST(Cp1251, UkrainianAndBelarusianLettersHaveTheirCodePageBytes) {
  struct Case {
    const char* utf8;
    unsigned char byte;
    // The 1251 byte of the capital letter.
    unsigned char partner;
  };
  const Case cases[] = {
      {"і", 0xB3, 0xB2}, {"ї", 0xBF, 0xAF}, {"є", 0xBA, 0xAA}, {"ґ", 0xB4, 0xA5},
      {"ў", 0xA2, 0xA1}, {"ё", 0xB8, 0xA8}, {"я", 0xFF, 0xDF}, {"а", 0xE0, 0xC0},
  };
  for (const Case& c : cases) {
    const std::string bytes = Utf8ToCp1251(c.utf8);
    ASSERT_EQ(bytes.size(), 1u) << c.utf8;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), c.byte) << c.utf8;
    EXPECT_EQ(static_cast<unsigned char>(Cp1251ToUpper(bytes[0])), c.partner) << c.utf8;
  }
}

TEST(Cp1251, NonLettersKeepTheirCase) {
  // µ has no capital in 1251; digits, signs and the upper half's symbols stay.
  for (unsigned char b : {0xB5, 0xB9, 0xA0, 0x98, 0x31, 0x5B, 0x7E}) {
    // The list includes 0x5B, one past the capital Z at 0x5A, where a range check off by one would
    // show.
    const char c = static_cast<char>(b);
    EXPECT_EQ(Cp1251ToUpper(c), c) << int(b);
    EXPECT_EQ(Cp1251ToLower(c), c) << int(b);
  }
}

TEST(Cp1251, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  // Byte 0 is left out, so 255 bytes make the trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
  EXPECT_EQ(Cp1251ToUtf8("\x88\xB9"), "€№");
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");  // the unassigned byte as its control code
}

TEST(Cp1251, CharactersWithoutFormAndMalformedUtf8BecomeReplacement) {
  struct Case {
    std::string utf8;
    std::string expected;
  };
  // The count of marks shows how much one malformed sequence takes. 0xC0 is refused as a lead byte
  // and consumed alone, so 0xAF is refused on its own and two marks appear. The surrogate has
  // well-formed bytes, is read whole and then refused, which gives one.
  const Case cases[] = {
      {"é", "?"},                      // Latin letter absent from 1251
      {"a\xF0\x9F\x98\x80z", "a?z"},   // four-byte character
      {"\xEF\xBF\xBD", "?"},           // U+FFFD itself has no byte
      {"a\xD0", "a?"},                 // truncated sequence at the end
      {"\xD0z", "?z"},                 // missing continuation keeps the next byte
      {"\xC0\xAF", "??"},              // overlong form
      {"\xED\xA0\x80", "?"},           // surrogate
      {"\xF4\x90\x80\x80", "?"},       // beyond U+10FFFF
      {"\x80", "?"},                   // lone continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.expected) << c.utf8;
  EXPECT_EQ(Utf8ToCp1251("é", '_'), "_");
}

TEST(Cp1251, CompareNoCaseOrdersByUpperCaseBytes) {
  const std::string a = Utf8ToCp1251("Привет, Мир");
  const std::string b = Utf8ToCp1251("ПРИВЕТ, мир");
  EXPECT_EQ(Cp1251CompareNoCase(a, b), 0);
  EXPECT_EQ(Cp1251CompareNoCase(Utf8ToCp1251("ї"), Utf8ToCp1251("Ї")), 0);
  // By raw bytes 0x61 would come after 0x42; the order is that of A and B.
  EXPECT_LT(Cp1251CompareNoCase("a", "B"), 0);
  EXPECT_GT(Cp1251CompareNoCase("b", "A"), 0);
  // When one text is the start of the other, the shorter comes first.
  EXPECT_LT(Cp1251CompareNoCase("abc", "ABCD"), 0);
  EXPECT_LT(Cp1251CompareNoCase("Z", Utf8ToCp1251("а")), 0);  // 0x5A < 0xC0, unsigned
  EXPECT_GT(Cp1251CompareNoCase(Utf8ToCp1251("я"), Utf8ToCp1251("А")), 0);
}

TEST(Utf8Case, ComparesLanguageNamesWithoutCase) {
  EXPECT_TRUE(Utf8EqualsNoCase("УКРАЇНСЬКИЙ", "Український"));
  EXPECT_TRUE(Utf8EqualsNoCase("русский", "РУССКИЙ"));
  // These differ in letters, not just in case.
  EXPECT_FALSE(Utf8EqualsNoCase("Русский", "Руський"));
  // Characters outside 1251 are kept, as are malformed bytes.
  EXPECT_EQ(Utf8ToUpper("éß日\xFFя"), "éß日\xFFЯ");
}

TEST(Utf8Truncate, CutsAtWholeCharacters) {
  EXPECT_EQ(Utf8TruncateCp1251("Привет", 3), "При");
  EXPECT_EQ(Utf8TruncateCp1251("Привет", 0), "");
  EXPECT_EQ(Utf8TruncateCp1251("Привет", 100), "Привет");
  EXPECT_EQ(Utf8TruncateCp1251("a日b", 2), "a日");  // one replacement byte in 1251
  // Cyrillic letters take two bytes in UTF-8, yet the limit counts 1251 bytes: five letters and a
  // space make six.
  EXPECT_EQ(Utf8ToCp1251(Utf8TruncateCp1251("Ёжик в тумане", 6)).size(), 6u);
}

TEST(Field, ReadsBoundedTextAndWritesTerminatedPaddedText) {
  // With no zero byte in the field, the given size ends the read.
  const char unterminated[4] = {'\xC0', '\xC1', 'x', 'y'};
  EXPECT_EQ(FieldToUtf8(unterminated, sizeof unterminated), "АБxy");
  // The bytes after the first zero are ignored.
  const char terminated[6] = {'a', 'b', '\0', 'z', 'z', 'z'};
  EXPECT_EQ(FieldToUtf8(terminated, sizeof terminated), "ab");
  EXPECT_EQ(FieldToUtf8(terminated, 0), "");

  std::array<char, 6> field;
  // The filler shows which bytes the call writes.
  field.fill('#');
  Utf8ToField("Иванов", field.data(), field.size());
  // Six letters do not fit in six bytes with the terminator, so the last one is cut.
  EXPECT_EQ(std::string(field.data(), 6), Utf8ToCp1251("Ивано") + '\0');
  field.fill('#');
  Utf8ToField("Ян", field.data(), field.size());
  EXPECT_EQ(std::string(field.data(), 6), Utf8ToCp1251("Ян") + std::string(4, '\0'));
  field.fill('#');
  // One byte has room for the terminator alone, and the next byte must stay as it was.
  Utf8ToField("abc", field.data(), 1);
  EXPECT_EQ(field[0], '\0');
  EXPECT_EQ(field[1], '#');
}

}  // namespace
