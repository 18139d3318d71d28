/*
 * Drives the read-study wizard: asks the recorder for its state, stops it if needed, copies its
 * memory to files and words the outcome. Short commands go through m_recorder and fill m_info,
 * while the long memory reads run in m_session. The session's messages are handled when Pump
 * dispatches them, so the caller has to keep pumping during a read and then collect the result
 * with TakeEnd. Both kinds of read start only after CheckTarget has accepted the folder and file
 * name.
 */
#include "workstation/recorder/read_study.h"

#include <cstdio>
#include <system_error>

#include "platform/oletime.h"
#include "workstation/core/quorvel_doc.h"

namespace fs = std::filesystem;

namespace {

constexpr char kReadBusy[] = "Канал связи занят: чтение исследования.";

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string Format(const char* format, auto... values) {
  char buf[256];
  std::snprintf(buf, sizeof buf, format, values...);
  return buf;
}

// Dividing by 2048 for a megabyte makes a block 512 bytes. 5000 blocks give 5000 / 2048 = 2 M and
// 2500 % 1024 = 452 k; an odd last block is dropped.
std::string Blocks(std::int64_t blocks) {
  return Format("%lld M, %lld k", static_cast<long long>(blocks / 2048), static_cast<long long>((blocks / 2) % 1024));
}

}  // namespace

ReadStudyController::ReadStudyController(CBtAntenna& link, fs::path programFolder)
    : m_link(link), m_recorder(link), m_programFolder(std::move(programFolder)) {
  m_session = std::make_unique<MemoryReadSession>(m_link, m_sink, m_programFolder, m_lock);
  // The handler captures this and looks up m_session on each message, so the controller must stay
  // at one address; that is why copying is deleted.
  m_sink.SetHandler([this](const platform::WindowMessage& m) { return m_session->OnMessage(m); });
}

ReadStudyController::~ReadStudyController() {
  // The session stops and joins its threads before the sink goes.
  m_session.reset();
}

void ReadStudyController::ShowStatus(const RecorderStatus& s) {
  m_info.start = StatusStartText(s);
  m_info.duration = StatusDurationText(s);
  m_info.state = StatusStateText(s);
  m_info.running = s.Running();
  m_info.cleared = !s.Running() && s.Cleared();
}

std::string ReadStudyController::DeviceInfo(const BtDevice& device, bool adName, CQuorvelDoc* doc) {
  m_info.device = "  " + device.Name();
  m_info.serial.clear();
  m_info.battery.clear();
  m_info.version.clear();
  m_info.code.clear();
  m_info.infoRead = false;
  const ::DeviceInfo info = m_recorder.ReadDeviceInfo(device, false, adName);
  // Success returns the same empty text; infoRead, reset above, tells the two apart.
  if (!info.opened) return {};
  countdown.Set(120);
  if (info.status) {
    m_info.battery = BatteryTextRead(info.status->battery);
    ShowStatus(*info.status);
  }
  if (info.patient) {
    const RecorderPatientArea& p = *info.patient;
    m_info.name = p.Empty() ? std::string() : "  " + p.Name();
    m_info.sex.clear();
    m_info.height.clear();
    m_info.weight.clear();
    m_info.birth.clear();
    if (!p.Empty() && p.HasDetails()) {
      m_info.sex = p.Sex() != 0 ? "  мужской" : "  женский";
      m_info.height = Format(" %d", p.Height());
      m_info.weight = Format(" %d", p.Weight());
      const RecorderDate b = p.Birth();
      if (b.Valid()) m_info.birth = Format("  %.2d.%.2d.%d", b.day, b.month, b.year);
    }
  }
  if (info.identity) {
    const RecorderIdentity& id = *info.identity;
    m_info.serial = Format("  N %.4d", id.serial);
    m_info.version = "  " + id.version;
    if (const auto t = id.FirmwareTime()) {
      m_info.version += platform::FormatLocalTime(*t, "    (%d.%m.%Y)");
      m_info.firmwareTime = *t;
    } else {
      m_info.version += "  Ошибка даты.";
    }
  }
  if (doc) {
    doc->m_bNightFromRecorder = 0;
    if (adName) {
      doc->m_nNightBegH = info.night.begH;
      doc->m_nNightBegM = info.night.begM;
      doc->m_nNightEndH = info.night.endH;
      doc->m_nNightEndM = info.night.endM;
    }
  }
  if (info.code.AnyFailed()) m_info.code = "Code " + info.code.Text();
  // Patient and status texts that did arrive stay filled; only the device's own texts are emptied.
  // infoRead stays false, so CanRead blocks the next step.
  if (info.failed) {
    m_info.version.clear();
    m_info.battery.clear();
    m_info.serial.clear();
    m_info.device.clear();
    return Format("Ошибка %s. Повторите пожалуйста <Информация о приборе>\n", info.code.Text().c_str());
  }
  m_info.infoRead = true;
  return {};
}

bool ReadStudyController::StopMonitoring(const BtDevice& device) {
  const StopResult r = m_recorder.StopMonitoring(device, false);
  if (!r.opened) return false;
  countdown.Set(120);
  m_info.commandFailed = !r.ok;
  // A status that came with the stop updates running and cleared, so CanRead can turn true without
  // asking for the device information again.
  if (r.status) ShowStatus(*r.status);
  return r.ok;
}

std::string ReadStudyController::RecordFileName(std::string_view patient, const std::tm& day) {
  std::string surname = Trim(patient);
  // Each cut works on what the previous one left, so the earliest separator wins: "Smith-Jones
  // A.B." becomes "Smith-Jones", then "Smith". One in first place is skipped, since cutting there
  // would leave no name.
  for (const char c : {' ', '-', '.'}) {
    const auto at = surname.find(c);
    if (at != std::string::npos && at > 0) surname.resize(at);
  }
  char date[32];
  std::strftime(date, sizeof date, "%d_%m_%Y", &day);
  return std::string(date) + "_" + surname + ".kx7";
}

std::string ReadStudyController::CheckTarget(const fs::path& folder, const std::string& fileName) {
  // A separator could lead out of the folder, and joining an absolute path would replace the
  // folder altogether. Two dots are refused anywhere in the name, so "a..b" fails as well.
  if (fileName.find_first_of("\\/") != std::string::npos || fileName.find("..") != std::string::npos)
    return Format("Файл %s содержит недопустимые \nсимволы в имени. Измените ФИО.", fileName.c_str());
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return "Каталог для новых записей не существует.\nИз меню программы выберите другой каталог для новых записей.";
  // The .kx7 name is tested even when a blood-pressure read is going to write .adf, so an existing
  // record stops that read too.
  fs::path record = folder / fileName;
  record.replace_extension(".kx7");
  if (fs::exists(record, ec))
    return Format("Файл %s уже существует.\nИзмените ФИО, или удалите эту запись.", record.filename().string().c_str());
  return {};
}

std::string ReadStudyController::StartBpRead(const BtDevice& device, const fs::path& folder, const std::string& fileName) {
  // One session serves both kinds of read, so a running one blocks the other.
  if (m_session->Running()) return kReadBusy;
  if (std::string e = CheckTarget(folder, fileName); !e.empty()) return e;
  fs::path adf = folder / fileName;
  adf.replace_extension(".adf");
  if (!m_session->StartBpRead(device, adf)) return m_session->LastError();
  return {};
}

std::string ReadStudyController::StartEcgRead(const BtDevice& device, const fs::path& folder, const std::string& fileName) {
  if (m_session->Running()) return kReadBusy;
  if (std::string e = CheckTarget(folder, fileName); !e.empty()) return e;
  std::error_code ec;
  const fs::space_info space = fs::space(folder, ec);
  // A failed space query does not block the read. Whole megabytes are compared, so 299.9 available
  // counts as 299 and is refused at the limit of 300.
  if (!ec && space.available / (1024 * 1024) < minFreeMb)
    return "На диске для новых записей, мало своболного места.Чтение не вожможно.";
  fs::path record = folder / fileName;
  record.replace_extension(".kx7");
  // Undoes the display form made by DeviceInfo: "  N 0057" becomes "0057". At most seven
  // characters are passed on.
  std::string serial = Trim(m_info.serial);
  if (serial.rfind("N ", 0) == 0) serial.erase(0, 2);
  if (serial.size() > 7) serial.resize(7);
  if (!m_session->StartEcgRead(device, record, serial, m_info.firmwareTime)) return m_session->LastError();
  return {};
}

void ReadStudyController::Stop() { m_session->Stop(); }

bool ReadStudyController::Pump() {
  m_sink.DispatchPosted();
  const bool running = m_session->Running();
  // Every block read, and the end of the read, keep the link awake.
  if (m_session->Progress().done != m_nLastDone || !running) {
    m_nLastDone = m_session->Progress().done;
    // A read still waiting for its first block leaves the countdown alone.
    if (m_nLastDone > 0) countdown.Set(120);
  }
  return running;
}

std::optional<ReadStudyEnd> ReadStudyController::TakeEnd() {
  std::optional<ReadOutcome> o = m_session->TakeOutcome();
  if (!o) return std::nullopt;
  ReadStudyEnd end;
  end.bp = o->bp;
  end.complete = o->complete;
  if (o->bp) {
    if (o->complete && o->written)
      end.text = "Чтение AD завершено.";
    else if (o->written)
      end.text = Format("Чтение AD прервано: прочитано %lld блоков из %lld.", static_cast<long long>(o->done),
                        static_cast<long long>(o->total));
    else
      end.text = "Чтение AD прервано, файл не записан." + (o->error.empty() ? std::string() : " " + o->error);
    return end;
  }
  // The record is offered even when the read broke off early; the text then tells how much came.
  // 3000 blocks of 5000 are shown as 1 M, 476 k of 2 M, 452 k.
  if (o->written) end.record = o->path;
  if (o->complete && o->written)
    end.text = "Чтение завершено.";
  else if (o->written)
    end.text = "Чтение прервано: прочитано " + Blocks(o->done) + " из " + Blocks(o->total) + ", запись неполная.";
  else
    end.text = "Чтение прервано, запись не создана." + (o->error.empty() ? std::string() : " " + o->error);
  return end;
}

bool ReadStudyController::OpenRecord(CQuorvelDoc& doc, const fs::path& record) {
  // TakeEnd leaves the path empty when no record was written; that is refused before the document
  // is touched.
  if (record.empty()) return false;
  doc.SetTitle(record.filename().string());
  return doc.OnOpenDocument(record);
}
