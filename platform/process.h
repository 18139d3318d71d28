#pragma once
// Child processes: started with an argument vector through posix_spawn,
// never through a shell, with standard input at end of file so that a
// console program's "press a key" prompt cannot hang.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <sys/types.h>

namespace platform {

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // waits for a child still running; never leaves a zombie
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts `program` (a path; not searched on PATH) with `args` (not
  // including argv[0]). A missing or non-executable program fails with its
  // errno in `ec`.
  bool Start(const std::filesystem::path& program, const std::vector<std::string>& args,
             std::error_code* ec = nullptr);

  bool Running() const { return m_pid > 0; }
  // Exit code when the child ended within the time-out (128 + signal number
  // when it was killed), nullopt while it still runs. Once the child has
  // ended, later calls return the same code.
  std::optional<int> WaitFor(std::chrono::milliseconds timeout);
  // Waits without limit; -1 when no child was started.
  int Wait();

 private:
  pid_t m_pid = -1;
  std::optional<int> m_exitCode;
};

// Starts the program and waits for it to end; the exit code, or nullopt when
// it could not be started.
std::optional<int> RunProcess(const std::filesystem::path& program,
                              const std::vector<std::string>& args, std::error_code* ec = nullptr);

}  // namespace platform
