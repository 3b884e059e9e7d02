// The command registry of the main window.
#include "CommandRegistry.h"

#include <QWidget>

// Holds one QAction for each command id and leads a triggered action to Run, which asks the
// enabled query, calls the handler, refreshes the states and then emits CommandRan. The action
// carries its id in its data, and the connected lambda reads it there at trigger time, so Add and
// ChangeId must keep that data equal to the map key.
CommandRegistry::CommandRegistry(QWidget* owner) : QObject(owner), _owner(owner) {}

CommandRegistry::~CommandRegistry() = default;

QAction* CommandRegistry::Add(unsigned id, const char* prompt, Handler handler, StateQuery enabled, StateQuery checked)
{
    Command& command = _commands[id];
    // Adding an id again keeps its action, so pointers handed out earlier stay valid and triggered
    // is connected once. Shortcuts set earlier stay too until SetKeys replaces them.
    if (!command.action) {
        command.action = new QAction(_owner);
        command.action->setShortcutContext(Qt::WindowShortcut);
        _owner->addAction(command.action);
        connect(command.action, &QAction::triggered, this,
                [this, action = command.action] { Run(action->data().toUInt()); });
    }
    command.action->setData(id);
    const QString text = prompt ? QString::fromUtf8(prompt) : QString();
    command.action->setStatusTip(text.section('\n', 0, 0));
    command.action->setToolTip(text.section('\n', 1));
    command.action->setCheckable(static_cast<bool>(checked));
    command.handler = std::move(handler);
    command.enabled = std::move(enabled);
    command.checked = std::move(checked);
    return command.action;
}

void CommandRegistry::SetKeys(unsigned id, const QList<QKeySequence>& keys)
{
    if (QAction* action = Action(id)) {
        action->setShortcuts(keys);
    }
}

QAction* CommandRegistry::Action(unsigned id) const
{
    const auto found = _commands.find(id);
    return found == _commands.end() ? nullptr : found->second.action;
}

void CommandRegistry::Run(unsigned id)
{
    const auto found = _commands.find(id);
    if (found == _commands.end()) {
        return;
    }
    const Command& command = found->second;
    if (command.enabled && !command.enabled()) {
        return;
    }
    if (command.handler) {
        // A handler may replace commands: keep its own copy alive while it runs.
        const Handler handler = command.handler;
        // Neither found nor command is used after this call, because the handler may have changed
        // the map.
        handler();
    }
    UpdateStates();
    emit CommandRan(id);
}

void CommandRegistry::UpdateStates()
{
    for (auto& [id, command] : _commands) {
        command.action->setEnabled(!command.enabled || command.enabled());
        if (command.checked) {
            // setChecked emits toggled, not triggered, so refreshing a mark does not start Run
            // again.
            command.action->setChecked(command.checked());
        }
    }
}

void CommandRegistry::ChangeId(unsigned oldId, unsigned newId)
{
    const auto found = _commands.find(oldId);
    if (found == _commands.end() || oldId == newId) {
        return;
    }
    // Moved out before the erase, which destroys the map's own copy.
    Command command = std::move(found->second);
    _commands.erase(found);
    command.action->setData(newId);
    _commands[newId] = std::move(command);
}
