// The converter program interrupted while it waits at its identifier
// warning, with its temporary outputs open: SIGINT and SIGTERM remove them;
// after SIGKILL, the next run for the same record removes them.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "recconv/recconv_run.h"
#include "recconv/tests/test_console.h"
#include "tools/ecgfile/ecg_file_writer.h"

namespace {

namespace fs = std::filesystem;

std::size_t Temporaries(const fs::path& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().find(".tmp-") != std::string::npos;
  return n;
}

// Starts the converter with a standard input that never gives a key, and
// waits until its record and activity files exist as temporaries.
pid_t StartWaitingConversion(const fs::path& in, const fs::path& out, int& keyboard) {
  int pipe[2];
  if (::pipe(pipe) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe[0], STDIN_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::close(pipe[1]);
    ::execl(RECCONV_BINARY, RECCONV_BINARY, in.c_str(), out.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipe[0]);
  keyboard = pipe[1];
  for (int i = 0; i < 500 && Temporaries(out.parent_path()) < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return pid;
}

TEST(InterruptedConversion, LeavesNoTemporaryFilesBehind) {
  const fs::path dir = fs::temp_directory_path() / ("recconv_interrupt_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ecgfile::EcgFileOptions options;
  options.cardMonitoringId = std::uint16_t(options.monitoringId + 1);  // the warning waits for a key
  std::vector<std::int16_t> frames(339 * 30 * 3, 100);
  const fs::path in = dir / "monitor.ecg";
  ASSERT_TRUE(ecgfile::WriteEcgFile(in, frames, {2024, 3, 14, 10, 30, 0}, ecgfile::DefaultCard(), options));
  const fs::path out = dir / "r.kx7";

  for (int sig : {SIGTERM, SIGINT, SIGKILL}) {
    SCOPED_TRACE(sig);
    int keyboard = -1;
    const pid_t pid = StartWaitingConversion(in, out, keyboard);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Temporaries(dir), 2u);
    ::kill(pid, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(keyboard);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
    EXPECT_EQ(Temporaries(dir), sig == SIGKILL ? 2u : 0u);
    EXPECT_FALSE(fs::exists(out));
  }

  // A later run for the same record clears what the killed one left.
  ScriptedConsole console("y");
  RecconvEnvironment env;
  env.patientList = dir / "Patients.ini";
  EXPECT_EQ(RunRecconv({in.string(), out.string()}, console, env), 0);
  EXPECT_EQ(Temporaries(dir), 0u);
  EXPECT_TRUE(fs::exists(out));
  fs::remove_all(dir);
}

}  // namespace
