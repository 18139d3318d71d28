/*
 * Turns recorder replies into the texts and flags of the new-study wizard, and blood-pressure
 * settings into parameter bytes. The controller works through one RecorderSession and keeps what
 * it learned in m_info, which DeviceInfo rebuilds from nothing and ClearMemory refreshes by
 * calling DeviceInfo. Start neither reads m_info nor calls CheckPatient, so the caller validates
 * the study first. BpParamsModel stands apart: SetAge picks the cuff limits that Check tests
 * against, and ToBlock then packs the checked values.
 */
#include "workstation/recorder/new_study.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/fileio.h"
#include "platform/oletime.h"

namespace {

std::string Format(const char* format, auto... values) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

constexpr char kStateRunning[] = "Прибор в режиме мониторирования! Необходимо чтение.";
constexpr char kStateNotEmpty[] = "Прибор не пустой! Необходимо очистить память прибора.";
constexpr char kStateReady[] = "Прибор готов к записи.";
constexpr char kNoClearConfirm[] = "НЕТ подтверждения стирания. Повторите <Информация о приборе>";

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, hence the two corrections. Birth year 2000 and
// current year 2020 give 20; one is taken off while the birthday is still ahead, and on the
// birthday itself it stays 20.
int PatientAge(int birthDay, int birthMonth, int birthYear, const std::tm& today) {
  const int year = today.tm_year + 1900, month = today.tm_mon + 1, day = today.tm_mday;
  int age = year - birthYear;
  if (age < 0) age = 20;
  if (month < birthMonth || (month == birthMonth && day < birthDay)) --age;
  return age;
}

bool NewStudyController::DeviceInfo(const BtDevice& device, bool adName) {
  NewStudyInfo& s = m_info;
  s = NewStudyInfo{};
  s.state.clear();
  const ::DeviceInfo info = m_recorder.ReadDeviceInfo(device, adName, false);
  if (!info.opened) return false;
  if (info.status) {
    s.battery = BatteryTextNewStudy(info.status->battery);
    s.running = info.status->Running();
    s.notEmpty = !info.status->Cleared();
  }
  if (info.patient) {
    const RecorderPatientArea& p = *info.patient;
    if (!p.Empty()) {
      s.patient.name = p.Name();
      if (p.HasDetails()) {
        s.patient.sex = p.Sex() != 0 ? 1 : 0;
        s.patient.height = p.Height();
        s.patient.weight = p.Weight();
        const RecorderDate b = p.Birth();
        if (b.Valid()) {
          s.patient.birthDay = b.day;
          s.patient.birthMonth = b.month;
          s.patient.birthYear = b.year;
        }
      }
    }
  }
  if (info.identity) {
    const RecorderIdentity& id = *info.identity;
    s.device = Format("  Quorvel N%.4d ", id.serial) + id.version;
    if (const auto t = id.FirmwareTime()) s.device += platform::FormatLocalTime(*t, " (%d.%m.%Y)");
  }
  s.moduleAnswered = info.moduleAnswered;
  s.showPatient = s.patientEnabled = true;
  // Running is tested first, so erasing is never offered during a monitoring, whatever the memory
  // flag says. Next opens only from the ready state, and only if no command failed.
  if (s.running) {
    s.patientEnabled = false;
    s.state = kStateRunning;
    s.stateWarning = true;
  } else if (s.notEmpty) {
    s.showClear = true;
    s.state = kStateNotEmpty;
    s.stateWarning = true;
  } else {
    s.state = kStateReady;
    s.nextEnabled = !info.code.AnyFailed();
  }
  if (info.code.AnyFailed()) s.code = "Code " + info.code.Text();
  countdown.Set(120);
  // Comes last to overrule what the steps above set from partial replies. The result is still true
  // because the link did open; infoRead staying false marks the failure.
  if (info.failed) {
    s.showPatient = s.showClear = s.moduleAnswered = s.nextEnabled = false;
    s.battery.clear();
    s.device.clear();
    s.state = Format("Ошибка %s. Повторите пожалуйста <Информация о приборе>", info.code.Text().c_str());
    s.stateWarning = true;
    return true;
  }
  s.infoRead = true;
  return true;
}

bool NewStudyController::ClearMemory(const BtDevice& device, bool module, bool adName) {
  m_info.state = "Очистка может занять около 20 секунд.";
  m_info.stateWarning = false;
  const bool ok = m_recorder.ClearMemory(device, module);
  countdown.Set(120);
  // The fresh read replaces all of m_info, including the waiting text set above. Its result is
  // passed on, so false can also mean that this second read found no link.
  if (ok) return DeviceInfo(device, adName);
  m_info.showPatient = false;
  m_info.battery.clear();
  m_info.device.clear();
  m_info.state = kNoClearConfirm;
  m_info.stateWarning = true;
  m_info.nextEnabled = false;
  return false;
}

std::string NewStudyController::CheckPatient(const StudyRequest& p, bool rangesChecked) {
  if (rangesChecked) {
    if (p.height < 60 || p.height > 250) return "Введите целое число от 60 до 250.";
    if (p.weight < 25 || p.weight > 250) return "Введите целое число от 25 до 250.";
  }
  if (p.name.find_first_not_of(' ') == std::string::npos)
    return "      Проблема.      Не введена фамилия.\nБез атрибутов пациента дальнейшая работа невозможна.";
  return {};
}

StartOutcome NewStudyController::Start(const BtDevice& device, const StudyRequest& study, bool module,
                                       bool startNow, int hours, std::int64_t now) {
  StartOutcome out;
  const StartResult r = m_recorder.StartMonitoring(device, study, module, startNow, hours, now);
  // The state text stays empty here, which tells a link that did not open from a failed start,
  // whose text carries the reason.
  if (!r.opened) return out;
  countdown.Set(117);
  if (!r.ok) {
    out.state = "ОШИБКА, " + r.reason + ". Исследование не стартовало";
    return out;
  }
  out.ok = true;
  out.state = startNow ? "Новое исследование успешно стартовало."
                       : "Данные в приборе. Для начала исследования - длинное нажатие кнопки.";
  countdown.Set(1);
  return out;
}

// ---- blood-pressure parameters -----------------------------------------------------

std::string BpParamsModel::Check() const {
  struct Range {
    int value, lo, hi;
  };
  // Limits are inclusive and the first value out of range decides the message: dayPause 2 reports
  // 3 to 180. The limits in the last row are not fixed but follow SetAge.
  const Range ranges[] = {{dayPause, 3, 180}, {nightPause, 3, 180}, {sleepH, 0, 23}, {sleepM, 0, 59},
                          {wakeH, 0, 23},     {wakeM, 0, 59},       {hours, 1, 49},  {maxCuff, lowestCuff, highestCuff}};
  for (const Range& r : ranges)
    if (r.value < r.lo || r.value > r.hi) return Format("Введите целое число от %d до %d.", r.lo, r.hi);
  return {};
}

// Bytes 0, 11, 12, 14 and 15 are left as they are, so the block should already hold defaults or
// loaded data. The casts keep the low eight bits, which loses nothing for values that Check has
// passed. The maximum cuff pressure is not among these bytes; FillRecorderCommand packs it for a
// command of its own.
void BpParamsModel::ToBlock(BPParamBlock& block) const {
  auto& b = block.b;
  b[1] = static_cast<std::uint8_t>(dayPause);
  b[2] = static_cast<std::uint8_t>(nightPause);
  b[3] = 0;
  b[4] = 6;
  b[5] = 0;
  b[6] = static_cast<std::uint8_t>(signal);
  b[7] = static_cast<std::uint8_t>(wakeH);
  b[8] = static_cast<std::uint8_t>(wakeM);
  b[9] = static_cast<std::uint8_t>(sleepH);
  b[10] = static_cast<std::uint8_t>(sleepM);
  b[13] = static_cast<std::uint8_t>(hours);
}

void BpParamsModel::FromBlock(const BPParamBlock& block) {
  const auto& b = block.b;
  dayPause = b[1];
  nightPause = b[2];
  sleepH = b[9];
  sleepM = b[10];
  wakeH = b[7];
  wakeM = b[8];
  signal = b[6];
  hours = block.Hours();
}

// The margin is 4 for each whole ten of the norm value, and the ends are snapped to multiples of
// 5. For 120 it is 4 * 12 = 48: 72 rounds down to 70, and 168 goes up to 170. An exact multiple
// moves up too, so 100 gives 60 and 145.
std::pair<int, int> BpParamsModel::CuffRange(int b) {
  const int lowest = 5 * ((b - 4 * (b / 10)) / 5);
  const int highest = std::min(5 * ((b + 4 * (b / 10)) / 5 + 1), 300);
  return {lowest, highest};
}

void BpParamsModel::SetAge(int age, int normValue) {
  maxCuff = normValue;
  std::tie(lowestCuff, highestCuff) = CuffRange(normValue);
  maxCuff = std::min(maxCuff, highestCuff);
  childMode = age <= 16;
  if (!childMode) {
    maxCuff = highestCuff = 300;
    lowestCuff = 100;
    ageText = Format("Возраст, полных лет %d", age);
  } else {
    ageText = Format("Возраст, полных лет %d (детский режим)", age);
  }
}

MonSetLoad LoadMonSet(const std::filesystem::path& path, BPParamBlock& block) {
  std::error_code ec;
  const auto bytes = platform::ReadFileBytes(path, &ec, 1 << 20);
  // A file that exists but gave no bytes is Bad, so the caller can treat Missing as a first use
  // and not as damage.
  if (!bytes) return std::filesystem::exists(path, ec) ? MonSetLoad::Bad : MonSetLoad::Missing;
  if (bytes->size() < kMonSetSize || std::memcmp(bytes->data(), kMonSetMagic, 6) != 0) return MonSetLoad::Bad;
  std::copy_n(bytes->begin() + 6, kParamBlockSize, block.b.begin());
  return MonSetLoad::Ok;
}

// The block comes by value, so forcing 48 hours changes the file and not the caller's settings.
bool SaveMonSet(const std::filesystem::path& path, BPParamBlock block) {
  block.b[13] = 48;
  std::vector<std::uint8_t> bytes(kMonSetMagic, kMonSetMagic + 6);
  bytes.insert(bytes.end(), block.b.begin(), block.b.end());
  return platform::WriteFileAtomic(path, bytes);
}
