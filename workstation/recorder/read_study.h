#pragma once
// ReadStudyController: the read-study wizard without its window. Step 2
// asks the recorder for its status, patient and identity; step 3 can stop
// a running monitoring; step 4 names the new record, reads the blood-
// pressure and the ECG memory (MemoryReadSession) and says how the read
// ended. The window pages only show what this controller holds and pump
// its messages on the interface thread.
//
// Sound forms kept here: a read that ended early says so and names what
// is missing; a record is offered for opening only when its file was
// written; a record name holding a path separator or ".." is refused; an
// existing record is never replaced.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/messages.h"
#include "platform/sync.h"
#include "workstation/recorder/memory_read.h"
#include "workstation/recorder/recorder_session.h"

class CQuorvelDoc;

// What steps 2 and 3 show (UTF-8).
struct ReadStudyInfo {
  std::string device, serial, battery, version, code;
  std::string name, sex, birth, start, duration, state, height, weight;
  bool infoRead = false;  // the last device information succeeded
  bool running = false;   // the recorder is monitoring
  bool cleared = false;   // the recorder memory is cleared
  bool commandFailed = false;
  std::int64_t firmwareTime = 0;
};

// How a read ended: the state text and, for an ECG read, the record to open.
struct ReadStudyEnd {
  bool bp = false;
  bool complete = false;
  std::string text;
  std::filesystem::path record;  // empty: nothing to open
};

class ReadStudyController {
 public:
  ReadStudyController(CBtAntenna& link, std::filesystem::path programFolder);
  ~ReadStudyController();
  ReadStudyController(const ReadStudyController&) = delete;
  ReadStudyController& operator=(const ReadStudyController&) = delete;

  // Step 2. `adName`: the device has a blood-pressure module (its
  // parameter block gives the night period, else 22:30 to 6:30, set on
  // `doc` when given). Returns the error text to show, empty on success.
  std::string DeviceInfo(const BtDevice& device, bool adName, CQuorvelDoc* doc);
  // Step 3: false when the stop failed (the wizard goes back to step 1).
  bool StopMonitoring(const BtDevice& device);
  // Step 3's Next: the information was read and the recorder holds a
  // finished recording.
  bool CanRead() const { return m_info.infoRead && !m_info.running && !m_info.cleared; }
  const ReadStudyInfo& Info() const { return m_info; }
  // The free space the folder for new records must have for an ECG read.
  std::uintmax_t minFreeMb = 300;

  // "%d_%m_%Y_<surname>.kx7" of `day`; the surname is the trimmed name cut
  // at the first blank, '-' or '.' standing after the first position.
  static std::string RecordFileName(std::string_view patient, const std::tm& day);
  // The error text for a read into `folder`/`fileName` (".kx7"), empty
  // when the read may start.
  static std::string CheckTarget(const std::filesystem::path& folder, const std::string& fileName);

  // Both return the error text, empty when the read started.
  std::string StartBpRead(const BtDevice& device, const std::filesystem::path& folder, const std::string& fileName);
  std::string StartEcgRead(const BtDevice& device, const std::filesystem::path& folder, const std::string& fileName);
  void Stop();
  // Dispatches the posted messages of the running read; true while it runs.
  bool Pump();
  bool Running() const { return m_session->Running(); }
  const ReadProgress& Progress() const { return m_session->Progress(); }
  // The end of the last read, once.
  std::optional<ReadStudyEnd> TakeEnd();

  // The recorder's idle countdown: 120 after the information, the stop,
  // every chunk or block read and the end of a read.
  LinkCountdown countdown;

  // Opens `record` as the document; true only when the open succeeded.
  static bool OpenRecord(CQuorvelDoc& doc, const std::filesystem::path& record);

 private:
  void ShowStatus(const RecorderStatus& s);

  CBtAntenna& m_link;
  RecorderSession m_recorder;
  std::filesystem::path m_programFolder;
  platform::CriticalSection m_lock;
  platform::QueuedMessageSink m_sink;
  std::unique_ptr<MemoryReadSession> m_session;
  ReadStudyInfo m_info;
  std::int64_t m_nLastDone = -1;
};
