/*
 * Carries requests and replies between a file descriptor and the MonitorModel. A MonitorServer
 * runs Serve() on its own thread: it polls, feeds the bytes read to a packet parser, passes a
 * finished request to the model and sends the answer through WriteReply() and WritePaced().
 * PtyMonitor and SocketMonitor own the descriptors and wrap a server around them, the latter
 * making a new one for each connection. The server does not own its descriptor, so it has to be
 * stopped before the descriptor is closed.
 */
#include "tools/simmonitor/monitor_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "volalink/device_packet.h"

namespace simmonitor {

using Clock = std::chrono::steady_clock;

// The thread starts in the body, after the stop flag and counters are initialised. The model and
// the descriptor must stay valid until Stop() returns.
MonitorServer::MonitorServer(MonitorModel& model, int fd, int baud) : m_model(model), m_fd(fd), m_baud(baud) {
  m_thread = std::thread([this] { Serve(); });
}

MonitorServer::~MonitorServer() { Stop(); }

// May be called more than once, since a joined thread is no longer joinable. An idle Serve()
// notices the flag within its 20 ms poll.
void MonitorServer::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void MonitorServer::WritePaced(const std::uint8_t* data, std::size_t size) {
  const auto start = Clock::now();
  // Ten bit times a byte: at 9600 baud, 96 bytes take 100 ms. A baud of 0 turns pacing off and the
  // data goes out in one slice.
  const double byteSeconds = m_baud > 0 ? 10.0 / m_baud : 0;
  std::size_t sent = 0;
  while (sent < size && !m_stop) {
    // Slices of about a millisecond of line time.
    const std::size_t slice = m_baud > 0 ? std::max<std::size_t>(1, std::size_t(m_baud / 10000)) : size;
    const std::size_t n = std::min(slice, size - sent);
    if (m_baud > 0) {
      // Each deadline counts from the start of the write, not from the previous slice, so late
      // wake-ups do not add up.
      const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(double(sent) * byteSeconds));
      std::this_thread::sleep_until(due);
    }
    // A socket whose peer has gone must not raise SIGPIPE in the host.
    ssize_t w = ::send(m_fd, data + sent, n, MSG_NOSIGNAL);
    // The master of a pseudo-terminal is no socket, so send() refuses it and write() takes over.
    if (w < 0 && errno == ENOTSOCK) w = ::write(m_fd, data + sent, n);
    if (w < 0) {
      // The pseudo-terminal's master is non-blocking, so a full buffer ends up here. The same
      // bytes are tried again, and the loop condition still lets Stop() end the wait.
      if (errno == EAGAIN || errno == EINTR) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      return;
    }
    sent += std::size_t(w);
    m_bytesOut += std::uint64_t(w);
  }
  // The loop waits only for the start of each slice; this waits until the last byte would have
  // left the line.
  if (m_baud > 0)
    std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(double(size) * byteSeconds)));
}

void MonitorServer::WriteReply(const Reply& reply) {
  // Copies the faults before counting down, so drop = 1 loses exactly one reply. Only one counter
  // moves per reply: with drop and corrupt both 1, the first reply is lost and the second
  // corrupted. The sleeps and writes below happen without the model's lock.
  const Faults f = m_model.With([](MonitorState&, Faults& faults) {
    Faults now = faults;
    if (faults.drop > 0) --faults.drop;
    else if (faults.garbage > 0) --faults.garbage;
    else if (faults.corrupt > 0) --faults.corrupt;
    return now;
  });
  if (f.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(f.delayMs));
  if (f.drop > 0) return;
  if (f.garbage > 0) {
    const std::uint8_t junk[] = {0x55, 0x55, 0x55, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E};
    WritePaced(junk, sizeof junk);
    return;
  }
  std::vector<std::uint8_t> packet(volalink::PacketSize(reply.payload.size()));
  const std::size_t n = volalink::BuildDevicePacket(reply.type, reply.payload, packet);
  packet.resize(n);
  if (f.corrupt > 0 && !packet.empty()) packet.back() ^= 0x5A;
  const int pieces = std::max(1, f.split);
  // Rounded up so that no more than the requested pieces result: 10 bytes in 3 pieces go as 4, 4
  // and 2.
  const std::size_t each = (packet.size() + std::size_t(pieces) - 1) / std::size_t(pieces);
  for (std::size_t at = 0; at < packet.size(); at += each) {
    WritePaced(packet.data() + at, std::min(each, packet.size() - at));
    if (pieces > 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void MonitorServer::Serve() {
  std::vector<std::uint8_t> buffer(4096);
  volalink::PacketParser parser(buffer);
  std::uint8_t chunk[1024];
  Clock::time_point firstByte{};
  std::size_t packetBytes = 0;
  // The factory test's report goes out while the host has been silent for
  // a while, so that it never lands inside a reply the host waits for.
  constexpr auto kQuiet = std::chrono::milliseconds(300);
  Clock::time_point lastRequest = Clock::now(), lastLine{};
  while (!m_stop) {
    pollfd p{m_fd, POLLIN, 0};
    const int r = ::poll(&p, 1, 20);
    if (r <= 0) {
      const int lineMs = m_model.FactoryLineMs();
      const auto now = Clock::now();
      // Reached only when poll() reports no input, so lines are timed in steps of about 20 ms.
      if (lineMs > 0 && now - lastRequest >= kQuiet && now - lastLine >= std::chrono::milliseconds(lineMs)) {
        const Bytes line = m_model.NextFactoryLine();
        if (!line.empty()) WritePaced(line.data(), line.size());
        lastLine = now;
      }
      continue;
    }
    lastRequest = Clock::now();
    const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
    if (n <= 0) {
      // A closed slave reads as an error until it is opened again.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      continue;
    }
    m_bytesIn += std::uint64_t(n);
    // One read may hold part of a request or several of them; the parser and packetBytes therefore
    // carry over between reads.
    for (ssize_t i = 0; i < n; ++i) {
      if (packetBytes++ == 0) firstByte = Clock::now();
      switch (parser.Feed(chunk[i])) {
        case volalink::PacketParser::Status::NeedMore: break;
        case volalink::PacketParser::Status::Error:
          parser.Reset();
          packetBytes = 0;
          break;
        case volalink::PacketParser::Status::Done: {
          if (m_baud > 0) {
            // The request has taken its line time to arrive.
            std::this_thread::sleep_until(firstByte + std::chrono::duration_cast<Clock::duration>(
                                                          std::chrono::duration<double>(packetBytes * 10.0 / m_baud)));
          }
          // The first body byte is the request type, the rest its payload.
          const auto body = parser.Body();
          const auto reply = m_model.Handle(body[0], body.subspan(1));
          if (reply) WriteReply(*reply);
          parser.Reset();
          packetBytes = 0;
          break;
        }
      }
    }
  }
}

PtyMonitor::PtyMonitor(MonitorModel& model, int baud) {
  char name[256] = {};
  if (::openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
    // Leaves Ok() false and no server, so Server() may be used only after Ok() is true.
    m_master = m_slave = -1;
    return;
  }
  // Raw on the slave side: nothing the monitor writes may echo back to it.
  termios t{};
  ::tcgetattr(m_slave, &t);
  ::cfmakeraw(&t);
  ::tcsetattr(m_slave, TCSANOW, &t);
  ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
  m_slavePath = name;
  m_server = std::make_unique<MonitorServer>(model, m_master, baud);
}

PtyMonitor::~PtyMonitor() {
  // Joins the serving thread first; it would otherwise go on using closed descriptors.
  m_server.reset();
  if (m_slave >= 0) ::close(m_slave);
  if (m_master >= 0) ::close(m_master);
}

SocketMonitor::SocketMonitor(MonitorModel& model, std::string path, int baud)
    : m_model(model), m_path(std::move(path)), m_baud(baud) {
  sockaddr_un addr{};
  // The path must leave room for its terminating zero, which the zeroed address supplies.
  // Returning here leaves Ok() false.
  if (m_path.empty() || m_path.size() >= sizeof addr.sun_path) return;
  addr.sun_family = AF_UNIX;
  // An existing file at the path would make bind() fail, so it is unlinked before the socket is
  // bound.
  std::memcpy(addr.sun_path, m_path.c_str(), m_path.size());
  ::unlink(m_path.c_str());
  m_listen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0) return;
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 4) != 0) {
    ::close(m_listen);
    m_listen = -1;
    return;
  }
  m_thread = std::thread([this] { Accept(); });
}

SocketMonitor::~SocketMonitor() {
  m_stop = true;
  // The accepting thread replaces m_server and m_client, so it must end before either is touched
  // here.
  if (m_thread.joinable()) m_thread.join();
  m_server.reset();
  if (m_client >= 0) ::close(m_client);
  if (m_listen >= 0) {
    ::close(m_listen);
    ::unlink(m_path.c_str());
  }
}

void SocketMonitor::Accept() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // The old server's thread is joined before its descriptor is closed. The model is shared, so
    // its state carries over to the new connection.
    m_server.reset();
    if (m_client >= 0) ::close(m_client);
    m_client = fd;
    m_server = std::make_unique<MonitorServer>(m_model, m_client, m_baud);
  }
}

}  // namespace simmonitor
