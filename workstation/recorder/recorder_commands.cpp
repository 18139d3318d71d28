/*
 * Packs and unpacks the bytes exchanged with the recorder, words the decoded values for the
 * wizards and runs the request-and-reply loop. FillRecorderCommand builds a command's payload, and
 * Exchange sends a payload and retries until a long enough reply has arrived. The Parse functions
 * turn a reply into a struct, or into nullopt when it is too short, so the fixed offsets they read
 * are always inside the data.
 */
#include "workstation/recorder/recorder_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/archive.h"
#include "platform/oletime.h"
#include "platform/text.h"
#include "workstation/recorder/bt_antenna.h"

using platform::LoadU16;

// A range test only: 31 February passes, while fields of all ones (255, 65535) fail.
bool RecorderDate::Valid() const {
  return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year >= 1900 && year <= 2050;
}

std::optional<RecorderPatientArea> RecorderPatientArea::Parse(std::span<const std::uint8_t> payload) {
  if (payload.size() < kPatientAreaSize) return std::nullopt;
  RecorderPatientArea a;
  std::copy_n(payload.begin(), kPatientAreaSize, a.bytes.begin());
  return a;
}

std::string RecorderPatientArea::Name() const {
  if (Empty()) return {};
  // Byte 23 ends the name whatever the recorder put there.
  return platform::FieldToUtf8(bytes.data(), kPatientNameMax);
}

// These offsets mirror the ones FillRecorderCommand writes for SetPatient; change both together.
RecorderDate RecorderPatientArea::Birth() const { return {bytes[24], bytes[25], LoadU16(&bytes[26])}; }

std::optional<RecorderStatus> RecorderStatus::Parse(std::span<const std::uint8_t> p) {
  if (p.size() < kStatusSize) return std::nullopt;
  RecorderStatus s;
  s.start = RecorderClock::Decode(p.data());
  s.start.monitoringHours = 0;
  // Two 0xFF bytes mean that no start is stored, which StatusStartText shows as nothing instead of
  // a date error.
  s.startStored = !(p[0] == 0xFF && p[1] == 0xFF);
  s.bits = p[7];
  s.battery = LoadU16(&p[8]);
  s.stopReason = p[12];
  s.duration5s = LoadU16(&p[13]);
  return s;
}

bool RecorderStatus::StartValid() const {
  return start.seconds < 60 && start.minutes < 60 && start.hours <= 23 &&
         RecorderDate{start.day, start.month, start.year}.Valid();
}

std::optional<RecorderIdentity> RecorderIdentity::Parse(std::span<const std::uint8_t> p) {
  if (p.size() < kIdentitySize) return std::nullopt;
  RecorderIdentity id;
  id.serial = LoadU16(&p[0]);
  id.version = platform::FieldToUtf8(&p[4], 12);
  const std::uint16_t units = LoadU16(&p[10]);
  // 0xFFFF stands for no value; turned into 0 it adds nothing in FirmwareTime.
  id.units5s = units == 0xFFFF ? 0 : units;
  id.firmware = {p[19], p[20], LoadU16(&p[21])};
  return id;
}

std::optional<std::int64_t> RecorderIdentity::FirmwareTime() const {
  if (!firmware.Valid()) return std::nullopt;
  platform::DateTime dt;
  dt.year = firmware.year;
  dt.month = firmware.month;
  dt.day = firmware.day;
  const auto t = platform::MakeLocalTime(dt);
  if (!t) return std::nullopt;
  // Each unit is five seconds: 8640 units are 43200 seconds and add twelve hours to the date.
  return *t + std::int64_t(units5s) * 5;
}

BPParamBlock BPParamBlock::Defaults() {
  BPParamBlock p;
  p.b = {0, 15, 30, 0, 6, 0, 1, 6, 30, 22, 30, 0, 0, 48, 0, 0};
  return p;
}

// Overwrites in place, unlike Defaults, and leaves bytes 11, 12, 14 and 15 as they were.
void BPParamBlock::SetNoModule() {
  constexpr std::array<std::pair<int, std::uint8_t>, 12> kFixed = {
      {{0, 5}, {1, 15}, {2, 30}, {3, 0}, {4, 6}, {5, 30}, {6, 0}, {7, 6}, {8, 30}, {9, 22}, {10, 30}, {13, 48}}};
  for (const auto& [at, v] : kFixed) b[static_cast<std::size_t>(at)] = v;
}

int BPParamBlock::Hours() const { return (b[13] == 0 || b[13] > 48) ? 48 : b[13]; }

NightPeriod NightPeriod::FromParams(const BPParamBlock& p) {
  const auto ok = [](int h, int m) { return h >= 0 && h <= 23 && m >= 0 && m <= 59; };
  // One bad time discards both, so a night never mixes a stored time with a default one.
  if (!ok(p.b[9], p.b[10]) || !ok(p.b[7], p.b[8])) return Default();
  return {p.b[9], p.b[10], p.b[7], p.b[8]};
}

namespace {
std::string Format(const char* fmt, auto... args) {
  char buf[160];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}
}  // namespace

std::string BatteryTextRead(std::uint16_t reading) { return Format("  %.2f В", reading * 3.09 / 4096); }

std::string BatteryTextNewStudy(std::uint16_t reading) {
  // Whole millivolts decide the warning, not the rounded text: readings 1577 and 1578 give 1189
  // and 1190, both shown as 1.19, and only the first gets the low-battery note.
  const int mv = reading * 3090 / 4096;
  std::string text = Format("  %.2f В", mv / 1000.0);
  if (mv < 1190) text += "  (маловато будет)";
  return text;
}

std::string StatusStateText(const RecorderStatus& s) {
  std::string text = "Регистратор ";
  // The order matters: the stop reason is consulted only for a recorder that is neither running
  // nor cleared.
  if (s.Running()) return text + "в режиме мониторирования!";
  if (s.Cleared()) return text + "очищен, готов к записи";
  text += "остановлен";
  switch (s.stopReason) {
    case 1: return text + " ( переполнение памяти )";
    case 2: return text + " ( время мониторирования )";
    case 3: return text + " ( батарейка села )";
    case 4: return text + " ( команда с компьютера )";
    default: return text + " (непонятная авария)";
  }
}

std::string StatusStartText(const RecorderStatus& s) {
  if (!s.startStored) return {};
  if (!s.StartValid()) return "  Ошибка даты.";
  return Format("  %02d.%02d.%04d   %02d:%02d:%02d", s.start.day, s.start.month, s.start.year, s.start.hours,
                s.start.minutes, s.start.seconds);
}

std::string StatusDurationText(const RecorderStatus& s) {
  if (s.duration5s == 0xFFFF) return {};
  // Hours do not wrap at a day. 1000 units are 5000 seconds, shown as 01:23:20.
  const int secs = s.duration5s * 5;
  return Format("  %.2d:%.2d:%.2d", secs / 3600, secs / 60 % 60, secs % 60);
}

std::vector<std::uint8_t> FillRecorderCommand(std::uint8_t command, const StudyRequest& study, std::int64_t now) {
  std::vector<std::uint8_t> p;
  switch (command) {
    case RecCmd::SetPatient:
    case RecCmd::BpSetPatient: {
      p.assign(kPatientAreaSize, 0);
      // The field counts cp1251 bytes, so the UTF-8 name is shortened to that measure before it is
      // converted. A shorter name is followed by the zeros assigned above.
      const std::string name = platform::Utf8ToCp1251(platform::Utf8TruncateCp1251(study.name, kPatientNameMax));
      std::memcpy(p.data(), name.data(), std::min(name.size(), kPatientNameMax));
      p[24] = static_cast<std::uint8_t>(study.birthDay);
      p[25] = static_cast<std::uint8_t>(study.birthMonth);
      platform::StoreU16(&p[26], static_cast<std::uint16_t>(study.birthYear));
      p[28] = study.sex ? 1 : 0;
      p[29] = static_cast<std::uint8_t>(study.height);
      p[30] = static_cast<std::uint8_t>(study.weight);
      p[31] = 0xAA;
      break;
    }
    case RecCmd::SetClock:
    case RecCmd::BpSetClock: {
      p.assign(8, 0);
      RecorderClock c = RecorderClock::FromTime(now);
      // The hours come from the parameter block, so study.params must be filled before the clock
      // payload is built.
      c.monitoringHours = study.params.b[13];
      c.Encode(p.data());
      break;
    }
    case RecCmd::SetMonParams:
      p.assign(study.params.b.begin(), study.params.b.end());
      break;
    case RecCmd::BpSetMaxCuff:
      p.assign(2, 0);
      // Takes two bytes because the adult limit of 300 does not fit in one.
      platform::StoreU16(p.data(), static_cast<std::uint16_t>(study.maxCuffPressure));
      break;
    default:
      break;
  }
  return p;
}

bool Exchange(CBtAntenna& link, std::uint8_t command, std::span<const std::uint8_t> payload,
              const ExchangeSpec& spec, int* failedTries) {
  for (int t = 0; t < spec.tries; ++t) {
    // Leftovers of an earlier try are dropped before sending, so a late answer is not taken for
    // the reply to this one.
    link.Port().Purge();
    link.ResetParser();
    link.SendRequest(command, payload);
    // A matching reply shorter than minReply counts as a failed try. The counter is added to and
    // not reset, so success on the third try raises it by 2; a null pointer skips the counting.
    if (link.WaitReply(command, spec.budget) && link.Rx().nPayload >= spec.minReply) return true;
    if (failedTries) ++*failedTries;
    link.Port().SleepMs(100);
  }
  return false;
}

void RetryCode::Add(int position, int failures) {
  if (position < 0 || static_cast<std::size_t>(position) >= m_code.size()) return;
  char& c = m_code[static_cast<std::size_t>(position)];
  // Keeps one digit per position: '2' with 3 failures becomes '5', while '8' with 3 stops at '9'.
  c = static_cast<char>(std::min('9', static_cast<char>(c + failures)));
}
