/*
 * Converts text between Windows-1251, UTF-8 and UTF-16, and maps case through tables built from
 * the 1251 code page. Conversions between 1251 and UTF-8 go through single code points: DecodeUtf8
 * reads one and moves the position, AppendUtf8 writes one, and ByteToCodePoint and CodePointToByte
 * map to and from bytes. UTF-8 case mapping uses the same byte tables, so it changes only
 * characters that 1251 has. The tables are constants and no call leaves state behind.
 */
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

// Code points of the bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in
// order, 0x00..0x7F are ASCII. 0x98 has no character; it stands for the
// control code U+0098, as Windows reads it, so that every byte survives a
// round trip through UTF-8.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// For example, 0xE0 gives 0x0410 + 0x20 = U+0430, while 0xB3 is looked up at index 0x33 and gives
// U+0456.
constexpr char32_t ByteToCodePoint(std::uint8_t b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);
  return kHighHalf[b - 0x80];
}

// Lower-case partner of a Cyrillic or Latin capital, as a code point; 0 when
// the character is not a capital letter.
constexpr char32_t LowerOf(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;  // А..Я
  // For example, U+0401 + 0x50 = U+0451.
  if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;  // Ѐ..Џ (Ё, Є, І, Ї, Ў, ...)
  // This pair lies side by side, so neither offset above fits it.
  if (cp == 0x0490) return 0x0491;                     // Ґ
  return 0;
}

// Both arrays are indexed by a 1251 byte and give a 1251 byte.
struct Tables {
  std::array<std::uint8_t, 256> upper{};
  std::array<std::uint8_t, 256> lower{};
};

constexpr Tables MakeTables() {
  Tables t;
  // Each byte starts as its own partner, so digits, signs and letters without a pair come out
  // unchanged.
  for (int b = 0; b < 256; ++b) {
    t.upper[b] = static_cast<std::uint8_t>(b);
    t.lower[b] = static_cast<std::uint8_t>(b);
  }
  // Each capital fills both directions at once. Byte 0xA8 is U+0401, its small letter U+0451 is
  // found at byte 0xB8, so lower[0xA8] becomes 0xB8 and upper[0xB8] becomes 0xA8.
  for (int cap = 0; cap < 256; ++cap) {
    const char32_t low = LowerOf(ByteToCodePoint(static_cast<std::uint8_t>(cap)));
    if (low == 0) continue;
    for (int small = 0; small < 256; ++small) {
      if (ByteToCodePoint(static_cast<std::uint8_t>(small)) == low) {
        t.lower[cap] = static_cast<std::uint8_t>(small);
        t.upper[small] = static_cast<std::uint8_t>(cap);
        break;
      }
    }
  }
  return t;
}

// Being constexpr, the tables exist before any code runs, so static initializers elsewhere can use
// the case functions.
constexpr Tables kCase = MakeTables();

// Byte for a code point, or -1 when Windows-1251 has none.
int CodePointToByte(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<int>(0xC0 + (cp - 0x0410));
  if (cp == kReplacementChar) return -1;
  // Finds the remaining characters by position: U+0098 is at index 24 and so gives 0x98. The index
  // is the byte minus 0x80, so the order of kHighHalf must not change.
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}


// Applies a 1251 case table to the characters of UTF-8 text that have a 1251
// form; everything else, malformed bytes included, is copied as it is.
std::string MapUtf8Case(std::string_view utf8, const std::array<std::uint8_t, 256>& table) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    // DecodeUtf8 moves pos even when it fails, so the start is kept to copy the original bytes.
    const std::size_t start = pos;
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, pos, cp)) {
      out.append(utf8.substr(start, pos - start));
      continue;
    }
    const int b = CodePointToByte(cp);
    if (b < 0) {
      out.append(utf8.substr(start, pos - start));
      continue;
    }
    AppendUtf8(out, ByteToCodePoint(table[static_cast<std::size_t>(b)]));
  }
  return out;
}

}  // namespace

// Picks the shortest form for the size of cp. U+0410 takes two bytes: 0xC0 | 0x10 = 0xD0, then
// 0x80 | 0x10 = 0x90. Surrogates and values above U+10FFFF are not filtered here, so the caller
// must not pass them.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one character at `pos` and advances past it. A malformed sequence
// (bad lead byte, missing continuation, overlong form, surrogate, beyond
// U+10FFFF) is consumed up to the first byte that cannot belong to it and
// gives false.
bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp) {
  // Needs pos < s.size(). At least this byte is consumed on each call, which is what ends the
  // loops of the callers, also on malformed text.
  const auto lead = static_cast<std::uint8_t>(s[pos++]);
  if (lead < 0x80) {
    cp = lead;
    return true;
  }
  int extra;
  char32_t min;
  // 0xC0 and 0xC1 are left out, as they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    min = 0x80;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    min = 0x800;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    // Lead bytes above 0xF4 would give values beyond U+10FFFF.
    extra = 3;
    min = 0x10000;
    cp = lead & 0x07;
  } else {
    return false;
  }
  for (int i = 0; i < extra; ++i) {
    if (pos >= s.size()) return false;
    const auto c = static_cast<std::uint8_t>(s[pos]);
    // The offending byte is not consumed, so it can start the next character: in 0xD0 followed by
    // z, the z survives.
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
    ++pos;
  }
  // The test against min catches overlong forms the lead byte lets through: 0xE0 0x80 0x80 decodes
  // to 0, below 0x800. The sequence is already consumed here, so it counts as one error.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  return true;
}


std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  // An estimate that suits Cyrillic text; a character such as 0x88 takes three bytes, and the
  // string grows if needed.
  out.reserve(cp1251.size() * 2);
  for (char c : cp1251) AppendUtf8(out, ByteToCodePoint(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    // A malformed sequence and a character unknown to 1251 both come out as one replacement byte,
    // which Utf8TruncateCp1251 relies on.
    const int b = DecodeUtf8(utf8, pos, cp) ? CodePointToByte(cp) : -1;
    out += b < 0 ? replacement : static_cast<char>(b);
  }
  return out;
}

char Cp1251ToUpper(char c) {
  // Where char is signed, bytes from 0x80 up are negative, so the cast is needed before indexing.
  return static_cast<char>(kCase.upper[static_cast<std::uint8_t>(c)]);
}

char Cp1251ToLower(char c) {
  return static_cast<char>(kCase.lower[static_cast<std::uint8_t>(c)]);
}

std::string Cp1251ToUpper(std::string_view cp1251) {
  std::string out(cp1251);
  for (char& c : out) c = Cp1251ToUpper(c);
  return out;
}

std::string Cp1251ToLower(std::string_view cp1251) {
  std::string out(cp1251);
  for (char& c : out) c = Cp1251ToLower(c);
  return out;
}

int Cp1251CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Table values are unsigned, which puts Cyrillic after ASCII whatever the sign of char.
    const int ua = kCase.upper[static_cast<std::uint8_t>(a[i])];
    const int ub = kCase.upper[static_cast<std::uint8_t>(b[i])];
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::string Utf8ToUpper(std::string_view utf8) { return MapUtf8Case(utf8, kCase.upper); }

std::string Utf8ToLower(std::string_view utf8) { return MapUtf8Case(utf8, kCase.lower); }

bool Utf8EqualsNoCase(std::string_view a, std::string_view b) {
  // Bytes that 1251 cannot express are compared as they are.
  return Utf8ToUpper(a) == Utf8ToUpper(b);
}

std::string Utf8TruncateCp1251(std::string_view utf8, std::size_t maxBytes) {
  // Every character, and every malformed sequence, is one byte in 1251.
  std::size_t pos = 0;
  for (std::size_t count = 0; count < maxBytes && pos < utf8.size(); ++count) {
    char32_t cp = 0;
    // The result is ignored on purpose: pos moves past a malformed sequence too, and that also
    // counts as one byte.
    DecodeUtf8(utf8, pos, cp);
  }
  return std::string(utf8.substr(0, pos));
}

std::string FieldToUtf8(const void* field, std::size_t size) {
  const char* bytes = static_cast<const char*>(field);
  // Stays within size, as a full field may have no terminator; then the whole field is the text.
  const void* nul = size ? std::memchr(bytes, '\0', size) : nullptr;
  const std::size_t length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes)
                                 : size;
  return Cp1251ToUtf8(std::string_view(bytes, length));
}

void Utf8ToField(std::string_view utf8, void* field, std::size_t size) {
  if (size == 0) return;
  const std::string bytes = Utf8ToCp1251(utf8);
  // One byte is kept for the terminator, and size - 1 cannot wrap because zero has returned above.
  // The cut never splits a character, since each is one byte in 1251.
  const std::size_t length = bytes.size() < size - 1 ? bytes.size() : size - 1;
  char* out = static_cast<char*>(field);
  std::memcpy(out, bytes.data(), length);
  // Clears at least one byte, and the whole rest of the field, so no old content stays behind the
  // text.
  std::memset(out + length, 0, size - length);
}


std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes) {
  auto unit = [&](std::size_t i) { return std::uint32_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
  std::string out;
  out.reserve(bytes.size());
  // An odd last byte is dropped.
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = unit(i);
    // A high surrogate joins the next unit only if that one is a low surrogate.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const std::uint32_t low = unit(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        // For example, 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
        AppendUtf8(out, char32_t(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
        ++i;
        continue;
      }
    }
    // A surrogate without its partner becomes U+FFFD, since UTF-8 has no valid form for it.
    AppendUtf8(out, (u >= 0xD800 && u < 0xE000) ? char32_t(0xFFFD) : char32_t(u));
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
  std::u16string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // This default stands for a byte that starts no sequence, or whose sequence would run past the
    // end; just that byte is skipped.
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
      cp = char32_t((c & 0x1F) << 6 | (s[i + 1] & 0x3F)), len = 2;
    } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
      cp = char32_t((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F)), len = 3;
    } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
      cp = char32_t((c & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 |
                    (s[i + 3] & 0x3F)),
      len = 4;
    }
    i += len;
    if (cp >= 0x10000) {
      // Reverses the sum in Utf16LeToUtf8: U+1F600 leaves 0xF600, whose upper bits 0x3D and lower
      // ten bits 0x200 give 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

}  // namespace platform
