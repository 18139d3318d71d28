#pragma once
// The RS-232 transport: packets over a serial port (termios).

#include <memory>
#include <string>

#include "volalink/interface_external.h"
#include "volalink/serial_port.h"

namespace volalink {

class interface_rs232 : public interface_external {
 public:
  // `portName` "COM1".."COM10" (mapped to a device path, see serial_port.h)
  // or a device path itself.
  interface_rs232(std::string portName, std::string settings);
  ~interface_rs232() override;

  int Close() override;
  int Receive(std::uint8_t* buffer, int size, int* received) override;
  int Connect(bool lookUp) override;
  int Send(const std::uint8_t* bytes, int count) override;

  int Baud() const { return m_nBaud; }

 private:
  std::string m_strPort;
  std::string m_strSettings;
  SerialPort m_port;
  int m_nBaud = 19200;
};

// "COMn" through the port map, or a device path as it is.
std::filesystem::path ResolvePort(const std::string& portName);

// Opens a port as the serial transports do: open (exclusive), save the
// settings found, apply the settings string, purge. `who` names the
// transport in the texts ("RS232", "SPI"). 0, or the transport code with
// its text in `text`; `baud` receives the speed.
int OpenSerialPort(SerialPort& port, const std::string& portName, const std::string& settings, const char* who,
                   int* baud, std::string* text);

}  // namespace volalink
