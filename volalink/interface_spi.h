#pragma once
// The SPI transport: a synchronous serial link bit-banged on the modem
// lines of a serial port. RTS selects the device for a transfer, DTR carries
// data to it (inverted), the break signal is the clock, CTS carries data
// from it (inverted) and DSR says it is ready. The device echoes each byte
// one byte late. Only short-form packets are carried: the preamble and sync
// are not sent, and a receive puts a synthetic preamble before the reply so
// that the packet parser reads it as from any other transport.
//
// The lines come from a ModemLines object: the serial port itself, or a
// test's simulated device.

#include <memory>
#include <string>

#include "volalink/interface_external.h"
#include "volalink/serial_port.h"

namespace volalink {

class interface_spi : public interface_external {
 public:
  // `portName` "COM1".."COM4" is opened by Connect.
  interface_spi(std::string portName, std::string settings);
  // Lines given by the caller (a test device); Connect opens nothing.
  explicit interface_spi(ModemLines* lines);
  ~interface_spi() override;

  int Close() override;
  int Receive(std::uint8_t* buffer, int size, int* received) override;
  int Connect(bool lookUp) override;
  int Send(const std::uint8_t* bytes, int count) override;

  std::uint8_t TransferByte(std::uint8_t b);
  bool WaitReady(int timeoutMs, bool sending);

 private:
  // Handshakes tried while DSR stays on and the echo does not match.
  static constexpr int kMaxHandshakes = 64;
  std::string m_strPort;
  std::string m_strSettings;
  SerialPort m_port;
  ModemLines* m_lines = nullptr;
  bool m_ownLines = false;
};

}  // namespace volalink
