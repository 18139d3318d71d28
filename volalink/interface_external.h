#pragma once
// The abstract transport of the monitors, `interface_external`: builds
// `DevicePacket`s, parses replies byte by byte, runs one request/reply
// transaction with retries, negotiates the largest payload the device
// accepts, runs the link test and keeps link statistics. Concrete transports
// (RS-232, SPI on modem lines, Bluetooth RFCOMM, IrDA) supply Close,
// Receive, Connect and Send.
//
// A transport is used by one thread at a time; the control serialises its
// callers and its worker by its ready flag.

#include <chrono>
#include <cstdint>
#include <string>

#include "volalink/transport_codes.h"

namespace volalink {

// The log and break sink the control hands to its transport.
class interface_dialog {
 public:
  virtual ~interface_dialog() = default;
  virtual void Log(const std::string& line) = 0;
  virtual void SetBreak(bool on) = 0;
  virtual bool IsBreak() const = 0;
};

// printf of one code into a log text ("... ErrCode = %i.").
std::string FormatCode(const char* format, int code);

class interface_external {
 public:
  static constexpr int kBufferSize = 1024;
  static constexpr int kDefaultMaxPayload = 47;
  // Largest payload the transmit buffer carries in the long form.
  static constexpr int kMaxBufferedPayload = kBufferSize - 18;
  static constexpr int kStateClosed = 0;
  static constexpr int kStateConnected = 4;

  interface_external() = default;
  virtual ~interface_external() = default;
  interface_external(const interface_external&) = delete;
  interface_external& operator=(const interface_external&) = delete;

  // Stores gap, time-outs, sink and logging flag and clears the state; opens
  // nothing (the Bluetooth transport overrides it and connects). `pin` is
  // used by the Bluetooth transport only and never logged.
  virtual int Init(std::uint64_t deviceAddress, const std::string& deviceName, int minimumGapMs,
                   int receiveTimeoutMs, int transmitTimeoutMs, interface_dialog* sink,
                   bool logging, const std::string& pin);
  virtual int Close() = 0;
  // One raw read of up to `size` bytes.
  virtual int Receive(std::uint8_t* buffer, int size, int* received) = 0;
  // Opens or reopens the link; state 4 on success.
  virtual int Connect(bool lookUp) = 0;
  // Writes all bytes.
  virtual int Send(const std::uint8_t* bytes, int count) = 0;

  int make_full_tx_packet(const std::uint8_t* payload, int length, std::uint8_t type);
  int ReceivePacket(std::uint8_t* buffer, int size);
  int Transact(const std::uint8_t* payload, int length, std::uint8_t type, std::uint8_t* reply,
               int replySize);
  int QueryMaxPacketLen();
  int test_sequence(std::uint8_t requestType, std::uint8_t expectedType, int count);
  void PrintStatistics(bool withHeader);
  void ReportError();

  bool IsConnected() const { return m_nState == kStateConnected; }
  int State() const { return m_nState; }
  int LastError() const { return m_nLastError; }
  const std::string& LastErrorText() const { return m_strLastError; }
  int MaxPayload() const { return m_nMaxPayload; }
  int TransmitLength() const { return m_nTxLength; }
  const std::uint8_t* TransmitBuffer() const { return m_txBuffer; }

  struct Statistics {
    int packetsSent = 0, retries = 0, reconnections = 0, goodReplies = 0;
    int payloadBytesSent = 0, replyBytes = 0;
    int wrongType = 0, wrongLength = 0, wrongContents = 0;
    int receiveRate = 0, transmitRate = 0;
  };
  const Statistics& Stats() const { return m_stats; }
  int ReceiveTimeoutMs() const { return m_nRxTimeout; }
  int TransmitTimeoutMs() const { return m_nTxTimeout; }

 protected:
  // Sets last error and its text, reports it, returns the code.
  int Fail(int code, std::string text);
  void Log(const std::string& line);
  void SetConnected(bool on) { m_nState = on ? kStateConnected : kStateClosed; }
  void ClearError() {
    m_nLastError = 0;
    m_strLastError.clear();
  }
  Statistics& MutableStats() { return m_stats; }
  interface_dialog* Sink() const { return m_pSink; }

  int m_nMaxPayload = kDefaultMaxPayload;
  int m_nState = kStateClosed;
  std::string m_strDevice;
  std::string m_strLastError;
  int m_nLastError = 0;
  interface_dialog* m_pSink = nullptr;
  bool m_bLogging = false;
  int m_nRxTimeout = 1000;
  int m_nTxTimeout = 1000;

 private:
  std::uint8_t m_txBuffer[kBufferSize] = {};
  int m_nTxLength = 0;
  std::uint8_t m_rxBuffer[kBufferSize] = {};
  int m_nBytesLeft = 0;
  int m_nRxPos = 0;
  Statistics m_stats;
  int m_nMinGap = 0;
  std::chrono::steady_clock::time_point m_lastReception = std::chrono::steady_clock::now();
};

}  // namespace volalink
