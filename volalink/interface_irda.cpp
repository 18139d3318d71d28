#include "volalink/interface_irda.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace volalink {

namespace {
constexpr int kAfIrda = 23;  // the address family the kernel no longer serves
}

interface_irda::interface_irda(std::string deviceName, std::string serviceName)
    : m_strDeviceName(std::move(deviceName)), m_strServiceName(std::move(serviceName)) {}

interface_irda::~interface_irda() { Close(); }

int interface_irda::Close() {
  SetConnected(false);
  ClearError();
  return 0;
}

int interface_irda::Connect(bool) {
  char buf[120];
  const int fd = ::socket(kAfIrda, SOCK_STREAM, 0);
  if (fd < 0) {
    std::snprintf(buf, sizeof buf, "ERROR in IRDA when creating socket. ErrCode = %i.", errno);
    return Fail(tx::kSocketCreate, buf);
  }
  // A kernel that still has the family: its device enumeration is not
  // available to this program.
  ::close(fd);
  std::snprintf(buf, sizeof buf, "ERROR in IRDA when discovery. ErrCode = %i.", ENOSYS);
  return Fail(tx::kDiscovery, buf);
}

int interface_irda::Send(const std::uint8_t*, int) {
  return Fail(tx::kConnectionReset, "ERROR in IRDA when send data block. ErrCode = 0 ( WSAENOTCONN error ).");
}

int interface_irda::Receive(std::uint8_t*, int, int* received) {
  *received = 0;
  return Fail(tx::kConnectionReset, "ERROR in IRDA when receive data block. ErrCode = 0 ( WSAENOTCONN error ).");
}

}  // namespace volalink
