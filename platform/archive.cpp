#include "platform/archive.h"

#include "platform/text.h"

#include <bit>
#include <cstring>
#include <limits>

namespace platform {
namespace {

// Length prefixes of the string form.
constexpr std::uint8_t kByteEscape = 0xFF;
constexpr std::uint16_t kWordEscape = 0xFFFF;
constexpr std::uint16_t kUnicodeMarker = 0xFFFE;  // FF FE FF: UTF-16 string follows
constexpr std::uint32_t kDwordEscape = 0xFFFFFFFF;  // count form of 64-bit writers



}  // namespace

void ArchiveReader::Need(std::size_t size) const {
  if (size > Remaining()) {
    throw ArchiveError(ArchiveError::Kind::Truncated,
                       "archive truncated: " + std::to_string(size) + " bytes needed at offset " +
                           std::to_string(m_pos) + ", " + std::to_string(Remaining()) + " left");
  }
}

std::uint8_t ArchiveReader::ReadU8() {
  Need(1);
  return m_bytes[m_pos++];
}

std::uint16_t ArchiveReader::ReadU16() {
  Need(2);
  std::uint16_t v = LoadU16(m_bytes.data() + m_pos);
  m_pos += 2;
  return v;
}

std::int16_t ArchiveReader::ReadI16() { return std::int16_t(ReadU16()); }

std::uint32_t ArchiveReader::ReadU32() {
  Need(4);
  std::uint32_t v = LoadU32(m_bytes.data() + m_pos);
  m_pos += 4;
  return v;
}

std::int32_t ArchiveReader::ReadI32() { return std::int32_t(ReadU32()); }

std::int64_t ArchiveReader::ReadI64() {
  Need(8);
  std::int64_t v = LoadI64(m_bytes.data() + m_pos);
  m_pos += 8;
  return v;
}

float ArchiveReader::ReadF32() { return std::bit_cast<float>(ReadU32()); }

double ArchiveReader::ReadF64() { return std::bit_cast<double>(ReadI64()); }

std::uint32_t ArchiveReader::ReadCount(std::size_t recordSize) {
  const std::size_t start = m_pos;
  std::uint64_t count = ReadU16();
  if (count == kWordEscape) {
    count = ReadU32();
    // 64-bit writers put a 64-bit count after FF FF FF FF FF FF.
    if (count == kDwordEscape) count = std::uint64_t(ReadI64());
  }
  if (count > std::numeric_limits<std::uint32_t>::max()) {
    throw ArchiveError(ArchiveError::Kind::BadCount,
                       "archive count out of range at offset " + std::to_string(start));
  }
  if (recordSize != 0 && count > Remaining() / recordSize) {
    throw ArchiveError(ArchiveError::Kind::BadCount,
                       "archive count " + std::to_string(count) + " of " +
                           std::to_string(recordSize) + "-byte records at offset " +
                           std::to_string(start) + " exceeds the " + std::to_string(Remaining()) +
                           " bytes left");
  }
  return std::uint32_t(count);
}

std::span<const std::uint8_t> ArchiveReader::ReadBytes(std::size_t size) {
  Need(size);
  auto view = m_bytes.subspan(m_pos, size);
  m_pos += size;
  return view;
}

void ArchiveReader::ReadRaw(void* out, std::size_t size) {
  auto view = ReadBytes(size);
  if (size != 0) std::memcpy(out, view.data(), size);
}

std::string ArchiveReader::ReadString() {
  const std::size_t start = m_pos;
  bool wide = false;
  std::uint64_t length = ReadU8();
  if (length == kByteEscape) {
    length = ReadU16();
    if (length == kUnicodeMarker) {
      wide = true;
      length = ReadU8();
      if (length == kByteEscape) length = ReadU16();
    }
    if (length == kWordEscape) length = ReadU32();
  }
  const std::uint64_t size = wide ? length * 2 : length;
  if (size > Remaining()) {
    throw ArchiveError(ArchiveError::Kind::BadString,
                       "archive string of " + std::to_string(size) + " bytes at offset " +
                           std::to_string(start) + " exceeds the " + std::to_string(Remaining()) +
                           " bytes left");
  }
  auto bytes = ReadBytes(std::size_t(size));
  if (wide) return Utf16LeToUtf8(bytes);
  return std::string(bytes.begin(), bytes.end());
}

void ArchiveWriter::WriteU8(std::uint8_t v) { m_data.push_back(v); }

void ArchiveWriter::WriteU16(std::uint16_t v) {
  std::uint8_t b[2];
  StoreU16(b, v);
  WriteRaw(b, 2);
}

void ArchiveWriter::WriteI16(std::int16_t v) { WriteU16(std::uint16_t(v)); }

void ArchiveWriter::WriteU32(std::uint32_t v) {
  std::uint8_t b[4];
  StoreU32(b, v);
  WriteRaw(b, 4);
}

void ArchiveWriter::WriteI32(std::int32_t v) { WriteU32(std::uint32_t(v)); }

void ArchiveWriter::WriteI64(std::int64_t v) {
  std::uint8_t b[8];
  StoreI64(b, v);
  WriteRaw(b, 8);
}

void ArchiveWriter::WriteF32(float v) { WriteU32(std::bit_cast<std::uint32_t>(v)); }

void ArchiveWriter::WriteF64(double v) { WriteI64(std::bit_cast<std::int64_t>(v)); }

void ArchiveWriter::WriteCount(std::uint32_t count) {
  if (count < kWordEscape) {
    WriteU16(std::uint16_t(count));
    return;
  }
  WriteU16(kWordEscape);
  if (count < kDwordEscape) {
    WriteU32(count);
  } else {
    WriteU32(kDwordEscape);
    WriteI64(count);
  }
}

void ArchiveWriter::WriteRaw(const void* data, std::size_t size) {
  if (size == 0) return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  m_data.insert(m_data.end(), p, p + size);
}

void ArchiveWriter::WriteString(std::string_view cp1251) {
  const std::size_t length = cp1251.size();
  if (length < kByteEscape) {
    WriteU8(std::uint8_t(length));
  } else if (length < kUnicodeMarker) {
    WriteU8(kByteEscape);
    WriteU16(std::uint16_t(length));
  } else {
    WriteU8(kByteEscape);
    WriteU16(kWordEscape);
    WriteU32(std::uint32_t(length));
  }
  WriteRaw(cp1251.data(), length);
}

std::int64_t LoadI64(const std::uint8_t* p) {
  return std::int64_t(std::uint64_t(LoadU32(p)) | (std::uint64_t(LoadU32(p + 4)) << 32));
}

double LoadF64(const std::uint8_t* p) { return std::bit_cast<double>(LoadI64(p)); }

float LoadF32(const std::uint8_t* p) { return std::bit_cast<float>(LoadU32(p)); }

void StoreI64(std::uint8_t* p, std::int64_t v) {
  const auto u = std::uint64_t(v);
  StoreU32(p, std::uint32_t(u));
  StoreU32(p + 4, std::uint32_t(u >> 32));
}

void StoreF64(std::uint8_t* p, double v) { StoreI64(p, std::bit_cast<std::int64_t>(v)); }

void StoreF32(std::uint8_t* p, float v) { StoreU32(p, std::bit_cast<std::uint32_t>(v)); }

}  // namespace platform
