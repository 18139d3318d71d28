/*
 * Pins down the byte format of ArchiveWriter and ArchiveReader, and how the reader refuses damaged
 * input. Valid values are written, compared with literal bytes where the layout matters, and read
 * back; AtEnd() then shows that nothing was left over. Damaged input is built by hand, and
 * ErrorKindOf turns the exception into a kind that can be compared. The last test covers the Load
 * and Store helpers, which work on a plain buffer without an archive.
 */
#include "platform/archive.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Other exception types pass through to the test framework. When nothing is thrown, the value
// returned is only a filler: ADD_FAILURE has already failed the test, even for a caller that
// expects BadString.
ArchiveError::Kind ErrorKindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ArchiveError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no ArchiveError thrown";
  return ArchiveError::Kind::BadString;
}

// A field of all ones is the escape to the next wider one, so 0xFFFE is the last count that fits
// two bytes and 0xFFFF already needs the 32-bit field. 70000 is 0x00011170, stored as 70 11 01 00.
// 0xFFFFFFFF escapes once more, to 64 bits.
TEST(ArchiveTest, CountEncodingAtItsBoundaries) {
  struct Case {
    std::uint32_t count;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
      {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    ArchiveWriter w;
    w.WriteCount(c.count);
    EXPECT_EQ(w.Data(), c.bytes);
    ArchiveReader r(c.bytes);
    EXPECT_EQ(r.ReadCount(), c.count);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(ArchiveTest, CountIsCheckedAgainstTheBytesLeft) {
  // Three records of 4 bytes follow the count.
  Bytes bytes = {0x03, 0x00};
  bytes.resize(2 + 12);
  EXPECT_EQ(ArchiveReader(bytes).ReadCount(4), 3u);
  // The argument is the least size of one record: 3 * 4 = 12 fits the twelve bytes left, 3 * 5 =
  // 15 does not.
  EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(bytes).ReadCount(5); }), ArchiveError::Kind::BadCount);

  // A 32-bit count near the limit must not overflow the check.
  Bytes huge = {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3};
  // The count is 0xFFFFFFFE, and multiplied by 2^40 it comes near 2^72, which 64 bits cannot hold.
  // With a record size of 1 it still far exceeds the three bytes left.
  EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(huge).ReadCount(std::size_t(1) << 40); }),
            ArchiveError::Kind::BadCount);
  EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(huge).ReadCount(1); }), ArchiveError::Kind::BadCount);

  // A 64-bit count beyond 32 bits cannot be a list of ours.
  Bytes wide = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 1, 0, 0, 0};
  // The 64-bit field holds 2^32, whose low 32 bits are zero: a reader that merely cut it down
  // would return an empty list instead of an error.
  EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(wide).ReadCount(); }), ArchiveError::Kind::BadCount);
}

// Lengths up to 254 take one byte, up to 65533 FF and 16 bits, and above that FF FF FF and 32
// bits. 65534 cannot use the 16-bit form, because FF FE FF is the marker that opens a UTF-16
// string.
TEST(ArchiveTest, StringLengthFormsRoundTrip) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {65535, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(c.length, '\0');
    for (std::size_t i = 0; i < c.length; ++i) text[i] = char(0xC0 + i % 64);  // 1251 letters
    ArchiveWriter w;
    w.WriteString(text);
    // This byte after the string shows that ReadString stops exactly at its end; a length wrong by
    // one would make the next read return something else.
    w.WriteU8(0x5A);
    const Bytes& data = w.Data();
    ASSERT_EQ(data.size(), c.prefix.size() + c.length + 1);
    EXPECT_EQ(Bytes(data.begin(), data.begin() + std::ptrdiff_t(c.prefix.size())), c.prefix);
    ArchiveReader r(data);
    EXPECT_EQ(r.ReadString(), text);
    EXPECT_EQ(r.ReadU8(), 0x5A);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(ArchiveTest, Utf16StringsComeBackAsUtf8) {
  // "Пр" + U+1F600 as a surrogate pair, short form.
  Bytes shortForm = {0xFF, 0xFE, 0xFF, 0x04, 0x1F, 0x04, 0x40, 0x04, 0x3D, 0xD8, 0x00, 0xDE};
  // The 04 counts UTF-16 units, not characters: 041F, 0440, D83D, DE00. The last two combine as
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so three characters come back.
  EXPECT_EQ(ArchiveReader(shortForm).ReadString(), "Пр\xF0\x9F\x98\x80");

  // 300 units in the FF + u16 form after the marker.
  Bytes longForm = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
  // The length 2C 01 is 0x012C = 300, too large for the one-byte form.
  for (int i = 0; i < 300; ++i) longForm.insert(longForm.end(), {'a', 0});
  EXPECT_EQ(ArchiveReader(longForm).ReadString(), std::string(300, 'a'));

  // An unpaired surrogate is replaced, not fatal.
  Bytes lone = {0xFF, 0xFE, 0xFF, 0x02, 0x00, 0xD8, 'x', 0x00};
  // D800 has no low half after it and becomes U+FFFD, EF BF BD in UTF-8; the x that follows is
  // kept.
  EXPECT_EQ(ArchiveReader(lone).ReadString(), "\xEF\xBF\xBDx");

  // The length counts units: one unit short of the bytes is corrupt.
  Bytes odd = {0xFF, 0xFE, 0xFF, 0x02, 'x', 0x00, 'y'};
  EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(odd).ReadString(); }), ArchiveError::Kind::BadString);
}

TEST(ArchiveTest, EveryReadKindRejectsTruncatedInput) {
  const Bytes full = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* name;
    std::size_t needs;
    std::function<void(ArchiveReader&)> read;
  } cases[] = {
      {"u8", 1, [](ArchiveReader& r) { r.ReadU8(); }},
      {"u16", 2, [](ArchiveReader& r) { r.ReadU16(); }},
      {"i16", 2, [](ArchiveReader& r) { r.ReadI16(); }},
      {"u32", 4, [](ArchiveReader& r) { r.ReadU32(); }},
      {"i32", 4, [](ArchiveReader& r) { r.ReadI32(); }},
      {"i64", 8, [](ArchiveReader& r) { r.ReadI64(); }},
      {"f32", 4, [](ArchiveReader& r) { r.ReadF32(); }},
      {"f64", 8, [](ArchiveReader& r) { r.ReadF64(); }},
      {"bytes", 5, [](ArchiveReader& r) { r.ReadBytes(5); }},
      {"raw", 5, [](ArchiveReader& r) { std::uint8_t b[5]; r.ReadRaw(b, 5); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly enough bytes must succeed, which proves that `needs` is not set too high; one byte
    // less must then fail.
    ArchiveReader ok(std::span<const std::uint8_t>(full).first(c.needs));
    c.read(ok);
    EXPECT_TRUE(ok.AtEnd());
    ArchiveReader r(std::span<const std::uint8_t>(full).first(c.needs - 1));
    EXPECT_EQ(ErrorKindOf([&] { c.read(r); }), ArchiveError::Kind::Truncated);
    EXPECT_EQ(r.Position(), 0u) << "a failed read consumes nothing";
  }

  // Counts and string prefixes cut inside their escape forms.
  for (Bytes cut : {Bytes{0x05}, Bytes{0xFF, 0xFF, 0x70, 0x11}}) {
    // The first input holds half of the 16-bit count, the second half of the 32-bit one after its
    // escape.
    EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(cut).ReadCount(); }), ArchiveError::Kind::Truncated);
  }
  for (Bytes cut : {Bytes{}, Bytes{0xFF, 0x00}, Bytes{0xFF, 0xFF, 0xFF, 0x00}, Bytes{0xFF, 0xFE, 0xFF}}) {
    // In turn: no length byte, half of the 16-bit length, one byte of the 32-bit length, and a
    // UTF-16 marker without its unit count.
    EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(cut).ReadString(); }), ArchiveError::Kind::Truncated);
  }
  // A string whose body is cut short.
  Bytes body = {0x05, 'a', 'b', 'c'};
  // The length itself is complete here, 5 with three bytes left, so the error is BadString and not
  // Truncated.
  EXPECT_EQ(ErrorKindOf([&] { ArchiveReader(body).ReadString(); }), ArchiveError::Kind::BadString);
}

TEST(ArchiveTest, ScalarsRoundTripLittleEndian) {
  ArchiveWriter w;
  w.WriteU8(0xAB);
  w.WriteU16(0xBEEF);
  w.WriteI16(-2);
  w.WriteU32(0xDEADBEEF);
  w.WriteI32(std::numeric_limits<std::int32_t>::min());
  w.WriteI64(-0x0123456789ABCDEFLL);
  w.WriteF32(-1.5f);
  w.WriteF64(45000.25);
  w.WriteF64(std::numeric_limits<double>::quiet_NaN());
  const std::uint8_t raw[3] = {9, 8, 7};
  w.WriteRaw(raw, 3);

  const Bytes& d = w.Data();
  ASSERT_EQ(d.size(), 1u + 2 + 2 + 4 + 4 + 8 + 4 + 8 + 8 + 3);
  // The low byte comes first. The u8 fills offset 0, the u16 1 and 2, the i16 3 and 4, the u32 5
  // to 8, so d[5] and d[8] are the lowest and highest bytes of 0xDEADBEEF.
  EXPECT_EQ(d[1], 0xEF);
  EXPECT_EQ(d[2], 0xBE);
  EXPECT_EQ(d[5], 0xEF);
  EXPECT_EQ(d[8], 0xDE);

  ArchiveReader r(d);
  EXPECT_EQ(r.ReadU8(), 0xAB);
  EXPECT_EQ(r.ReadU16(), 0xBEEF);
  EXPECT_EQ(r.ReadI16(), -2);
  EXPECT_EQ(r.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadI32(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(r.ReadI64(), -0x0123456789ABCDEFLL);
  EXPECT_EQ(r.ReadF32(), -1.5f);
  EXPECT_EQ(r.ReadF64(), 45000.25);
  // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(r.ReadF64()));
  auto view = r.ReadBytes(3);
  EXPECT_EQ(Bytes(view.begin(), view.end()), Bytes({9, 8, 7}));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ArchiveTest, FixedRecordHelpers) {
  // One buffer serves all the pairs, and each Store overwrites it from the start, so a Load has to
  // follow its own Store directly.
  std::uint8_t b[8];
  platform::StoreU24(b, 0x123456);
  EXPECT_EQ(b[0], 0x56);
  EXPECT_EQ(b[2], 0x12);
  EXPECT_EQ(platform::LoadU24(b), 0x123456u);
  platform::StoreI64(b, -5);
  EXPECT_EQ(platform::LoadI64(b), -5);
  platform::StoreF64(b, 36526.5);
  EXPECT_EQ(platform::LoadF64(b), 36526.5);
  platform::StoreF32(b, 0.1f);
  // 0.1f has no exact binary value, but storing and loading keep its bits, so exact comparison
  // holds.
  EXPECT_EQ(platform::LoadF32(b), 0.1f);
  platform::StoreI16(b, -300);
  EXPECT_EQ(platform::LoadI16(b), -300);
  platform::StoreI32(b, -70000);
  EXPECT_EQ(platform::LoadI32(b), -70000);
}

}  // namespace
