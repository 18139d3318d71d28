/*
 * Keeps handler entries in a list per target and finds them by scanning backwards for an id inside
 * an entry's range. The router turns both a triggered action and a refresh into the same walk over
 * a freshly built chain, so running a command and enabling it follow one order. An action carries
 * its id as a property, which is how a refresh gets from a menu's actions back to handlers. Each
 * target owns a shared token that the router watches weakly, and the raw pointers are used only
 * while that token lives.
 */
#include "platform/gui/commands.h"

#include <QMenu>

#include <algorithm>

namespace platform::gui {

namespace {
// Action() writes this property and CommandIdOf() reads it, so both must use the same name.
constexpr const char* kCommandIdProperty = "commandId";
}

// ---- CommandTarget -------------------------------------------------------------

CommandTarget::CommandTarget() = default;
CommandTarget::~CommandTarget() = default;

void CommandTarget::OnCommandId(int id, std::function<void()> handler) {
  // A single id is stored as a range of one, and the wrapper drops the id argument, so lookups
  // need only one kind of entry.
  m_entries.push_back({id, id, [h = std::move(handler)](int) { h(); }, {}});
}

void CommandTarget::OnCommandRange(int first, int last, std::function<void(int id)> handler) {
  m_entries.push_back({first, last, std::move(handler), {}});
}

void CommandTarget::OnUpdateId(int id, std::function<void(CommandUi&)> handler) {
  m_entries.push_back({id, id, {}, std::move(handler)});
}

void CommandTarget::OnUpdateRange(int first, int last, std::function<void(CommandUi&)> handler) {
  m_entries.push_back({first, last, {}, std::move(handler)});
}

const CommandTarget::Entry* CommandTarget::FindCommand(int id) const {
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    // Entries that hold only an update handler are passed over, so registering one later does not
    // hide an earlier command handler for the same id.
    if (it->command && id >= it->first && id <= it->last) return &*it;
  }
  return nullptr;
}

const CommandTarget::Entry* CommandTarget::FindUpdate(int id) const {
  for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
    if (it->update && id >= it->first && id <= it->last) return &*it;
  }
  return nullptr;
}

bool CommandTarget::HandlesCommand(int id) const { return FindCommand(id) != nullptr; }

bool CommandTarget::OnCommand(int id) {
  const Entry* entry = FindCommand(id);
  if (!entry) return false;
  // Copy: the handler may register or drop handlers of this target.
  const auto handler = entry->command;
  handler(id);
  return true;
}

bool CommandTarget::OnUpdateCommandUi(CommandUi& ui) {
  if (const Entry* entry = FindUpdate(ui.Id())) {
    const auto handler = entry->update;
    handler(ui);
    return true;
  }
  // No update handler touched `ui`, so it keeps its defaults: enabled, with no check state and no
  // text.
  return HandlesCommand(ui.Id());
}

// ---- CommandRouter -------------------------------------------------------------

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {
  connect(&m_idle, &QTimer::timeout, this, &CommandRouter::UpdateAll);
}

QAction* CommandRouter::Action(int id, const QString& text) {
  if (QAction* existing = FindAction(id)) {
    if (!text.isEmpty()) existing->setText(text);
    return existing;
  }
  auto* action = new QAction(text, this);
  action->setProperty(kCommandIdProperty, id);
  connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
  m_actions.emplace(id, action);
  return action;
}

QAction* CommandRouter::FindAction(int id) const {
  auto it = m_actions.find(id);
  return it == m_actions.end() ? nullptr : it->second;
}

int CommandRouter::CommandIdOf(const QAction* action) {
  // An action without the property yields an invalid variant, which converts to 0. Id 0 therefore
  // cannot be used for a real command that needs refreshing.
  return action ? action->property(kCommandIdProperty).toInt() : 0;
}

void CommandRouter::SetActiveView(CommandTarget* view) {
  m_view = view;
  m_viewAlive = view ? std::weak_ptr<int>(view->m_alive) : std::weak_ptr<int>();
}

void CommandRouter::SetFrame(CommandTarget* frame) {
  m_frame = frame;
  m_frameAlive = frame ? std::weak_ptr<int>(frame->m_alive) : std::weak_ptr<int>();
}

std::vector<CommandTarget*> CommandRouter::Chain() const {
  std::vector<CommandTarget*> chain;
  if (m_view && !m_viewAlive.expired()) chain.push_back(m_view);
  // One object may serve as both view and frame; it is then asked only once.
  if (m_frame && !m_frameAlive.expired() && m_frame != m_view) chain.push_back(m_frame);
  return chain;
}

bool CommandRouter::Execute(int id) {
  for (CommandTarget* target : Chain()) {
    if (target->OnCommand(id)) return true;
  }
  return false;
}

void CommandRouter::UpdateAction(QAction* action) {
  const int id = CommandIdOf(action);
  // Separators, submenu entries and actions without a command id keep whatever state they have.
  if (id == 0 || action->isSeparator() || action->menu()) return;
  CommandUi ui(id);
  bool decided = false;
  for (CommandTarget* target : Chain()) {
    if (target->OnUpdateCommandUi(ui)) {
      decided = true;
      break;
    }
  }
  action->setEnabled(decided && ui.Enabled());
  // An action becomes checkable only once a handler sets a check state. setChecked() emits toggled
  // but not triggered, so a refresh does not run the command.
  if (decided && ui.Checked()) {
    action->setCheckable(true);
    action->setChecked(*ui.Checked());
  }
  if (decided && ui.Text()) action->setText(QString::fromStdString(*ui.Text()));
}

void CommandRouter::UpdateMenu(QMenu* menu) {
  if (!menu) return;
  for (QAction* action : menu->actions()) UpdateAction(action);
}

void CommandRouter::UpdateAll() {
  for (const auto& [id, action] : m_actions) UpdateAction(action);
}

void CommandRouter::WatchMenu(QMenu* menu) {
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
}

// The lower bound of 10 ms keeps a zero or negative interval from refreshing on every pass of the
// event loop.
void CommandRouter::StartIdleUpdates(int milliseconds) { m_idle.start(std::max(10, milliseconds)); }

void CommandRouter::StopIdleUpdates() { m_idle.stop(); }

}  // namespace platform::gui
