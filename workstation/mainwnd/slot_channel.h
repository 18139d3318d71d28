#pragma once
// Commands between running workstations. Every instance that holds an
// instance slot listens on a local socket "slot-N" in the slot folder; a
// starting instance of slot 2..4 sends the instance of the slot before it
// one command, as a window posts WM_COMMAND to another: 33930 (electrode
// placement) from slots 2 and 4, 57664 (About) from slot 3.
//
// The socket is made accessible to the user alone, and a listener accepts
// only those two command identifiers, whatever else a peer writes.

#include <QObject>

#include <filesystem>
#include <functional>

class QLocalServer;

class SlotChannel : public QObject {
  Q_OBJECT

 public:
  static constexpr int kElectrodesCommand = 33930;
  static constexpr int kAboutCommand = 57664;

  explicit SlotChannel(std::function<void(int commandId)> onCommand, QObject* parent = nullptr);
  ~SlotChannel() override;

  // Listens as slot `slot` (1..4) in `folder`; false when it cannot.
  bool Listen(const std::filesystem::path& folder, int slot);
  // The command a starting instance of `slot` sends to the slot before it
  // (0 for slot 1 and outside 1..4).
  static int CommandForPrevious(int slot);
  // Sends `commandId` to the instance of `slot`; false when none listens.
  static bool Send(const std::filesystem::path& folder, int slot, int commandId, int timeoutMs = 500);

  static std::filesystem::path SocketPath(const std::filesystem::path& folder, int slot);

 private:
  void OnConnection();

  std::function<void(int)> m_onCommand;
  QLocalServer* m_server = nullptr;
};
