// The main window's commands by their numeric ids: each layer adds its commands
// with a handler and the updaters of the enabled state and the check mark;
// menus, keys and toolbar buttons all run a command through here.
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>

#include <functional>
#include <map>

class QWidget;

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    using StateQuery = std::function<bool()>;

    // The actions belong to the owner, so their keys work anywhere in its window.
    explicit CommandRegistry(QWidget* owner);
    ~CommandRegistry() override;

    // Adds the command, or replaces an earlier layer's one of the same id. prompt
    // is the status-bar prompt and the tool tip separated by "\n" (null for
    // none). A command without a check updater shows no check mark.
    QAction* Add(unsigned id, const char* prompt, Handler handler, StateQuery enabled = {}, StateQuery checked = {});
    void SetKeys(unsigned id, const QList<QKeySequence>& keys);
    QAction* Action(unsigned id) const;
    bool Has(unsigned id) const { return _commands.count(id) != 0; }
    // Runs the command when it exists and is enabled; then every state is brought
    // up to date.
    void Run(unsigned id);
    void UpdateStates();
    // The command of oldId answers to newId from now on (same action, handler and
    // updaters).
    void ChangeId(unsigned oldId, unsigned newId);

signals:
    // After a command ran.
    void CommandRan(unsigned id);

private:
    struct Command {
        QAction* action = nullptr;
        Handler handler;
        StateQuery enabled;
        StateQuery checked;
    };

    QWidget* _owner;
    std::map<unsigned, Command> _commands;
};
