#pragma once
// The framework archive: the binary stream the analysis state, device lists
// and parameter sets are stored in.
//
// Layout (little-endian throughout):
//   scalars      as their bytes, least significant first
//   count        u16 when below 0xFFFF; else FF FF followed by a u32
//                (70000 -> FF FF 70 11 01 00)
//   string       length prefix, then the bytes (Windows-1251, no NUL):
//                u8 when below 0xFF; else FF + u16 when below 0xFFFE;
//                else FF FF FF + u32. A prefix FF FE FF marks a UTF-16
//                string, whose length (counted as above) is in 16-bit units.
//   raw record   its bytes as stored
//
// The reader works over a byte range so that tests feed memory. Reading past
// the end, or a count or length that the remaining bytes cannot hold, throws
// ArchiveError: a truncated or corrupt file never yields half a record.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class ArchiveError : public std::runtime_error {
 public:
  enum class Kind { Truncated, BadCount, BadString };
  ArchiveError(Kind kind, const std::string& what) : std::runtime_error(what), m_kind(kind) {}
  Kind kind() const { return m_kind; }

 private:
  Kind m_kind;
};

class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  std::uint8_t ReadU8();
  std::uint16_t ReadU16();
  std::int16_t ReadI16();
  std::uint32_t ReadU32();
  std::int32_t ReadI32();
  std::int64_t ReadI64();
  float ReadF32();
  double ReadF64();

  // A count in the 16/32-bit encoding. When `recordSize` is non-zero the
  // count is also checked against the bytes left: count * recordSize must
  // fit, else BadCount.
  std::uint32_t ReadCount(std::size_t recordSize = 0);

  // The next `size` bytes, as a view into the input.
  std::span<const std::uint8_t> ReadBytes(std::size_t size);
  void ReadRaw(void* out, std::size_t size);

  // A length-prefixed string; 8-bit strings come back as their raw 1251
  // bytes, UTF-16 strings are converted to UTF-8.
  std::string ReadString();

  std::size_t Position() const { return m_pos; }
  std::size_t Remaining() const { return m_bytes.size() - m_pos; }
  bool AtEnd() const { return m_pos == m_bytes.size(); }

 private:
  void Need(std::size_t size) const;
  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
};

class ArchiveWriter {
 public:
  void WriteU8(std::uint8_t v);
  void WriteU16(std::uint16_t v);
  void WriteI16(std::int16_t v);
  void WriteU32(std::uint32_t v);
  void WriteI32(std::int32_t v);
  void WriteI64(std::int64_t v);
  void WriteF32(float v);
  void WriteF64(double v);
  void WriteCount(std::uint32_t count);
  void WriteRaw(const void* data, std::size_t size);
  void WriteBytes(std::span<const std::uint8_t> bytes) { WriteRaw(bytes.data(), bytes.size()); }
  // Writes raw 1251 bytes in the 8-bit string form.
  void WriteString(std::string_view cp1251);

  const std::vector<std::uint8_t>& Data() const { return m_data; }
  std::vector<std::uint8_t> Take() { return std::move(m_data); }

 private:
  std::vector<std::uint8_t> m_data;
};

// Little-endian helpers for fixed records decoded byte by byte.
inline std::uint16_t LoadU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::int16_t LoadI16(const std::uint8_t* p) { return std::int16_t(LoadU16(p)); }
inline std::uint32_t LoadU24(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
inline std::int32_t LoadI32(const std::uint8_t* p) { return std::int32_t(LoadU32(p)); }
std::int64_t LoadI64(const std::uint8_t* p);
double LoadF64(const std::uint8_t* p);
float LoadF32(const std::uint8_t* p);

inline void StoreU16(std::uint8_t* p, std::uint16_t v) { p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); }
inline void StoreI16(std::uint8_t* p, std::int16_t v) { StoreU16(p, std::uint16_t(v)); }
inline void StoreU24(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); p[2] = std::uint8_t(v >> 16);
}
inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); p[2] = std::uint8_t(v >> 16); p[3] = std::uint8_t(v >> 24);
}
inline void StoreI32(std::uint8_t* p, std::int32_t v) { StoreU32(p, std::uint32_t(v)); }
void StoreI64(std::uint8_t* p, std::int64_t v);
void StoreF64(std::uint8_t* p, double v);
void StoreF32(std::uint8_t* p, float v);

}  // namespace platform
