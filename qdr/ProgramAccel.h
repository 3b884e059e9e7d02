// The main window's keys: the accelerator table of every layer's commands,
// with the alternates for the combinations a Linux desktop keeps for itself.
#pragma once

#include <QKeyCombination>

#include <span>

class CommandRegistry;
class QWidget;

struct Accelerator {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    unsigned id;
    QKeyCombination Combination() const { return QKeyCombination(modifiers, key); }
};

// The table, in its order; a command with several keys has several rows.
std::span<const Accelerator> ProgramAccel();
// The keys a desktop may take before the game sees them, each with the one that
// serves beside it.
std::span<const Accelerator> AlternateAccel();
// The command of a key of the numeric keypad (an event's key and modifiers,
// the keypad's among them), 0 for none. With NumLock on the keypad sends its
// digits, with NumLock off the cursor keys printed beside them: both mean the
// digit, so the keypad moves and turns units either way.
unsigned KeypadCommand(Qt::Key key, Qt::KeyboardModifiers modifiers);
// Gives every command the registry holds its keys from both tables, beside
// those its layer gave it, and lets the window's keypad reach its commands.
void LoadAccelerators(QWidget& window, CommandRegistry& commands);
