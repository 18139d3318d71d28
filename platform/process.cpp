/*
 * Starts a child process with posix_spawn and collects its exit code with waitpid. A positive
 * m_pid means a child that still has to be reaped: Start sets it, and whichever of WaitFor or Wait
 * reaps the child puts it back to -1 and fills m_exitCode. Later calls answer from m_exitCode and
 * leave the old pid alone, since the system may have given that number to another process.
 */
#include "platform/process.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

bool Fail(std::error_code* ec, int err) {
  if (ec) *ec = std::error_code(err, std::generic_category());
  return false;
}

// Follows the shell's convention: exit(3) gives 3, a child killed by SIGKILL (9) gives 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (Running()) Wait();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : m_pid(std::exchange(other.m_pid, -1)), m_exitCode(std::exchange(other.m_exitCode, {})) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The old child has to be reaped before its pid is overwritten, or nothing could wait for it
    // any more. The assignment blocks for as long as that child runs.
    if (Running()) Wait();
    m_pid = std::exchange(other.m_pid, -1);
    m_exitCode = std::exchange(other.m_exitCode, {});
  }
  return *this;
}

bool ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                         std::error_code* ec) {
  if (Running()) return Fail(ec, EBUSY);
  m_exitCode.reset();

  std::vector<std::string> argvStrings;
  argvStrings.reserve(args.size() + 1);
  argvStrings.push_back(program.string());
  argvStrings.insert(argvStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Pointers are taken only once argvStrings is complete: a later push_back could move the strings
  // and leave these pointers dangling.
  for (std::string& a : argvStrings) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (int err = posix_spawn_file_actions_init(&actions); err != 0) return Fail(ec, err);
  int err = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // The child gets only standard input, output and error: a descriptor of
  // ours (a mapped record, a lock, a socket) must not live on in it.
  if (err == 0) err = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  pid_t pid = -1;
  // posix_spawn returns its error instead of setting errno, so one err value carries the first
  // failure past the destroy call below.
  if (err == 0) err = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return Fail(ec, err);
  m_pid = pid;
  if (ec) ec->clear();
  return true;
}

std::optional<int> ChildProcess::WaitFor(std::chrono::milliseconds timeout) {
  if (!Running()) return m_exitCode;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    int status = 0;
    pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
      m_pid = -1;
      m_exitCode = ExitCodeOf(status);
      return m_exitCode;
    }
    if (r < 0 && errno != EINTR) {
      // Reaped elsewhere (SIGCHLD ignored): nothing left to wait for.
      m_pid = -1;
      m_exitCode = -1;
      return m_exitCode;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return std::nullopt;
    // The pauses grow 1, 2, 4, 8, 16, then 20 ms, and the last is cut to end at the deadline. A
    // zero time-out polls once and returns.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
}

int ChildProcess::Wait() {
  if (!Running()) return m_exitCode.value_or(-1);
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(m_pid, &status, 0);
  } while (r < 0 && errno == EINTR);
  m_pid = -1;
  m_exitCode = r < 0 ? -1 : ExitCodeOf(status);
  return *m_exitCode;
}

std::optional<int> RunProcess(const std::filesystem::path& program,
                              const std::vector<std::string>& args, std::error_code* ec) {
  ChildProcess child;
  if (!child.Start(program, args, ec)) return std::nullopt;
  return child.Wait();
}

}  // namespace platform
