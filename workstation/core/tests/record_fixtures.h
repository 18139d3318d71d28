#pragma once
// Record files, side files and fakes of the document's collaborators, made
// in code for the document's tests.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "workstation/core/doc_messages.h"
#include "workstation/core/quorvel_doc.h"
#include "workstation/core/record_writer.h"
#include "workstation/core/tests/recording_prompt.h"
#include "workstation/core/tests/recording_prompt.h"

namespace fixtures {

// A fresh folder under the test temp dir, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

// Runs `body` as a user without special rights: directly when the tests do
// not run as root, else in a child process that drops to "nobody" (so that
// file permissions hold). The child's test failures fail the caller.
void RunUnprivileged(const std::function<void()>& body);

// A local time that the test time zone gives unambiguously.
std::int64_t LocalTimeOf(int year, int month, int day, int hour, int minute);

// A record of `frames` frames with a small synthetic signal.
std::filesystem::path WriteRecord(const std::filesystem::path& path, const RecordFileSpec& spec,
                                  std::int64_t frames);

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

QrsBeatRecord Beat(std::int32_t pos, std::int32_t rr = 800, std::int32_t hr = 75);
MarkRecord Mark(int type, std::int32_t start, std::int32_t dur);
S_AD Measurement(std::int32_t time, std::int32_t sys, std::int32_t dia);

using ::RecordedMessage;
using ::RecordingPrompt;

class FakeFrame : public IDocumentFrame {
 public:
  void StopWorkerThreads() override { ++stops; }
  void StartFonRefresh(int mode) override { refreshes.push_back(mode); }
  bool CalculationRunning() const override { return calculating; }
  bool LiveCheckRunning() const override { return liveCheck; }
  bool RecorderLinkBusy() const override { return linkBusy; }
  void ShortRecordOpened() override { ++shortRecords; }
  void RecordOpened(bool bloodPressure, bool) override { bpTabEnabled = bloodPressure; }
  void ActivateClassifierTab() override { ++classifierTabs; }
  void PositionTyped() override { ++positionsTyped; }

  int stops = 0, shortRecords = 0, classifierTabs = 0, positionsTyped = 0;
  std::vector<int> refreshes;
  bool calculating = false, liveCheck = false, linkBusy = false, bpTabEnabled = false;
};

class FakeReport : public IReportStore {
 public:
  bool LoadReport(std::span<const std::uint8_t> bytes) override {
    loaded.assign(bytes.begin(), bytes.end());
    return true;
  }
  std::optional<std::vector<std::uint8_t>> StoreReport() override { return toStore; }
  std::vector<std::uint8_t> loaded;
  std::optional<std::vector<std::uint8_t>> toStore;
};

// A view that records the document's notices.
class FakeView : public IDocumentView {
 public:
  std::int64_t OnDocumentMessage(std::uint32_t code, std::int64_t w, std::int64_t l) override {
    received.push_back({code, w, l, 0, 0});
    return 0;
  }
  // The notices of `code`, in order.
  std::vector<platform::WindowMessage> Received(std::uint32_t code) const {
    std::vector<platform::WindowMessage> out;
    for (const platform::WindowMessage& m : received)
      if (m.code == code) out.push_back(m);
    return out;
  }

  std::vector<platform::WindowMessage> received;
};

// A document with recording fakes and no profile.
struct DocHarness {
  DocHarness();
  // Runs the posted messages and returns how many were UWM_CALC with
  // wParam 0 (calculate the whole record).
  int DispatchCalcRequests();

  SharedLocks locks;
  RecordingPrompt prompt;
  platform::QueuedMessageSink sink;
  FakeFrame frame;
  FakeReport report;
  std::unique_ptr<CQuorvelDoc> doc;
};

}  // namespace fixtures
