#pragma once
// MemoryReadSession: the reading step of the read wizard without its
// window: it reads the recorder's blood-pressure memory into the record's
// ".adf" image and its ECG memory into "RegZip.tmp" (program folder), which
// CTreadUnCompres turns into the record file (*.kx7) while the reading goes
// on, and reports progress.
//
// The owner (the wizard page, or RunHeadlessRead) gives the session a
// message sink and hands every message that arrives there to OnMessage()
// on its own thread; the session's threads only post (owned data, stamped
// with the run's generation), so the owner may stop and join them at any
// time. `onChanged` is called after every change of progress or state.
//
// Sound forms kept here: done blocks stop the read on reaching the total
// (never past it), the progress is clamped to 100 %, the ECG finish waits
// for the decompressor without a limit, and the outcome says whether the
// read was complete and whether a record was made. An existing record file
// is never replaced; the ".adf" is written through a temporary file and
// replaces an older one only when the read was complete.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/messages.h"
#include "platform/sync.h"
#include "workstation/recorder/bt_antenna.h"

class CThread_AD;
class CThread_ReadECG;
class CTreadUnCompres;
namespace platform {
class AtomicFileWriter;
}

inline constexpr char kRegZipFile[] = "RegZip.tmp";
inline constexpr std::int64_t kEcgInitialTotal = 131008;

struct ReadProgress {
  std::int64_t done = 0, total = 0;
  int percent = 0;    // 0..100
  std::string text;   // the state text of the page
};

struct ReadOutcome {
  bool bp = false;           // the blood-pressure read (else the ECG read)
  bool complete = false;     // every block of the total arrived
  bool written = false;      // the .adf or the .kx7 is in place
  std::filesystem::path path;
  std::int64_t done = 0, total = 0;
  std::int64_t frames = 0;   // ECG: frames in the record
  std::string error;         // why nothing was written
};

class MemoryReadSession {
 public:
  enum class State { Idle, ReadingBp, ReadingEcg };

  MemoryReadSession(CBtAntenna& link, platform::MessageSink& owner, std::filesystem::path programFolder,
                    platform::CriticalSection& uncompressLock);
  ~MemoryReadSession();
  MemoryReadSession(const MemoryReadSession&) = delete;
  MemoryReadSession& operator=(const MemoryReadSession&) = delete;

  // Both return false (with LastError()) when nothing was started; the
  // link failures were already shown by CBtAntenna.
  bool StartBpRead(const BtDevice& device, const std::filesystem::path& adfPath);
  // `serial`: the recorder's serial number text (at most 7 characters go
  // into the header); `firmwareTime`: the identity's firmware date.
  bool StartEcgRead(const BtDevice& device, const std::filesystem::path& recordPath, const std::string& serial,
                    std::int64_t firmwareTime);
  // The owner's handler for UWM_ECG_READ and UWM_BP_READ; 0.
  std::int64_t OnMessage(const platform::WindowMessage& message);
  // The stop button: the running read ends (and is finished) as usual.
  void Stop();

  State GetState() const { return m_state; }
  bool Running() const { return m_state != State::Idle; }
  const ReadProgress& Progress() const { return m_progress; }
  const std::string& LastError() const { return m_error; }
  // The outcome of the last read that ended, once.
  std::optional<ReadOutcome> TakeOutcome();

  std::function<void()> onChanged;

 private:
  void OnEcg(const platform::WindowMessage& m);
  void OnBp(const platform::WindowMessage& m);
  void FinishEcg();
  void FinishBp();
  void ShowProgress();
  void Changed();

  CBtAntenna& m_link;
  platform::MessageSink& m_owner;
  std::filesystem::path m_programFolder;
  platform::CriticalSection& m_lock;
  platform::ManualResetEvent m_dataEvent;
  std::uint64_t m_nGeneration = 0;
  State m_state = State::Idle;
  ReadProgress m_progress;
  std::string m_error;
  std::optional<ReadOutcome> m_outcome;
  std::filesystem::path m_target;
  std::int64_t m_firmwareTime = 0;
  int m_regZip = -1;
  bool m_adfExisted = false;
  std::unique_ptr<platform::AtomicFileWriter> m_adf;
  std::unique_ptr<CThread_ReadECG> m_ecgThread;
  std::unique_ptr<CThread_AD> m_bpThread;
  std::unique_ptr<CTreadUnCompres> m_uncompress;
};

// A whole read without a window: the blood-pressure memory (when `adfPath`
// is not empty), then the ECG memory into `recordPath`, pumping the
// session's messages on the calling thread. Returns the outcomes in that
// order (a read that did not start gives none).
std::vector<ReadOutcome> RunHeadlessRead(CBtAntenna& link, const BtDevice& device, const std::filesystem::path& programFolder,
                                         const std::filesystem::path& adfPath, const std::filesystem::path& recordPath,
                                         const std::string& serial, std::int64_t firmwareTime);
