// The main window's numeric keypad: its keys run their commands through the
// window itself, since the desktop's shortcut matching leaves the keypad out.
#pragma once

#include <QObject>

class CommandRegistry;
class QWidget;

// Watches the key presses of the window's widgets; a keypad key of the
// accelerator table runs its command, and no shortcut of the key beside it on
// the main keyboard (the digit 4 for keypad 4) runs instead. Made with the
// window as parent, it lives as long as the window.
class KeypadAccelerators : public QObject {
public:
    KeypadAccelerators(QWidget& window, CommandRegistry& commands);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command of a key event of the window, 0 when it is not a keypad
    // command the registry holds.
    unsigned CommandOf(QObject* watched, QEvent* event) const;

    QWidget& _window;
    CommandRegistry& _commands;
};
