#pragma once
// Error codes of the transports (the `last error` of interface_external).

namespace volalink::tx {

enum : int {
  kOk = 0,
  kNotConnected = 3,
  kPacketTooLong = 4,
  kSendFatal = 5,
  kSendTimeout = 7,
  kConnectionReset = 8,
  kConnectionAborted = 9,
  kReceiveTimeout = 10,
  kReceiveFatal = 11,
  kClosedByPeer = 12,
  kMalformedReply = 13,
  kSocketLibrary = 15,
  kSocketCreate = 16,
  kDeviceNotFound = 17,
  kIrdaNineWire = 18,
  kSetSendTimeout = 19,
  kSetReceiveTimeout = 20,
  kSetSendBuffer = 21,
  kDiscovery = 22,
  kConnect = 23,
  kOpenPort = 24,
  kPortBuffers = 25,
  kReadSettings = 26,
  kApplySettingsString = 27,
  kSetParameters = 28,
  kSetTimeouts = 29,
  kPurge = 30,
  kSpiWriteFault = 31,
  kSpiReadFault = 32,
  kSpiBufferTooSmall = 33,
  kOutOfMemory = 34,
  kNoDeviceNamed = 35,
};

}  // namespace volalink::tx
