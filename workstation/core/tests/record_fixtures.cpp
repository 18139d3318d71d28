/*
 * Makes what the document tests need: temporary folders, record files with a synthetic signal,
 * single beats, marks and measurements, and a document wired to fakes. A test usually writes its
 * files below a TempDir and drives the document through DocHarness. Permission checks go through
 * RunUnprivileged, since root would pass them regardless of the file modes.
 */
#include "record_fixtures.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/oletime.h"
#include "workstation/core/doc_messages.h"

namespace fs = std::filesystem;

namespace fixtures {

void RunUnprivileged(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    constexpr uid_t kNobody = 65534;
    // The user id goes last, because without root rights the process could no longer change its
    // groups. Exit code 2 is kept for a failed drop, which the parent turns into a skip.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    // Failures are recorded only in the child's memory, so the exit code carries them to the
    // parent. _exit leaves without running the exit handlers and static destructors inherited from
    // the parent.
    body();
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "root cannot drop its privileges here; permissions untested";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a check failed in the unprivileged part";
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter the folders within one.
  // Leftovers of an earlier process with the same id are removed next.
  m_path = fs::temp_directory_path() /
           ("velmora_doc_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  fs::remove_all(m_path);
  fs::create_directories(m_path);
}

TempDir::~TempDir() {
  // With an error code the removal reports failure without throwing, as a throw from a destructor
  // would end the program.
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

std::int64_t LocalTimeOf(int year, int month, int day, int hour, int minute) {
  return platform::MakeLocalTime(platform::DateTime{year, month, day, hour, minute, 0}).value();
}

fs::path WriteRecord(const fs::path& path, const RecordFileSpec& spec, std::int64_t frames) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * 3);
  // Three channels interleaved by frame, each shifted in phase and offset by its number. Values
  // stay within about 202 of zero; frame 0 of channel 1 is 200 * sin(1) + 1 = 169.
  for (std::int64_t f = 0; f < frames; ++f)
    for (int c = 0; c < 3; ++c)
      samples[static_cast<std::size_t>(f * 3 + c)] =
          static_cast<std::int16_t>(200 * std::sin(0.02 * double(f) + c) + c);
  std::error_code ec;
  if (!WriteRecordFile(path, spec, samples, &ec)) throw std::runtime_error("cannot write " + path.string());
  return path;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

QrsBeatRecord Beat(std::int32_t pos, std::int32_t rr, std::int32_t hr) {
  QrsBeatRecord b;
  b.nPos = pos;
  b.nRR = rr;
  b.nHR = hr;
  b.nClass = BeatClass::Normal;
  b.nShab = 0;
  return b;
}

MarkRecord Mark(int type, std::int32_t start, std::int32_t dur) {
  MarkRecord m;
  m.nType = static_cast<std::int16_t>(type);
  m.nStart = start;
  m.nDur = dur;
  return m;
}

S_AD Measurement(std::int32_t time, std::int32_t sys, std::int32_t dia) {
  S_AD a;
  a.nTime = time;
  a.nSys = sys;
  a.nDia = dia;
  a.nPulsePressure = sys - dia;
  a.SetComment("проверка");
  return a;
}

// The document gets pointers to members of the harness, which are declared before doc and so
// outlive it.
DocHarness::DocHarness() {
  DocumentServices s;
  s.locks = &locks;
  s.prompt = &prompt;
  s.frameSink = &sink;
  s.frame = &frame;
  s.report = &report;
  doc = std::make_unique<CQuorvelDoc>(s);
}

int DocHarness::DispatchCalcRequests() {
  int calcs = 0;
  sink.SetHandler([&](const platform::WindowMessage& m) {
    if (m.code == UWM_CALC && m.wParam == 0) ++calcs;
    return std::int64_t{0};
  });
  sink.DispatchPosted();
  return calcs;
}

}  // namespace fixtures
