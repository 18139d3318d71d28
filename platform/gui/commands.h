#pragma once
// Command routing: numeric command identifiers for menus and toolbars.
//
// A CommandTarget holds handlers by command id (single ids or ranges) and
// update handlers that decide whether a command is enabled, checked and
// what its text is. The CommandRouter keeps one QAction per id (menus and
// toolbars share it), runs a command through the chain of targets (the
// active view first, then the frame) and stops at the first target that
// handles it, and refreshes the actions through the same chain: before a
// watched menu shows, and on an idle timer for toolbars.
//
// The refresh follows the usual rule: the first target in the chain that
// has an update handler for the id decides; a target that only has a
// command handler enables it; a command nobody handles is disabled.
//
// Targets may be destroyed while the router knows them: the router holds
// them weakly and skips a target that is gone. Everything runs on the
// interface thread.

#include <QAction>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

namespace platform::gui {

// What an update handler sets for one command.
class CommandUi {
 public:
  explicit CommandUi(int id) : m_id(id) {}
  int Id() const { return m_id; }
  void Enable(bool on = true) { m_enabled = on; }
  void SetCheck(bool on = true) { m_checked = on; }
  void SetText(std::string_view utf8) { m_text = std::string(utf8); }

  bool Enabled() const { return m_enabled; }
  const std::optional<bool>& Checked() const { return m_checked; }
  const std::optional<std::string>& Text() const { return m_text; }

 private:
  int m_id;
  bool m_enabled = true;
  std::optional<bool> m_checked;
  std::optional<std::string> m_text;
};

class CommandTarget {
 public:
  CommandTarget();
  virtual ~CommandTarget();
  CommandTarget(const CommandTarget&) = delete;
  CommandTarget& operator=(const CommandTarget&) = delete;

  void OnCommandId(int id, std::function<void()> handler);
  void OnCommandRange(int first, int last, std::function<void(int id)> handler);
  void OnUpdateId(int id, std::function<void(CommandUi&)> handler);
  void OnUpdateRange(int first, int last, std::function<void(CommandUi&)> handler);

  // Runs the handler of `id`; false when this target has none.
  virtual bool OnCommand(int id);
  // True when this target decides about `id`: its update handler ran, or it
  // has a command handler and `ui` stays enabled.
  virtual bool OnUpdateCommandUi(CommandUi& ui);
  bool HandlesCommand(int id) const;

 private:
  friend class CommandRouter;
  struct Entry {
    int first = 0;
    int last = 0;
    std::function<void(int)> command;
    std::function<void(CommandUi&)> update;
  };
  const Entry* FindCommand(int id) const;
  const Entry* FindUpdate(int id) const;

  std::vector<Entry> m_entries;  // later registrations win
  std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

class CommandRouter : public QObject {
  Q_OBJECT

 public:
  explicit CommandRouter(QObject* parent = nullptr);

  // The action of `id`, created on first use; triggering it runs the command.
  QAction* Action(int id, const QString& text = {});
  QAction* FindAction(int id) const;
  // The command id of an action (the "commandId" property), 0 when none.
  static int CommandIdOf(const QAction* action);

  void SetActiveView(CommandTarget* view);
  void SetFrame(CommandTarget* frame);

  // Routes `id` to the active view, then the frame; false when unhandled.
  bool Execute(int id);
  // Refreshes one action, the actions of a menu, or every action.
  void UpdateAction(QAction* action);
  void UpdateMenu(QMenu* menu);
  void UpdateAll();
  // Refreshes the menu's actions every time before it shows.
  void WatchMenu(QMenu* menu);
  // Refreshes every action every `milliseconds` while the event loop idles.
  void StartIdleUpdates(int milliseconds = 200);
  void StopIdleUpdates();

 private:
  std::vector<CommandTarget*> Chain() const;

  std::map<int, QAction*> m_actions;
  CommandTarget* m_view = nullptr;
  std::weak_ptr<int> m_viewAlive;
  CommandTarget* m_frame = nullptr;
  std::weak_ptr<int> m_frameAlive;
  QTimer m_idle;
};

}  // namespace platform::gui
