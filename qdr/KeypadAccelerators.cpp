// The main window's numeric keypad.
#include "KeypadAccelerators.h"

#include "CommandRegistry.h"
#include "ProgramAccel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeypadAccelerators::KeypadAccelerators(QWidget& window, CommandRegistry& commands)
    : QObject(&window), _window(window), _commands(commands)
{
    // The keys go to whichever widget of the window has the focus: the
    // application sees them all first.
    qApp->installEventFilter(this);
}

bool KeypadAccelerators::eventFilter(QObject* watched, QEvent* event)
{
    const unsigned id = CommandOf(watched, event);
    if (id == 0) {
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed: the press comes to the widget, and here, instead of running a
        // shortcut of the key without its keypad bit.
        event->accept();
        return true;
    }
    _commands.Run(id);
    return true;
}

unsigned KeypadAccelerators::CommandOf(QObject* watched, QEvent* event) const
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
        return 0;
    }
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget->window() != &_window) {
        return 0;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const unsigned id = KeypadCommand(static_cast<Qt::Key>(key->key()), key->modifiers());
    return _commands.Has(id) ? id : 0;
}
