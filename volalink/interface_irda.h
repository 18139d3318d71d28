#pragma once
// The IrDA transport. Current Linux kernels have no IrDA sockets, so
// Connect reports the socket-creation failure (code 16) with the system's
// error number; everything else behaves as a closed link.

#include <string>

#include "volalink/interface_external.h"

namespace volalink {

class interface_irda : public interface_external {
 public:
  interface_irda(std::string deviceName, std::string serviceName);
  ~interface_irda() override;

  int Close() override;
  int Receive(std::uint8_t* buffer, int size, int* received) override;
  int Connect(bool lookUp) override;
  int Send(const std::uint8_t* bytes, int count) override;

 private:
  std::string m_strDeviceName;
  std::string m_strServiceName;
};

}  // namespace volalink
