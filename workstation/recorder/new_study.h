#pragma once
// The new-study wizard without its window, and the pieces both recorder
// wizards share.
//
// NewStudyController: step 2 reads the recorder's state, battery, stored
// patient and identity (6, 8, 12, and 41 when the name has "AD"), can clear
// its memory and checks the patient data; the blood-pressure step edits the
// monitoring parameter block (BpParamsModel, MonSet files); the last step
// writes patient, clock and parameters and starts the monitoring. The
// window pages only show what these hold.
//
// MonSet file: the six bytes "MonSet", then the 16-byte parameter block.

#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "workstation/recorder/recorder_session.h"

inline constexpr char kMonParamLastUse[] = "MonParamLastUse.vq0";
inline constexpr char kMonSetMagic[] = "MonSet";
inline constexpr std::size_t kMonSetSize = 22;

// Full years at `today` of someone born on `birth` (day, month, year); a
// birth year after today's counts as 20.
int PatientAge(int birthDay, int birthMonth, int birthYear, const std::tm& today);

// What the device and patient step shows (UTF-8).
struct NewStudyInfo {
  std::string state = "info: Не прочитана информация о состоянии прибора.";
  std::string device, battery, code;
  bool stateWarning = false;
  bool infoRead = false;        // every command answered
  bool running = false;
  bool notEmpty = false;
  bool moduleAnswered = false;  // 41 answered: the check "Монитор давления" shows
  bool showPatient = false, patientEnabled = false, showClear = false;
  bool nextEnabled = false;
  // The patient the recorder holds.
  StudyRequest patient;
};

struct StartOutcome {
  bool ok = false;
  std::string state;
};

class NewStudyController {
 public:
  explicit NewStudyController(CBtAntenna& link) : m_recorder(link) {}

  // Step 2, button "Информация о приборе". `adName`: the device's name has
  // "AD" (41 is asked). False when the link did not open.
  bool DeviceInfo(const BtDevice& device, bool adName);
  // Button "Очистить память" (after the user agreed): the module's memory
  // too when `module`; on success the information is read again.
  bool ClearMemory(const BtDevice& device, bool module, bool adName);
  const NewStudyInfo& Info() const { return m_info; }

  // The patient checks of Next: the error text, empty when the data pass.
  static std::string CheckPatient(const StudyRequest& patient, bool rangesChecked);

  // The last step. `module`: the blood-pressure module is in use; `hours`
  // 0 means 48.
  StartOutcome Start(const BtDevice& device, const StudyRequest& study, bool module, bool startNow, int hours,
                     std::int64_t now);

  LinkCountdown countdown;

 private:
  RecorderSession m_recorder;
  NewStudyInfo m_info;
};

// The blood-pressure step's values and the parameter block they make.
struct BpParamsModel {
  int lowestCuff = 100, highestCuff = 300, maxCuff = 300;
  int signal = 1, autoOff = 0, hours = 48;
  int dayPause = 15, nightPause = 30;
  int sleepH = 22, sleepM = 30, wakeH = 6, wakeM = 30;
  int editCuff = 0;
  bool childMode = false;
  std::string ageText;

  // The error text of a value out of its range, empty when all pass.
  std::string Check() const;
  // Bytes 1, 2, 6..10 and 13 from the values, 3 = 0, 4 = 6, 5 = 0.
  void ToBlock(BPParamBlock& block) const;
  // The values from a block read or loaded (hours 0 or above 48: 48).
  void FromBlock(const BPParamBlock& block);
  // The cuff-pressure range of the patient's age from the first value of
  // the norm row (age - 1, limited to 0..17); adults (above 16) get
  // 100..300 with 300.
  void SetAge(int age, int normValue);
  static std::pair<int, int> CuffRange(int normValue);
};

enum class MonSetLoad { Ok, Missing, Bad };
// Loads a MonSet file into `block` (unchanged unless Ok).
MonSetLoad LoadMonSet(const std::filesystem::path& path, BPParamBlock& block);
// Writes a MonSet file of `block` with byte 13 = 48 (through a temporary
// file and a rename).
[[nodiscard]] bool SaveMonSet(const std::filesystem::path& path, BPParamBlock block);
