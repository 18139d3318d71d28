#pragma once
// The dispatch interface `_DVolaLink` of the control: one list of its 48
// methods by dispatch identifier. Hosts include this header for the
// identifiers; the control builds its dispatch table from the same list.
//
// Parameter kinds (in order; * = by reference, I2*/UI1* buffers are byte
// buffers of the length passed beside them; result I4 unless noted):
//   1 InitInterface(BSTR port)  "COM1".."COM10", "SPI1".."SPI4", "bluetooth", "irda"
//   2 GetLastErrorMessage() -> BSTR          3 GetSystolicPressure()
//   4 GetLastErrorCode()                     5 GetDiastolicPressure()
//   6 GetPulseRate()                         7 IsReady() -> BOOL
//   8 SingleMeasurementStart(I4 max)         9 BreakCurrentOperation()
//  10 TestSequenceStart()                   11 CloseInterface()
//  12 GetTestSequenceResults()              13 GetDeviceAnswerStr() -> BSTR
//  14 SetCurrentDateTime(DATE)              15 GetCurrentDateTime(DATE*)
//  16 SetCurrentPatientNames(BSTR)          17 GetCurrentPatientNames(BSTR*)
//  18 SetCurrentMonitoringParameters(11 x I2)
//  19 GetCurrentMonitoringParameters(11 x I2*)
//  20 GetMeasurementCount(I2*)
//  21 GetMeasurementResults(I2 n, DATE*, I2* flags, I2* error, I2* sys, I2* dia, I2* pulse)
//  22 GetCurrentPatientParameters(I4* id, I4* card, I2* sex, DATE* birth, DATE* first)
//  23 SetCurrentPatientParameters(I4, I4, I2, DATE, DATE)
//  24 GetDeviceParameters(BSTR* name, I2* version, I2* software)
//  25 GetSignalRecordsNum(I2*)              26 GetSignalRecordLen(I2 n, I4*)
//  27 GetSignalRecord(I2 n, I2* buffer, I4 length, I4* written)
//  28 ClearMonitoringArchive()              29 SaveMonitoringArchiveToFile(BSTR)
//  30 SingleMeasurementStartEx(I2 max, I2 flags, I2 speed, I2 cuff, I2 min, I4, I4)
//  31 GetBluetoothRadiosCount(I2*)
//  32 GetBluetoothRadioInfo(I2 n, BSTR* name, I4* addrHigh, I4* addrLow)
//  33 SetBluetoothRadioToConnect(BSTR name, I4 addrHigh, I4 addrLow)
//  34 GetTestSequenceResultsEx(6 x I4*)     35 SetMonitoringLength(I2 hours)
//  36 WritePatientCard(I2* card, I4 length) 37 ClearPatientCard()
//  38 ReadPatientCard(I2* buffer, I4 length, I4* written)
//  39 ReadMonitorInfo(I2* buffer, I4 length, I4* written)
//  40 StartECGFunctionalProbe(I2 rate)
//  41 ReadRealtimeECGSignalPart(I2* buffer, I4 length, I4* written, I1, I1, I1, I1)
//  42 SetTimeouts(I4 ms)                    43 GetVersion(I4* ms, I4* ls)
//  44 GetRawData(UI1* buffer, I2* count)    45 SetBluetoothPinCode(BSTR)
//  46 SetSerialNumber(I2)                   47 GetBatteryVoltageMillivolts(I2*)
//  48 StartMonitoring()
//
// Event `ResultOrError` (event dispatch identifier 1, no arguments): a
// measurement or link test has ended; read GetLastErrorCode and the results.

#define VOLALINK_METHODS(X)              \
  X(1, InitInterface)                    \
  X(2, GetLastErrorMessage)              \
  X(3, GetSystolicPressure)              \
  X(4, GetLastErrorCode)                 \
  X(5, GetDiastolicPressure)             \
  X(6, GetPulseRate)                     \
  X(7, IsReady)                          \
  X(8, SingleMeasurementStart)           \
  X(9, BreakCurrentOperation)            \
  X(10, TestSequenceStart)               \
  X(11, CloseInterface)                  \
  X(12, GetTestSequenceResults)          \
  X(13, GetDeviceAnswerStr)              \
  X(14, SetCurrentDateTime)              \
  X(15, GetCurrentDateTime)              \
  X(16, SetCurrentPatientNames)          \
  X(17, GetCurrentPatientNames)          \
  X(18, SetCurrentMonitoringParameters)  \
  X(19, GetCurrentMonitoringParameters)  \
  X(20, GetMeasurementCount)             \
  X(21, GetMeasurementResults)           \
  X(22, GetCurrentPatientParameters)     \
  X(23, SetCurrentPatientParameters)     \
  X(24, GetDeviceParameters)             \
  X(25, GetSignalRecordsNum)             \
  X(26, GetSignalRecordLen)              \
  X(27, GetSignalRecord)                 \
  X(28, ClearMonitoringArchive)          \
  X(29, SaveMonitoringArchiveToFile)     \
  X(30, SingleMeasurementStartEx)        \
  X(31, GetBluetoothRadiosCount)         \
  X(32, GetBluetoothRadioInfo)           \
  X(33, SetBluetoothRadioToConnect)      \
  X(34, GetTestSequenceResultsEx)        \
  X(35, SetMonitoringLength)             \
  X(36, WritePatientCard)                \
  X(37, ClearPatientCard)                \
  X(38, ReadPatientCard)                 \
  X(39, ReadMonitorInfo)                 \
  X(40, StartECGFunctionalProbe)         \
  X(41, ReadRealtimeECGSignalPart)       \
  X(42, SetTimeouts)                     \
  X(43, GetVersion)                      \
  X(44, GetRawData)                      \
  X(45, SetBluetoothPinCode)             \
  X(46, SetSerialNumber)                 \
  X(47, GetBatteryVoltageMillivolts)     \
  X(48, StartMonitoring)

namespace volalink {

// Dispatch identifiers: volalink::dispid::GetSignalRecord == 27.
namespace dispid {
#define VOLALINK_DISPID(id, name) inline constexpr int name = id;
VOLALINK_METHODS(VOLALINK_DISPID)
#undef VOLALINK_DISPID
}  // namespace dispid

// Event dispatch identifier of `ResultOrError`.
inline constexpr int kResultOrError = 1;

// Class identifier, program identifier and names of the control class.
inline constexpr const char* kVolaLinkClsid = "{668339C6-23E5-11D7-AE07-0040951095F7}";
inline constexpr const char* kVolaLinkProgId = "VOLALINK";
inline constexpr const char* kVolaLinkName = "VolaLink Control";

// The profile setting of the Bluetooth PIN (a host's settings dialog edits
// it, masked); the control reads it when it is created.
inline constexpr const char* kProfileSection = "VolaLink";
inline constexpr const char* kPinKey = "BluetoothPin";
inline constexpr const char* kDefaultPin = "5917";

}  // namespace volalink
