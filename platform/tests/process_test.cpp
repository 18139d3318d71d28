/*
 * Runs real system programs through RunProcess and ChildProcess and checks what comes back.
 * RunProcess gives an optional that holds the exit code, or is empty with the reason in ec when
 * the start fails. A ChildProcess goes from Start through Running and WaitFor to Wait, and keeps
 * the code once the child is reaped. The tests need a Linux system with /bin/sh and /proc.
 */
#include "platform/process.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::ChildProcess;
using platform::RunProcess;

namespace {

TEST(ProcessTest, ExitCodesComeBack) {
  EXPECT_EQ(RunProcess("/bin/true", {}), 0);
  EXPECT_EQ(RunProcess("/bin/false", {}), 1);
  EXPECT_EQ(RunProcess("/bin/sh", {"-c", "exit 3"}), 3);
  // The shell expands $$ to its own pid and so ends itself by SIGTERM, number 15; death by a
  // signal reads as 128 plus its number, here 143.
  EXPECT_EQ(RunProcess("/bin/sh", {"-c", "kill -TERM $$"}), 128 + 15);
}

TEST(ProcessTest, ArgumentsAreNotInterpretedByAShell) {
  // One argument with spaces, quotes and a semicolon arrives as it is.
  const std::string tricky = "a b; exit 9 'q'";
  // The word after the script becomes $0, so the two copies arrive as $1 and $2.
  EXPECT_EQ(RunProcess("/bin/sh", {"-c", "test \"$1\" = \"$2\"", "sh", tricky, tricky}), 0);
}

TEST(ProcessTest, StandardInputIsAtEndOfFile) {
  // A "press a key" prompt reads end of file instead of waiting.
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sh", {"-c", "read key; exit $?"}));
  auto code = child.WaitFor(10s);
  ASSERT_TRUE(code.has_value());
  EXPECT_NE(*code, 0);
}

TEST(ProcessTest, MissingOrNonExecutableProgramFailsWithErrno) {
  std::error_code ec;
  EXPECT_FALSE(RunProcess("/nonexistent/recconv", {}, &ec).has_value());
  EXPECT_EQ(ec, std::errc::no_such_file_or_directory);

  const auto script = std::filesystem::temp_directory_path() /
                      ("process_test_" + std::to_string(::getpid()) + ".sh");
  // The temporary stream closes at the end of this statement, so the script is complete before its
  // mode changes.
  std::ofstream(script) << "#!/bin/sh\nexit 0\n";
  ::chmod(script.c_str(), 0644);
  ChildProcess child;
  EXPECT_FALSE(child.Start(script, {}, &ec));
  EXPECT_EQ(ec, std::errc::permission_denied);
  EXPECT_FALSE(child.Running());
  std::filesystem::remove(script);
}

TEST(ProcessTest, WaitForTimesOutWhileTheChildRuns) {
  ChildProcess child;
  ASSERT_TRUE(child.Start("/bin/sleep", {"0.3"}));
  EXPECT_TRUE(child.Running());
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(child.WaitFor(20ms).has_value());
  // The child sleeps 300 ms, so returning within 250 ms shows that the timeout ended the wait.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 250ms);
  EXPECT_TRUE(child.Running());
  EXPECT_EQ(child.WaitFor(10s), 0);
  EXPECT_FALSE(child.Running());
  EXPECT_EQ(child.WaitFor(0ms), 0) << "the code is kept after the child was reaped";
  EXPECT_EQ(child.Wait(), 0);
}

TEST(ProcessTest, DestructorAndMoveReapTheChild) {
  {
    ChildProcess a;
    ASSERT_TRUE(a.Start("/bin/sh", {"-c", "exit 0"}));
    ChildProcess b(std::move(a));
    EXPECT_FALSE(a.Running());
    EXPECT_TRUE(b.Running());
  }
  // No child is left to reap (no zombie).
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(ChildProcess().Wait(), -1);
}

TEST(ProcessTest, DescriptorsOfTheParentAreNotInherited) {
  // Descriptor 3 and above are closed in the child, even without CLOEXEC.
  int fd = ::open("/dev/null", O_RDONLY);
  // Descriptors 0 to 2 are the standard streams, which the child does have.
  ASSERT_GE(fd, 3);
  const std::string check = "test ! -e /proc/self/fd/" + std::to_string(fd);
  EXPECT_EQ(RunProcess("/bin/sh", {"-c", check}), 0);
  ::close(fd);
}

}  // namespace
