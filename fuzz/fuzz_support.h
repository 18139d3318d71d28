#pragma once
// Helpers shared by the fuzz targets: a scratch folder per process and a
// reader that splits one fuzzer input into the parts a target needs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzz {

// A folder of this process for the files a target writes (in /dev/shm when
// it exists, so that the runs do not wear the disk). Removed at exit.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec)) base = std::filesystem::temp_directory_path();
    std::filesystem::path dir = base / ("velmora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ScratchFolder(), ignored);
    });
    return dir;
  }();
  return folder;
}

// Writes `bytes` to `path` (plainly: the scratch folder is ours).
inline void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// Empties the scratch folder between inputs, so that nothing one input
// wrote changes how the next one runs.
inline void ClearScratch() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

// Consumes an input from the front. Reads past the end give zeros, so
// every input is usable.
class InputSplitter {
 public:
  InputSplitter(const std::uint8_t* data, std::size_t size) : m_data(data, size) {}

  std::uint8_t U8() { return m_pos < m_data.size() ? m_data[m_pos++] : 0; }
  std::uint16_t U16() {
    const std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | (U8() << 8));
  }
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    return lo | (std::uint32_t(U16()) << 16);
  }
  // The next `n` bytes, or fewer at the end.
  std::span<const std::uint8_t> Bytes(std::size_t n) {
    n = std::min(n, m_data.size() - m_pos);
    auto part = m_data.subspan(m_pos, n);
    m_pos += n;
    return part;
  }
  // A part with a u16 length prefix.
  std::span<const std::uint8_t> Part() { return Bytes(U16()); }
  // A part with a u32 length prefix.
  std::span<const std::uint8_t> LongPart() { return Bytes(U32()); }
  std::span<const std::uint8_t> Rest() { return Bytes(m_data.size() - m_pos); }
  bool AtEnd() const { return m_pos >= m_data.size(); }

 private:
  std::span<const std::uint8_t> m_data;
  std::size_t m_pos = 0;
};

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Stops the run with a message when a property of a reader does not hold;
// libFuzzer reports the abort as a finding with its input.
#define FUZZ_CHECK(cond)                                                              \
  do {                                                                                \
    if (!(cond)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);   \
      std::abort();                                                                   \
    }                                                                                 \
  } while (0)

}  // namespace fuzz
