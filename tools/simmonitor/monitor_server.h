#pragma once
// Serves a MonitorModel over a byte stream (a pseudo-terminal's master, a
// socket): parses request packets, answers each through the model and
// writes the reply packet, applying the model's faults. With a baud rate
// set, the stream is paced as a serial line would carry it (ten bit times
// a byte in either direction), so that transfer times are those of the
// wire.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "tools/simmonitor/monitor_model.h"

namespace simmonitor {

class MonitorServer {
 public:
  // Serves `fd` (not owned) on a thread of its own until Stop().
  MonitorServer(MonitorModel& model, int fd, int baud = 0);
  ~MonitorServer();
  MonitorServer(const MonitorServer&) = delete;
  MonitorServer& operator=(const MonitorServer&) = delete;

  void Stop();

  // Bytes carried so far in each direction (whole packets and noise).
  std::uint64_t BytesIn() const { return m_bytesIn; }
  std::uint64_t BytesOut() const { return m_bytesOut; }

 private:
  void Serve();
  void WriteReply(const Reply& reply);
  void WritePaced(const std::uint8_t* data, std::size_t size);
  MonitorModel& m_model;
  int m_fd;
  int m_baud;
  std::atomic<bool> m_stop{false};
  std::atomic<std::uint64_t> m_bytesIn{0}, m_bytesOut{0};
  std::thread m_thread;
};

// A simulated monitor on a pseudo-terminal: the slave's path is the
// "serial port" a transport opens.
class PtyMonitor {
 public:
  explicit PtyMonitor(MonitorModel& model, int baud = 0);
  ~PtyMonitor();
  PtyMonitor(const PtyMonitor&) = delete;
  PtyMonitor& operator=(const PtyMonitor&) = delete;

  bool Ok() const { return m_master >= 0; }
  const std::string& SlavePath() const { return m_slavePath; }
  const MonitorServer& Server() const { return *m_server; }

 private:
  int m_master = -1;
  int m_slave = -1;  // held open, so the master never sees the line hang up
  std::string m_slavePath;
  std::unique_ptr<MonitorServer> m_server;
};

// A simulated monitor on a Unix stream socket, for hosts that reach it as a
// Bluetooth RFCOMM stream (the control's simulated radio). Each new
// connection replaces the one before.
class SocketMonitor {
 public:
  SocketMonitor(MonitorModel& model, std::string path, int baud = 0);
  ~SocketMonitor();
  SocketMonitor(const SocketMonitor&) = delete;
  SocketMonitor& operator=(const SocketMonitor&) = delete;

  bool Ok() const { return m_listen >= 0; }
  const std::string& Path() const { return m_path; }

 private:
  void Accept();
  MonitorModel& m_model;
  std::string m_path;
  int m_baud;
  int m_listen = -1;
  int m_client = -1;
  std::atomic<bool> m_stop{false};
  std::unique_ptr<MonitorServer> m_server;
  std::thread m_thread;
};

}  // namespace simmonitor
