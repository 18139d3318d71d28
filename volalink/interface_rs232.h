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

std::filesystem::path ResolvePort(const std::string& portName);

}  // namespace volalink
