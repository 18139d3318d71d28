#pragma once
// Positional reads of the monitor file, so the decoder can be fed from a
// file or from memory.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to out.size() bytes at `offset`; returns the count read (less
  // at the end of the data).
  virtual std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;
  // The length of the data now.
  virtual std::uint64_t Size() = 0;
};

class FileByteSource : public ByteSource {
 public:
  FileByteSource() = default;
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  bool Open(const std::filesystem::path& path);
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
  std::uint64_t Size() override;

 private:
  int m_fd = -1;
};

class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
  std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
  std::uint64_t Size() override { return m_bytes.size(); }

 private:
  std::span<const std::uint8_t> m_bytes;
};
