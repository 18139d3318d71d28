#pragma once
// A scratch folder of one benchmark process, removed when the process ends.
// Held in a function-local static, so it is destroyed after every use of it
// (an atexit handler registered while the static is being built would run
// after its destructor).

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

class BenchTempFolder {
 public:
  explicit BenchTempFolder(const std::string& prefix)
      : m_path(std::filesystem::temp_directory_path() / (prefix + "." + std::to_string(getpid()))) {
    std::filesystem::create_directories(m_path);
  }
  ~BenchTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  BenchTempFolder(const BenchTempFolder&) = delete;
  BenchTempFolder& operator=(const BenchTempFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};
