#include "volalink/vola_link.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>

#include "platform/oletime.h"
#include "platform/text.h"
#include "volalink/all_ax_errors.h"
#include "volalink/device_commands.h"
#include "volalink/file_archive.h"
#include "volalink/interface_bluetooth.h"
#include "volalink/interface_irda.h"
#include "volalink/interface_rs232.h"
#include "volalink/interface_spi.h"
#include "volalink/simulated_radio.h"
#include "volalink/volalink_methods.h"

namespace volalink {

namespace {

constexpr const char* kComSettings =
    "baud=19200 parity=n data=8 stop=1 to=on xon=off odsr=off octs=off  dtr=off rts=on idsr=off";
constexpr const char* kSpiSettings =
    "baud=19200 parity=n data=8 stop=1 to=on xon=off odsr=off octs=off  dtr=on rts=off idsr=on";

// n of "<prefix>n" (without regard to case) when 1 <= n <= last, else 0.
int PortNumber(const std::string& name, const char* prefix, int last) {
  const std::string upper = platform::Utf8ToUpper(name);
  const std::size_t p = std::strlen(prefix);
  if (upper.size() <= p || upper.compare(0, p, prefix) != 0) return 0;
  int n = 0;
  for (std::size_t i = p; i < upper.size(); ++i) {
    if (upper[i] < '0' || upper[i] > '9' || n > 100) return 0;
    n = n * 10 + (upper[i] - '0');
  }
  if (upper[p] == '0') return 0;
  return n >= 1 && n <= last ? n : 0;
}

std::vector<std::uint8_t> U16Payload(std::int16_t v) {
  return {std::uint8_t(v), std::uint8_t(std::uint16_t(v) >> 8)};
}

int CurrentYear() {
  return platform::LocalTime(std::int64_t(std::time(nullptr))).year;
}

}  // namespace

std::string BluetoothPinSetting(const platform::Profile& profile) {
  return profile.GetString(kProfileSection, kPinKey, kDefaultPin);
}

CVolaLink::Worker::~Worker() {
  RequestStop();
  Join();
}

void CVolaLink::Worker::Run() {
  for (;;) {
    Operation op;
    {
      std::unique_lock lock(m_owner.m_opMutex);
      m_owner.m_opCv.wait(lock, [&] { return m_owner.m_stopping || m_owner.m_pending != Operation::None; });
      if (m_owner.m_stopping) return;
      op = m_owner.m_pending;
      m_owner.m_pending = Operation::None;
    }
    m_owner.RunOperation(op);
  }
}

CVolaLink::CVolaLink(platform::dispatch::Poster poster, Options options)
    : m_post(std::move(poster)), m_options(std::move(options)) {
  if (!m_options.radio) {
    // BlueZ, unless the profile puts a simulated monitor behind "bluetooth".
    m_options.radio = [] {
      auto simulated = SimulatedRadioFromProfile(platform::Profile(platform::Profile::DefaultPath()));
      return simulated ? std::move(simulated) : MakeBlueZRadio();
    };
  }
  if (m_options.serialSettings.empty()) m_options.serialSettings = kComSettings;
  m_pin = BluetoothPinSetting(platform::Profile(platform::Profile::DefaultPath()));
  m_events->owner = this;
  m_worker = std::make_unique<Worker>(*this);
  m_worker->Resume();
}

CVolaLink::~CVolaLink() {
  {
    std::lock_guard lock(m_events->mutex);
    m_events->owner = nullptr;
  }
  m_sink.SetBreak(true);
  {
    std::lock_guard lock(m_opMutex);
    m_stopping = true;
  }
  m_opCv.notify_all();
  m_worker.reset();  // joins
  CloseTransport();
}

void CVolaLink::Advise(platform::dispatch::EventHandler handler) {
  std::lock_guard lock(m_events->mutex);
  m_events->handler = std::move(handler);
}

int CVolaLink::SetError(int code) {
  m_nLastError = code;
  return code;
}

int CVolaLink::Guard() {
  if (!m_transport || !m_transport->IsConnected()) return SetError(ERR_ABPM_AX_INTERFACE_NOT_INITIALIZED);
  if (!m_bReady) return SetError(ERR_ABPM_AX_COMPONENT_NOT_YET_READY);
  return 0;
}

void CVolaLink::CloseTransport() {
  if (!m_transport) return;
  m_transport->Close();
  m_transport.reset();
}

int CVolaLink::SendCommand(const std::uint8_t* payload, int length, std::uint8_t type) {
  m_replyLength = 0;
  std::uint8_t raw[kReplyArea];
  if (m_transport->Transact(payload, length, type, raw, sizeof raw) != 0) return 0;
  // Short form: N, type, payload; long form: 0, N low, N high, type, payload.
  const bool longForm = raw[0] == 0;
  const std::size_t n = longForm ? std::size_t(raw[1] | (raw[2] << 8)) : raw[0];
  std::memmove(m_reply, raw + (longForm ? 3 : 1), n);
  m_replyLength = std::uint16_t(n - 1);
  return m_reply[0];
}

int CVolaLink::ExecuteCommand(std::uint8_t type, const std::uint8_t* payload, int length) {
  m_sink.SetBreak(false);
  const int replyType = SendCommand(payload, length, type);
  if (replyType == 0 && m_replyLength == 0 && m_transport->LastError() != 0) {
    SetError(ERR_ABPM_AX_INTERFACE_ERROR);
    return 0;
  }
  if (replyType == reply::kNotSupported) SetError(ERR_ABPM_AX_INVALID_COMMAND_TYPE);
  else if (replyType == reply::kFailed) SetError(ERR_ABPM_AX_EXECUTION_ERROR);
  else SetError(ERR_ABPM_ALL_OK);
  return replyType;
}

bool CVolaLink::Command(std::uint8_t type, const std::vector<std::uint8_t>& payload, std::uint8_t expected,
                        std::size_t minimum) {
  const int replyType = ExecuteCommand(type, payload.data(), int(payload.size()));
  if (m_nLastError != 0 || replyType != expected) return false;
  if (m_replyLength < minimum) {
    SetError(ERR_ABPM_AX_INTERFACE_ERROR);
    return false;
  }
  return true;
}

// --- the interface ---------------------------------------------------------

std::int32_t CVolaLink::InitInterface(const std::string& pComPortName) {
  if (m_transport && m_transport->IsConnected() && !m_bReady) return SetError(ERR_ABPM_AX_COMPONENT_NOT_YET_READY);
  m_bReady = true;
  CloseTransport();
  const int timeout = m_nTimeout;
  int rc;
  if (m_options.transport) {
    m_transport = m_options.transport(pComPortName);
    if (!m_transport) return SetError(ERR_ABPM_AX_BAD_INTERFACE_TYPE);
    m_transport->Init(0, {}, m_options.serialGapMs, timeout, timeout, &m_sink, false, {});
  } else if (platform::Utf8EqualsNoCase(pComPortName, "bluetooth")) {
    m_transport = std::make_unique<interface_bluetooth>(m_options.radio());
    rc = m_transport->Init(m_deviceAddress, m_deviceName, 0, timeout, timeout / 3, &m_sink, false, m_pin);
    return SetError(MapTransportError(true, rc));
  } else if (platform::Utf8EqualsNoCase(pComPortName, "irda")) {
    m_transport = std::make_unique<interface_irda>("Generic IrDA", "SampleIrDAService");
    m_transport->Init(0, {}, 0, timeout, timeout, &m_sink, false, {});
  } else if (const int com = PortNumber(pComPortName, "COM", 10)) {
    m_transport = std::make_unique<interface_rs232>("COM" + std::to_string(com), m_options.serialSettings);
    m_transport->Init(0, {}, m_options.serialGapMs, timeout, timeout, &m_sink, false, {});
  } else if (const int spi = PortNumber(pComPortName, "SPI", 4)) {
    m_transport = std::make_unique<interface_spi>("COM" + std::to_string(spi), kSpiSettings);
    m_transport->Init(0, {}, 20, timeout, timeout, &m_sink, false, {});
  } else {
    return SetError(ERR_ABPM_AX_BAD_INTERFACE_TYPE);
  }
  // The port is opened here, and the payload negotiated as over Bluetooth.
  rc = m_transport->Connect(true);
  if (rc == 0) {
    m_transport->QueryMaxPacketLen();
    rc = m_transport->LastError();
  }
  return SetError(MapTransportError(true, rc));
}

std::string CVolaLink::GetLastErrorMessage() { return ErrorText(m_nLastError); }
std::int32_t CVolaLink::GetSystolicPressure() { return m_systolic; }
std::int32_t CVolaLink::GetLastErrorCode() { return m_nLastError; }
std::int32_t CVolaLink::GetDiastolicPressure() { return m_diastolic; }
std::int32_t CVolaLink::GetPulseRate() { return m_pulse; }
bool CVolaLink::IsReady() { return m_bReady; }
std::int32_t CVolaLink::GetTestSequenceResults() { return m_lostPercentage; }

std::int32_t CVolaLink::SingleMeasurementStart(std::int32_t MaximumPressure) {
  if (const int g = Guard()) return g;
  if (MaximumPressure != -1) {
    m_maxPressure = std::int16_t(MaximumPressure);
    m_minPressure = 0;
    m_flags = 0;
    m_inflateSpeed = 4;
    m_cuffType = 0;
    m_systolic = m_diastolic = m_pulse = 0;
  }
  StartOperation(Operation::Measurement);
  return SetError(0);
}

std::int32_t CVolaLink::SingleMeasurementStartEx(std::int16_t MaxPressure, std::int16_t Flags,
                                                 std::int16_t InflateSpeed, std::int16_t HuffType,
                                                 std::int16_t MinPressure, std::int32_t, std::int32_t) {
  if (const int g = Guard()) return g;
  m_maxPressure = MaxPressure;
  m_flags = std::uint8_t(Flags);
  m_inflateSpeed = std::uint8_t(InflateSpeed);
  m_cuffType = std::uint8_t(HuffType);
  m_minPressure = MinPressure;
  return SingleMeasurementStart(-1);
}

std::int32_t CVolaLink::TestSequenceStart() {
  if (const int g = Guard()) return g;
  StartOperation(Operation::LinkTest);
  return SetError(0);
}

std::int32_t CVolaLink::BreakCurrentOperation() {
  if (!m_transport || !m_transport->IsConnected()) return SetError(ERR_ABPM_AX_INTERFACE_NOT_INITIALIZED);
  if (!m_bReady) {
    m_sink.SetBreak(true);
    return SetError(0);
  }
  ExecuteCommand(cmd::kBreak);
  return m_nLastError;
}

std::int32_t CVolaLink::CloseInterface() {
  if (!m_transport || !m_transport->IsConnected()) return SetError(ERR_ABPM_AX_INTERFACE_NOT_INITIALIZED);
  if (!m_bReady) {
    // Break the running operation and let it end before the transport goes.
    m_sink.SetBreak(true);
    std::unique_lock lock(m_opMutex);
    m_opCv.wait(lock, [&] { return m_bReady.load(); });
  }
  CloseTransport();
  return SetError(0);
}

std::string CVolaLink::GetDeviceAnswerStr() {
  // While the worker runs, the reply area is its own.
  if (!m_bReady || m_nLastError != 0) return {};
  // The whole reply: its type byte and every payload byte.
  const std::size_t bytes = std::size_t(m_replyLength) + 1;
  if (2 * bytes + 1 > 512) return {};
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t i = 0; i < bytes; ++i) {
    hex += digits[m_reply[i] >> 4];
    hex += digits[m_reply[i] & 15];
  }
  return hex;
}

std::int32_t CVolaLink::SetCurrentDateTime(double CurrentDateTime) {
  if (const int g = Guard()) return g;
  const Bytes p = DeviceDateTime::FromOleDate(CurrentDateTime).Encode();
  ExecuteCommand(cmd::kSetDateTime, p.data(), int(p.size()));
  return m_nLastError;
}

std::int32_t CVolaLink::GetCurrentDateTime(double* pCurrentDateTime) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kGetDateTime, {}, reply::kDateTime, DeviceDateTime::kSize))
    *pCurrentDateTime = DeviceDateTime::Decode(ReplyPayload())->ToOleDate();
  return m_nLastError;
}

std::int32_t CVolaLink::SetCurrentPatientNames(const std::string& pPatientNames) {
  if (const int g = Guard()) return g;
  const Bytes p = EncodeText(pPatientNames, 1000);
  ExecuteCommand(cmd::kSetPatientNames, p.data(), int(p.size()));
  return m_nLastError;
}

std::int32_t CVolaLink::GetCurrentPatientNames(std::string* pbstrPatientNames) {
  if (const int g = Guard()) return g;
  if (!Command(cmd::kGetPatientNames, {}, reply::kPatientNames, 0)) return m_nLastError;
  if (m_replyLength == 0) return SetError(ERR_ABPM_AX_NO_PATIENT_INFO_WHERE_WRITTEN);
  *pbstrPatientNames = DecodeText(ReplyPayload());
  return m_nLastError;
}

std::int32_t CVolaLink::SetCurrentMonitoringParameters(
    std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d, std::int16_t e, std::int16_t f, std::int16_t g,
    std::int16_t h, std::int16_t i, std::int16_t j, std::int16_t k) {
  if (const int rc = Guard()) return rc;
  MonitoringParameters p;
  const std::int16_t v[] = {a, b, c, d, e, f, g, h, i, j, k};
  std::copy(std::begin(v), std::end(v), p.values);
  p.monitoringHours = m_monitoringLength;
  const Bytes bytes = p.Encode();
  ExecuteCommand(cmd::kSetMonitoringParameters, bytes.data(), int(bytes.size()));
  return m_nLastError;
}

std::int32_t CVolaLink::GetCurrentMonitoringParameters(std::int16_t* a, std::int16_t* b, std::int16_t* c,
                                                       std::int16_t* d, std::int16_t* e, std::int16_t* f,
                                                       std::int16_t* g, std::int16_t* h, std::int16_t* i,
                                                       std::int16_t* j, std::int16_t* k) {
  if (const int rc = Guard()) return rc;
  if (Command(cmd::kGetMonitoringParameters, {}, reply::kMonitoringParameters, MonitoringParameters::kValues)) {
    const auto p = MonitoringParameters::Decode(ReplyPayload());
    std::int16_t* out[] = {a, b, c, d, e, f, g, h, i, j, k};
    for (std::size_t n = 0; n < MonitoringParameters::kValues; ++n) *out[n] = p->values[n];
  }
  return m_nLastError;
}

std::int32_t CVolaLink::GetMeasurementCount(std::int16_t* psCount) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kGetMeasurementCount, {}, reply::kMeasurementCount, 2))
    *psCount = std::int16_t(ReadU16(ReplyPayload(), 0));
  return m_nLastError;
}

std::int32_t CVolaLink::GetMeasurementResults(std::int16_t sMeasurementNumber, double* pDate,
                                              std::int16_t* pbtFlags, std::int16_t* pbtErrorCode,
                                              std::int16_t* psSystolicPressure, std::int16_t* psDiastolicPressure,
                                              std::int16_t* psPulse) {
  if (const int g = Guard()) return g;
  if (!Command(cmd::kGetMeasurement, U16Payload(sMeasurementNumber), reply::kMeasurement, 2)) return m_nLastError;
  const auto r = StoredMeasurementReply::Decode(ReplyPayload());
  if (!r) return SetError(ERR_ABPM_AX_INTERFACE_ERROR);
  if (!r->valid) return SetError(ERR_ABPM_AX_INVALID_ARCHIVE_INDEX);
  *pDate = r->record.OleDate(CurrentYear());
  *pbtFlags = r->record.flags;
  *pbtErrorCode = r->record.errorCode;
  *psSystolicPressure = std::int16_t(r->record.systolic);
  *psDiastolicPressure = std::int16_t(r->record.diastolic);
  *psPulse = std::int16_t(r->record.pulse);
  return m_nLastError;
}

std::int32_t CVolaLink::GetCurrentPatientParameters(std::int32_t* pdwID, std::int32_t* pdwCardNumber,
                                                    std::int16_t* psPatientSex, double* pDateOfBirth,
                                                    double* pDateOfFirstMonitoring) {
  if (const int g = Guard()) return g;
  if (!Command(cmd::kGetPatientParameters, {}, reply::kPatientParameters, 0)) return m_nLastError;
  if (m_replyLength == 0) return SetError(ERR_ABPM_AX_NO_PATIENT_INFO_WHERE_WRITTEN);
  const auto p = PatientParameters::Decode(ReplyPayload());
  if (!p) return SetError(ERR_ABPM_AX_INTERFACE_ERROR);
  *pdwID = p->id;
  *pdwCardNumber = p->cardNumber;
  *psPatientSex = p->sex;
  *pDateOfBirth = p->dateOfBirth;
  *pDateOfFirstMonitoring = p->dateOfFirstMonitoring;
  return m_nLastError;
}

std::int32_t CVolaLink::SetCurrentPatientParameters(std::int32_t dwID, std::int32_t dwCardNumber,
                                                    std::int16_t sPatientSex, double DateOfBirth,
                                                    double DateOfFirstMonitoring) {
  if (const int g = Guard()) return g;
  PatientParameters p;
  p.id = dwID, p.cardNumber = dwCardNumber, p.sex = sPatientSex;
  p.dateOfBirth = DateOfBirth, p.dateOfFirstMonitoring = DateOfFirstMonitoring;
  const Bytes bytes = p.Encode();
  ExecuteCommand(cmd::kSetPatientParameters, bytes.data(), int(bytes.size()));
  return m_nLastError;
}

std::int32_t CVolaLink::GetDeviceParameters(std::string* pbDeviceName, std::int16_t* psDeviceVersion,
                                            std::int16_t* psDeviceSoftwareVersion) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kGetDeviceParameters, {}, reply::kDeviceParameters, DeviceParameters::kSize)) {
    const auto p = DeviceParameters::Decode(ReplyPayload());
    *pbDeviceName = p->name;
    *psDeviceVersion = std::int16_t(p->version);
    *psDeviceSoftwareVersion = std::int16_t(p->softwareVersion);
  }
  return m_nLastError;
}

std::int32_t CVolaLink::GetSignalRecordsNum(std::int16_t* psLen) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kGetSignalRecordsNum, {}, reply::kSignalRecordsNum, 2))
    *psLen = std::int16_t(ReadU16(ReplyPayload(), 0));
  return m_nLastError;
}

std::int32_t CVolaLink::GetSignalRecordLen(std::int16_t sNum, std::int32_t* plLen) {
  if (const int g = Guard()) return g;
  if (sNum <= 0) {
    *plLen = std::int32_t(m_pressureCurve.size());
    return SetError(0);
  }
  if (Command(cmd::kSelectSignalRecord, U16Payload(sNum), reply::kSignalRecordLen, 4))
    *plLen = std::int32_t(ReadU32(ReplyPayload(), 0));
  return m_nLastError;
}

std::int32_t CVolaLink::GetSignalRecord(std::int16_t sNum, std::int16_t* pBuffer, std::int32_t lBufferLen,
                                        std::int32_t* plBytesWritten) {
  if (const int g = Guard()) return g;
  if (!pBuffer || !plBytesWritten) return m_nLastError;
  *plBytesWritten = 0;
  auto* out = reinterpret_cast<std::uint8_t*>(pBuffer);
  const std::size_t capacity = std::size_t(std::max(lBufferLen, 0));
  if (sNum <= 0) {
    const std::size_t n = std::min(capacity, m_pressureCurve.size());
    if (n > 0) std::memcpy(out, m_pressureCurve.data(), n);
    *plBytesWritten = std::int32_t(n);
    return SetError(0);
  }
  if (ExecuteCommand(cmd::kSelectSignalRecord, U16Payload(sNum).data(), 2) != reply::kSignalRecordLen ||
      m_nLastError != 0)
    return m_nLastError;
  std::size_t written = 0;
  constexpr std::uint16_t kChunk = 1024;
  // The offset field is 16 bits wide: a record cannot be addressed past it.
  while (written < capacity && written <= 0xFFFF) {
    std::uint8_t request[4];
    PutU16(request, kChunk);
    PutU16(request + 2, std::uint16_t(written));
    if (ExecuteCommand(cmd::kReadSignalChunk, request, 4) != reply::kSignalChunk || m_nLastError != 0) break;
    if (m_replyLength == 0) break;  // end of record
    const std::size_t n = std::min<std::size_t>(m_replyLength, capacity - written);
    std::memcpy(out + written, m_reply + 1, n);
    written += n;
  }
  *plBytesWritten = std::int32_t(written);
  return m_nLastError;
}

std::int32_t CVolaLink::ClearMonitoringArchive() {
  if (const int g = Guard()) return g;
  ExecuteCommand(cmd::kClearArchive);
  return m_nLastError;
}

std::int32_t CVolaLink::SaveMonitoringArchiveToFile(const std::string& lpszFileName) {
  std::int16_t count = 0;
  if (const int rc = GetSignalRecordsNum(&count); rc != 0) return rc;
  CFileArchive archive(lpszFileName);
  if (!archive.HasFileName()) return m_nLastError;
  archive.DeleteArchiveFile();
  // A record is u16 rate, signal, 12 result bytes and 4 more: one shorter
  // than 18 bytes, or one larger than its 16-bit chunk offsets can address,
  // is not read.
  constexpr std::int32_t kLargest = 0xFFFF + 1024;
  std::vector<std::uint8_t> buffer;
  for (int n = 1; n <= count; ++n) {
    std::int32_t length = 0;
    if (GetSignalRecordLen(std::int16_t(n), &length) != 0 || length < std::int32_t(SignalRecord::kMinSize) ||
        length > kLargest)
      continue;
    buffer.assign(std::size_t(length) + 1, 0);
    std::int32_t written = 0;
    if (GetSignalRecord(std::int16_t(n), reinterpret_cast<std::int16_t*>(buffer.data()), length, &written) != 0)
      continue;
    archive.AppendRecord(std::span<const std::uint8_t>(buffer.data(), std::size_t(written)));
  }
  std::int32_t id = 0, card = 0;
  std::int16_t sex = 0;
  double birth = 0, first = 0;
  if (GetCurrentPatientParameters(&id, &card, &sex, &birth, &first) == 0) {
    archive.WriteParameter("ID", &id, 4);
    archive.WriteParameter("CardNumber", &card, 4);
    archive.WriteParameter("PatientSex", &sex, 2);
    archive.WriteParameter("DateOfBirth", &birth, 8);
    archive.WriteParameter("DateOfFirstMonitoring", &first, 8);
  }
  std::string names;
  if (GetCurrentPatientNames(&names) == 0) {
    const auto field = PatientNameField(names);
    archive.WriteParameter("PatientName", field.data(), field.size());
  }
  const int last = m_nLastError;
  if (!archive.Commit()) return SetError(ERR_ABPM_AX_EXECUTION_ERROR);
  return SetError(last);
}

std::int32_t CVolaLink::GetBluetoothRadiosCount(std::int16_t* sCount) {
  if (!m_transport) return SetError(ERR_ABPM_AX_INTERFACE_NOT_INITIALIZED);
  if (!m_bReady) return SetError(ERR_ABPM_AX_COMPONENT_NOT_YET_READY);
  *sCount = std::int16_t(interface_bluetooth::DeviceCount());
  return SetError(0);
}

std::int32_t CVolaLink::GetBluetoothRadioInfo(std::int16_t sNum, std::string* Name, std::int32_t* AddrHigh,
                                              std::int32_t* AddrLow) {
  if (!m_transport) return SetError(ERR_ABPM_AX_INTERFACE_NOT_INITIALIZED);
  if (!m_bReady) return SetError(ERR_ABPM_AX_COMPONENT_NOT_YET_READY);
  const DiscoveredDevice d = interface_bluetooth::DeviceAt(sNum);
  *Name = d.name;
  *AddrHigh = std::int32_t(d.address >> 32);
  *AddrLow = std::int32_t(std::uint32_t(d.address));
  return SetError(0);
}

std::int32_t CVolaLink::SetBluetoothRadioToConnect(const std::string& Name, std::int32_t AddrHigh,
                                                   std::int32_t AddrLow) {
  m_deviceName = platform::Utf8TruncateCp1251(Name, 257);
  m_deviceAddress = (std::uint64_t(std::uint32_t(AddrHigh)) << 32) | std::uint32_t(AddrLow);
  return m_nLastError;
}

std::int32_t CVolaLink::GetTestSequenceResultsEx(std::int32_t* plReconnections, std::int32_t* plRetryPackets,
                                                 std::int32_t* plWrongPackets, std::int32_t* plTxPackets,
                                                 std::int32_t* plRxPackets, std::int32_t* plSpeedBytesPerSec) {
  if (const int g = Guard()) return g;
  const auto& s = m_transport->Stats();
  *plReconnections = s.reconnections;
  *plRetryPackets = s.retries;
  *plWrongPackets = s.wrongType + s.wrongLength + s.wrongContents;
  *plTxPackets = s.packetsSent;
  *plRxPackets = s.goodReplies;
  *plSpeedBytesPerSec = s.receiveRate;
  return SetError(0);
}

std::int32_t CVolaLink::SetMonitoringLength(std::int16_t Hours) {
  m_monitoringLength = Hours;
  return m_nLastError;
}

std::int32_t CVolaLink::WritePatientCard(std::int16_t* pPatientCard, std::int32_t lPatientCardLen) {
  if (const int g = Guard()) return g;
  const std::size_t n = std::size_t(std::clamp(lPatientCardLen, 0, 1023));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(pPatientCard);
  ExecuteCommand(cmd::kWritePatientCard, bytes, int(n));
  return m_nLastError;
}

std::int32_t CVolaLink::ClearPatientCard() {
  if (const int g = Guard()) return g;
  ExecuteCommand(cmd::kClearPatientCard);
  return m_nLastError;
}

namespace {

std::int32_t CopyOut(std::span<const std::uint8_t> from, std::int16_t* to, std::int32_t length) {
  const std::size_t n = std::min(from.size(), std::size_t(std::max(length, 0)));
  std::memcpy(to, from.data(), n);
  return std::int32_t(n);
}

}  // namespace

std::int32_t CVolaLink::ReadPatientCard(std::int16_t* pPatientCard, std::int32_t lPatientCardLen,
                                        std::int32_t* plBytesWritten) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kReadPatientCard, {}, reply::kPatientCard, 0))
    *plBytesWritten = CopyOut(ReplyPayload(), pPatientCard, lPatientCardLen);
  return m_nLastError;
}

std::int32_t CVolaLink::ReadMonitorInfo(std::int16_t* pMonitorInfo, std::int32_t lMonitorInfoLen,
                                        std::int32_t* plBytesWritten) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kReadMonitorInfo, {}, reply::kMonitorInfo, 0))
    *plBytesWritten = CopyOut(ReplyPayload(), pMonitorInfo, lMonitorInfoLen);
  return m_nLastError;
}

std::int32_t CVolaLink::StartECGFunctionalProbe(std::int16_t sFsample) {
  if (const int g = Guard()) return g;
  ExecuteCommand(cmd::kStartProbe, U16Payload(sFsample).data(), 2);
  return m_nLastError;
}

std::int32_t CVolaLink::ReadRealtimeECGSignalPart(std::int16_t* pSignal, std::int32_t lSignalLen,
                                                  std::int32_t* plBytesWritten, std::int8_t g1, std::int8_t g2,
                                                  std::int8_t g3, std::int8_t calibration) {
  if (const int g = Guard()) return g;
  *plBytesWritten = 0;
  const std::uint8_t request[4] = {std::uint8_t(g1), std::uint8_t(g2), std::uint8_t(g3), std::uint8_t(calibration)};
  const int type = ExecuteCommand(cmd::kReadProbePart, request, 4);
  if (m_nLastError == 0 && type == reply::kProbePart) {
    if (!ProbeSignalPart::Decode(ReplyPayload())) return SetError(ERR_ABPM_AX_INTERFACE_ERROR);
    *plBytesWritten = CopyOut(ReplyPayload(), pSignal, lSignalLen);
  }
  return m_nLastError;
}

std::int32_t CVolaLink::SetTimeouts(std::int32_t RX_TX_timeouts) {
  m_nTimeout = std::max(RX_TX_timeouts, 1);
  return SetError(0);
}

std::int32_t CVolaLink::GetVersion(std::int32_t* VersionMS, std::int32_t* VersionLS) {
  *VersionMS = kVersionMS;
  *VersionLS = kVersionLS;
  return SetError(0);
}

std::int32_t CVolaLink::GetRawData(std::uint8_t* pData, std::int16_t* psCount) {
  if (const int g = Guard()) return g;
  const int size = std::max<int>(*psCount, 0);
  int got = 0;
  if (size > 0) m_transport->Receive(pData, size, &got);
  *psCount = std::int16_t(got);
  return SetError(MapTransportError(true, size > 0 ? m_transport->LastError() : 0));
}

std::int32_t CVolaLink::SetBluetoothPinCode(const std::string& PinCode) {
  m_pin = platform::Utf8TruncateCp1251(PinCode, 254);
  return SetError(0);
}

std::int32_t CVolaLink::SetSerialNumber(std::int16_t sSerialNumber) {
  if (const int g = Guard()) return g;
  ExecuteCommand(cmd::kSetSerialNumber, U16Payload(sSerialNumber).data(), 2);
  return m_nLastError;
}

std::int32_t CVolaLink::GetBatteryVoltageMillivolts(std::int16_t* psVoltageMillivolts) {
  if (const int g = Guard()) return g;
  if (Command(cmd::kGetBattery, {}, reply::kBattery, 2))
    *psVoltageMillivolts = std::int16_t(ReadU16(ReplyPayload(), 0));
  return m_nLastError;
}

std::int32_t CVolaLink::StartMonitoring() {
  if (const int g = Guard()) return g;
  if (ExecuteCommand(cmd::kStartMonitoring) != reply::kConfirm || m_nLastError != 0) return m_nLastError;
  const bool qen5 = m_deviceName.rfind("QEN5", 0) == 0;
  const bool qen = m_deviceName.rfind("QEN", 0) == 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(qen5 ? 4000 : qen ? 7000 : 2000));
  ExecuteCommand(cmd::kStartMonitoringGo);
  return m_nLastError;
}

// --- the worker -----------------------------------------------------------

void CVolaLink::StartOperation(Operation op) {
  // The break flag is cleared here rather than when the worker picks the
  // operation up, so that a break the host sends at once is not lost.
  m_sink.SetBreak(false);
  {
    std::lock_guard lock(m_opMutex);
    m_bReady = false;
    m_pending = op;
  }
  m_opCv.notify_all();
}

void CVolaLink::Pause(int ms) {
  std::unique_lock lock(m_opMutex);
  m_opCv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_stopping || m_sink.IsBreak(); });
}

void CVolaLink::RunOperation(Operation op) {
  const int code = op == Operation::Measurement ? Measure() : LinkTest();
  {
    std::lock_guard lock(m_opMutex);
    m_nLastError = code;
    m_bReady = true;
  }
  m_opCv.notify_all();
  OperationDone(code);
}

void CVolaLink::OperationDone(int code) {
  auto fire = [state = std::weak_ptr<EventState>(m_events), code] {
    auto s = state.lock();
    if (!s) return;
    platform::dispatch::EventHandler handler;
    {
      std::lock_guard lock(s->mutex);
      if (!s->owner) return;
      s->owner->m_nLastError = code;
      handler = s->handler;
    }
    if (handler) handler(kResultOrError);
  };
  if (m_post) m_post(std::move(fire));
  else fire();
}

int CVolaLink::Measure() {
  MeasurementStart start;
  start.maximumPressure = std::uint16_t(m_maxPressure);
  start.minimumPressure = std::uint16_t(m_minPressure);
  start.flags = m_flags, start.inflateSpeed = m_inflateSpeed, start.cuffType = m_cuffType;
  const Bytes payload = start.Encode();
  int type = SendCommand(payload.data(), int(payload.size()), cmd::kMeasurementStart);
  if (type != reply::kAccepted)
    return type == reply::kNotSupported ? ERR_ABPM_AX_INVALID_COMMAND_TYPE : ERR_ABPM_AX_INTERFACE_ERROR;
  int missed = 0;
  for (;;) {
    {
      std::lock_guard lock(m_opMutex);
      if (m_stopping) return ERR_ABPM_DEV_OPERATION_CANCELED;
    }
    switch (type) {
      case 0:
        if (++missed >= 3) return ERR_ABPM_AX_INTERFACE_ERROR;
        Pause(1000);
        break;
      case reply::kAccepted: m_pressureCurve.clear(); break;
      case reply::kCurvePiece: {
        const auto piece = ReplyPayload();
        const std::size_t room = kCurveCapacity - m_pressureCurve.size();
        m_pressureCurve.insert(m_pressureCurve.end(), piece.begin(),
                               piece.begin() + std::ptrdiff_t(std::min(room, piece.size())));
        break;
      }
      case reply::kOutcome: {
        const auto outcome = MeasurementOutcome::Decode(ReplyPayload());
        if (!outcome) {
          // A result too short to hold its values counts as no reply.
          if (++missed >= 3) return ERR_ABPM_AX_INTERFACE_ERROR;
          break;
        }
        if (outcome->status == 0) {
          m_systolic = outcome->systolic;
          m_diastolic = outcome->diastolic;
          m_pulse = outcome->pulse;
          return ERR_ABPM_ALL_OK;
        }
        SendCommand(nullptr, 0, cmd::kMeasurementPoll);
        return outcome->status;
      }
      default: break;
    }
    if (m_sink.IsBreak()) {
      for (int i = 0; i < 16; ++i)
        if (SendCommand(nullptr, 0, cmd::kBreak) == reply::kConfirm) break;
      return ERR_ABPM_DEV_OPERATION_CANCELED;
    }
    type = SendCommand(nullptr, 0, cmd::kMeasurementPoll);
  }
}

int CVolaLink::LinkTest() {
  const auto before = m_transport->Stats();
  const int rc = m_transport->test_sequence(cmd::kLinkTest, reply::kLinkTest, 50);
  const auto after = m_transport->Stats();
  const int code = MapTransportError(true, rc);
  const int sent = after.packetsSent - before.packetsSent;
  const int good = after.goodReplies - before.goodReplies;
  m_lostPercentage = rc != 0 ? 100 : sent > 0 ? (sent - good) * 100 / sent : 0;
  return code;
}

}  // namespace volalink
