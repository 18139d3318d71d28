/*
 * Carries one command number from a process to another over a local socket. Send connects, writes
 * four bytes and disconnects, blocking its caller meanwhile. On the other side Listen opens the
 * server, and OnConnection decodes the bytes, filters the number and hands it to the callback from
 * within Qt's event handling. Both ends build the path with SocketPath, so they must agree on
 * folder and slot.
 */
#include "workstation/mainwnd/slot_channel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QVariant>

#include <cstdint>
#include <string>

namespace fs = std::filesystem;

namespace {

// A command travels as a 32-bit little-endian identifier.
QByteArray Encode(int commandId) {
  QByteArray bytes(4, '\0');
  const auto v = static_cast<std::uint32_t>(commandId);
  // Lowest byte first: 33930 is 0x848A and travels as 8A 84 00 00.
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

int Decode(const QByteArray& bytes) {
  std::uint32_t v = 0;
  // The step through unsigned char prevents sign extension: where char is signed, 0x8A would
  // otherwise become 0xFFFFFF8A and overwrite the higher bytes.
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  return static_cast<int>(v);
}

bool Accepted(int commandId) {
  return commandId == SlotChannel::kElectrodesCommand || commandId == SlotChannel::kAboutCommand;
}

}  // namespace

SlotChannel::SlotChannel(std::function<void(int)> onCommand, QObject* parent)
    : QObject(parent), m_onCommand(std::move(onCommand)) {}

SlotChannel::~SlotChannel() = default;

fs::path SlotChannel::SocketPath(const fs::path& folder, int slot) {
  return folder / ("slot-" + std::to_string(slot));
}

int SlotChannel::CommandForPrevious(int slot) {
  switch (slot) {
    case 2:
    case 4:
      return kElectrodesCommand;
    case 3:
      return kAboutCommand;
    default:
      return 0;
  }
}

bool SlotChannel::Listen(const fs::path& folder, int slot) {
  if (slot < 1 || slot > 4) return false;
  const QString path = QString::fromStdString(SocketPath(folder, slot).string());
  // The slot's lock is ours, so a socket left there belongs to an instance
  // that has ended.
  QLocalServer::removeServer(path);
  m_server = new QLocalServer(this);
  // The option takes effect when the socket is created, so it must be set before listen.
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!m_server->listen(path)) {
    delete m_server;
    m_server = nullptr;
    return false;
  }
  connect(m_server, &QLocalServer::newConnection, this, &SlotChannel::OnConnection);
  return true;
}

void SlotChannel::OnConnection() {
  // Several connections may be waiting by the time the slot runs, so the loop takes them until
  // none is left.
  while (QLocalSocket* socket = m_server->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto take = [this, socket] {
      // One command per connection; anything else the peer writes is dropped.
      if (socket->bytesAvailable() < 4 || socket->property("taken").toBool()) return;
      socket->setProperty("taken", true);
      const int command = Decode(socket->read(4));
      // The connection is closed before the callback, so a callback that runs long does not hold
      // it open.
      socket->disconnectFromServer();
      if (Accepted(command) && m_onCommand) m_onCommand(command);
    };
    connect(socket, &QLocalSocket::readyRead, this, take);
    take();  // the bytes may have come with the connection
  }
}

bool SlotChannel::Send(const fs::path& folder, int slot, int commandId, int timeoutMs) {
  if (slot < 1 || slot > 4) return false;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(SocketPath(folder, slot).string()));
  // The timeout applies to connecting and again to writing, so the default of 500 can block for
  // about a second. True means that the bytes were written, not that the listener accepted the
  // command.
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(Encode(commandId));
  const bool written = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return written;
}
