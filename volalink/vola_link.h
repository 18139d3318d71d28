#pragma once
// The control object `CVolaLink`: owns at most one transport, runs the
// command set of the monitors synchronously on the host's thread and the two
// long operations (blood-pressure measurement, link test) on its worker
// thread, keeps the last error with its Russian text, and fires
// `ResultOrError` on the host's thread when a worker operation ends.
//
// Threads: the host calls every method from its one thread; the worker uses
// the transport only while `ready` is false, and every method that touches
// the transport refuses (260) until it is true again. CloseInterface while
// an operation runs breaks it, waits for its end and then closes; the
// destructor does the same and joins the worker, which is stopped by flag,
// never killed.
//
// The Bluetooth PIN comes from the profile (section "VolaLink", key
// "BluetoothPin"), or SetBluetoothPinCode; it is never logged.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dispatch/dispatch_object.h"
#include "platform/profile.h"
#include "platform/sync.h"
#include "volalink/bluetooth_radio.h"
#include "volalink/interface_external.h"
#include "volalink/volalink_methods.h"

namespace volalink {

// The PIN a user set in the profile, else the default.
std::string BluetoothPinSetting(const platform::Profile& profile);

// The control's own version words (GetVersion).
inline constexpr std::int32_t kVersionMS = (2 << 16) | 0;
inline constexpr std::int32_t kVersionLS = (0 << 16) | 0;

class CVolaLink {
 public:
  struct Options {
    // The Bluetooth side for InitInterface("bluetooth"); BlueZ by default.
    std::function<std::unique_ptr<BluetoothRadio>()> radio;
    // Settings string of the "COMn" transports (default 19200 Bd); tests and
    // benchmarks may run another speed.
    std::string serialSettings;
    // Minimum gap of the serial transports, ms (default 20).
    int serialGapMs = 20;
    // When set, InitInterface takes its transport from here for every name
    // (null: no such interface, 256) and opens it as a serial one; tests
    // and the fuzz targets put their own devices behind the control.
    std::function<std::unique_ptr<interface_external>(const std::string& name)> transport;
  };

  explicit CVolaLink(platform::dispatch::Poster poster, Options options);
  explicit CVolaLink(platform::dispatch::Poster poster) : CVolaLink(std::move(poster), Options{}) {}
  ~CVolaLink();
  CVolaLink(const CVolaLink&) = delete;
  CVolaLink& operator=(const CVolaLink&) = delete;

  void Advise(platform::dispatch::EventHandler handler);

  std::int32_t InitInterface(const std::string& pComPortName);
  std::string GetLastErrorMessage();
  std::int32_t GetSystolicPressure();
  std::int32_t GetLastErrorCode();
  std::int32_t GetDiastolicPressure();
  std::int32_t GetPulseRate();
  bool IsReady();
  std::int32_t SingleMeasurementStart(std::int32_t MaximumPressure);
  std::int32_t BreakCurrentOperation();
  std::int32_t TestSequenceStart();
  std::int32_t CloseInterface();
  std::int32_t GetTestSequenceResults();
  std::string GetDeviceAnswerStr();
  std::int32_t SetCurrentDateTime(double CurrentDateTime);
  std::int32_t GetCurrentDateTime(double* pCurrentDateTime);
  std::int32_t SetCurrentPatientNames(const std::string& pPatientNames);
  std::int32_t GetCurrentPatientNames(std::string* pbstrPatientNames);
  std::int32_t SetCurrentMonitoringParameters(std::int16_t btEnableAutomaticMode, std::int16_t btActivePauseMin,
                                              std::int16_t btPassivePauseMin, std::int16_t btEnableClockAlarm,
                                              std::int16_t btClockAlarmHour, std::int16_t btClockAlarmMin,
                                              std::int16_t btEnableAlarmSound, std::int16_t btActiveStartHour,
                                              std::int16_t btActiveStartMin, std::int16_t btPassiveStartHour,
                                              std::int16_t btPassiveStartMin);
  std::int32_t GetCurrentMonitoringParameters(std::int16_t* pbtEnableAutomaticMode, std::int16_t* pbtActivePauseMin,
                                              std::int16_t* pbtPassivePauseMin, std::int16_t* pbtEnableClockAlarm,
                                              std::int16_t* pbtClockAlarmHour, std::int16_t* pbtClockAlarmMin,
                                              std::int16_t* pbtEnableAlarmSound, std::int16_t* pbtActiveStartHour,
                                              std::int16_t* pbtActiveStartMin, std::int16_t* pbtPassiveStartHour,
                                              std::int16_t* pbtPassiveStartMin);
  std::int32_t GetMeasurementCount(std::int16_t* psCount);
  std::int32_t GetMeasurementResults(std::int16_t sMeasurementNumber, double* pDate, std::int16_t* pbtFlags,
                                     std::int16_t* pbtErrorCode, std::int16_t* psSystolicPressure,
                                     std::int16_t* psDiastolicPressure, std::int16_t* psPulse);
  std::int32_t GetCurrentPatientParameters(std::int32_t* pdwID, std::int32_t* pdwCardNumber,
                                           std::int16_t* psPatientSex, double* pDateOfBirth,
                                           double* pDateOfFirstMonitoring);
  std::int32_t SetCurrentPatientParameters(std::int32_t dwID, std::int32_t dwCardNumber, std::int16_t sPatientSex,
                                           double DateOfBirth, double DateOfFirstMonitoring);
  std::int32_t GetDeviceParameters(std::string* pbDeviceName, std::int16_t* psDeviceVersion,
                                   std::int16_t* psDeviceSoftwareVersion);
  std::int32_t GetSignalRecordsNum(std::int16_t* psLen);
  std::int32_t GetSignalRecordLen(std::int16_t sNum, std::int32_t* plLen);
  std::int32_t GetSignalRecord(std::int16_t sNum, std::int16_t* pBuffer, std::int32_t lBufferLen,
                               std::int32_t* plBytesWritten);
  std::int32_t ClearMonitoringArchive();
  std::int32_t SaveMonitoringArchiveToFile(const std::string& lpszFileName);
  std::int32_t SingleMeasurementStartEx(std::int16_t MaxPressure, std::int16_t Flags, std::int16_t InflateSpeed,
                                        std::int16_t HuffType, std::int16_t MinPressure, std::int32_t Reserved1,
                                        std::int32_t Reserved2);
  std::int32_t GetBluetoothRadiosCount(std::int16_t* sCount);
  std::int32_t GetBluetoothRadioInfo(std::int16_t sNum, std::string* Name, std::int32_t* AddrHigh,
                                     std::int32_t* AddrLow);
  std::int32_t SetBluetoothRadioToConnect(const std::string& Name, std::int32_t AddrHigh, std::int32_t AddrLow);
  std::int32_t GetTestSequenceResultsEx(std::int32_t* plReconnections, std::int32_t* plRetryPackets,
                                        std::int32_t* plWrongPackets, std::int32_t* plTxPackets,
                                        std::int32_t* plRxPackets, std::int32_t* plSpeedBytesPerSec);
  std::int32_t SetMonitoringLength(std::int16_t Hours);
  std::int32_t WritePatientCard(std::int16_t* pPatientCard, std::int32_t lPatientCardLen);
  std::int32_t ClearPatientCard();
  std::int32_t ReadPatientCard(std::int16_t* pPatientCard, std::int32_t lPatientCardLen,
                               std::int32_t* plBytesWritten);
  std::int32_t ReadMonitorInfo(std::int16_t* pMonitorInfo, std::int32_t lMonitorInfoLen,
                               std::int32_t* plBytesWritten);
  std::int32_t StartECGFunctionalProbe(std::int16_t sFsample);
  std::int32_t ReadRealtimeECGSignalPart(std::int16_t* pSignal, std::int32_t lSignalLen,
                                         std::int32_t* plBytesWritten, std::int8_t cChannel1Amplification,
                                         std::int8_t cChannel2Amplification, std::int8_t cChannel3Amplification,
                                         std::int8_t c1mVNeeded);
  std::int32_t SetTimeouts(std::int32_t RX_TX_timeouts);
  std::int32_t GetVersion(std::int32_t* VersionMS, std::int32_t* VersionLS);
  std::int32_t GetRawData(std::uint8_t* pData, std::int16_t* psCount);
  std::int32_t SetBluetoothPinCode(const std::string& PinCode);
  std::int32_t SetSerialNumber(std::int16_t sSerialNumber);
  std::int32_t GetBatteryVoltageMillivolts(std::int16_t* psVoltageMillivolts);
  std::int32_t StartMonitoring();

  // Not part of the dispatch interface: the transport in use (tests).
  interface_external* Transport() const { return m_transport.get(); }

 private:
  static constexpr int kReplyArea = 1040;  // a full 1024-byte chunk in the long form fits
  static constexpr std::size_t kCurveCapacity = 65535;
  enum class Operation { None, Measurement, LinkTest, Stop };

  class Sink : public interface_dialog {
   public:
    void Log(const std::string&) override {}
    void SetBreak(bool on) override { m_break.store(on); }
    bool IsBreak() const override { return m_break.load(); }

   private:
    std::atomic<bool> m_break{false};
  };

  class Worker : public platform::WorkerThread {
   public:
    explicit Worker(CVolaLink& owner) : m_owner(owner) {}
    ~Worker() override;

   protected:
    void Run() override;

   private:
    CVolaLink& m_owner;
  };

  struct EventState {
    std::mutex mutex;
    CVolaLink* owner = nullptr;  // guarded by mutex; null once destroyed
    platform::dispatch::EventHandler handler;
  };

  int SetError(int code);
  int Guard();
  void CloseTransport();
  // One command: the reply type, 0 when no reply came; sets the last error.
  int ExecuteCommand(std::uint8_t type, const std::uint8_t* payload = nullptr, int length = 0);
  int SendCommand(const std::uint8_t* payload, int length, std::uint8_t type);
  // A command whose outputs are copied only from a reply of type `expected`
  // with at least `minimum` payload bytes; a shorter one is an interface
  // error (259). True when the outputs may be copied.
  bool Command(std::uint8_t type, const std::vector<std::uint8_t>& payload, std::uint8_t expected,
               std::size_t minimum);
  std::span<const std::uint8_t> ReplyPayload() const {
    return std::span<const std::uint8_t>(m_reply + 1, m_replyLength);
  }
  void StartOperation(Operation op);
  void RunOperation(Operation op);
  int Measure();
  int LinkTest();
  // Sleeps `ms` unless the worker is stopped or the operation broken.
  void Pause(int ms);
  void OperationDone(int code);

  platform::dispatch::Poster m_post;
  Options m_options;
  std::shared_ptr<EventState> m_events = std::make_shared<EventState>();

  Sink m_sink;
  std::unique_ptr<interface_external> m_transport;
  int m_nTimeout = 1000;
  std::atomic<bool> m_bReady{true};
  std::uint8_t m_reply[kReplyArea] = {};
  std::uint16_t m_replyLength = 0;
  std::atomic<int> m_nLastError{257};

  std::int16_t m_maxPressure = 0, m_minPressure = 0;
  std::uint8_t m_flags = 0, m_inflateSpeed = 4, m_cuffType = 0;
  std::atomic<int> m_systolic{0}, m_diastolic{0}, m_pulse{0}, m_lostPercentage{0};
  std::vector<std::uint8_t> m_pressureCurve;

  std::string m_deviceName;
  std::uint64_t m_deviceAddress = 0;
  std::string m_pin;
  std::int16_t m_monitoringLength = 0;

  std::mutex m_opMutex;
  std::condition_variable m_opCv;
  Operation m_pending = Operation::None;  // guarded by m_opMutex
  bool m_stopping = false;                // guarded by m_opMutex
  std::unique_ptr<Worker> m_worker;
};

}  // namespace volalink
