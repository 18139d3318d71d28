#pragma once
// Windows-1251 text.
//
// Every std::string in memory is UTF-8. Bytes in Windows-1251 appear only
// where the program meets a file, a record field or the wire; convert there
// with these functions. Case mapping covers Latin, Russian and Ukrainian
// letters (і/І, ї/Ї, є/Є, ґ/Ґ, ў/Ў, ё/Ё and the other 1251 letters).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Windows-1251 bytes to UTF-8. The one unassigned byte (0x98) becomes the
// control code U+0098, so every byte string converts back unchanged.
std::string Cp1251ToUtf8(std::string_view cp1251);

// UTF-8 to Windows-1251 bytes. A character with no 1251 form, and any
// malformed UTF-8 sequence, becomes `replacement`.
std::string Utf8ToCp1251(std::string_view utf8, char replacement = '?');

// Case of one Windows-1251 byte; bytes that are not letters are returned as
// they are.
char Cp1251ToUpper(char c);
char Cp1251ToLower(char c);
std::string Cp1251ToUpper(std::string_view cp1251);
std::string Cp1251ToLower(std::string_view cp1251);

// Compares two Windows-1251 strings without regard to case: <0, 0, >0,
// ordered as the upper-cased bytes (unsigned).
int Cp1251CompareNoCase(std::string_view a, std::string_view b);

// The same operations on UTF-8 text; characters outside Windows-1251 are
// left as they are.
std::string Utf8ToUpper(std::string_view utf8);
std::string Utf8ToLower(std::string_view utf8);
bool Utf8EqualsNoCase(std::string_view a, std::string_view b);

// Cuts UTF-8 text so that its Windows-1251 form has at most `maxBytes`
// bytes, never inside a character.
std::string Utf8TruncateCp1251(std::string_view utf8, std::size_t maxBytes);

// One character as UTF-8, appended to `out`.
void AppendUtf8(std::string& out, char32_t cp);
// Decodes the character of `s` at `pos` (which must be inside `s`) and
// advances past it; a malformed sequence is consumed up to the first byte
// that cannot belong to it and gives false.
bool DecodeUtf8(std::string_view s, std::size_t& pos, char32_t& cp);

// Reads a NUL-terminated 1251 text out of a fixed-size byte field (it need
// not hold a NUL) and returns it as UTF-8.
std::string FieldToUtf8(const void* field, std::size_t size);

// Writes UTF-8 text into a fixed-size 1251 byte field: at most size-1 bytes
// of text, then NUL up to the end of the field.
void Utf8ToField(std::string_view utf8, void* field, std::size_t size);

// UTF-16LE code units (bytes, low byte first) to UTF-8; an unpaired
// surrogate becomes U+FFFD. An odd last byte is ignored.
std::string Utf16LeToUtf8(std::span<const std::uint8_t> bytes);
// UTF-8 to UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

}  // namespace platform
