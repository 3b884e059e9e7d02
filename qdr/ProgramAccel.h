// The main window's keys: the accelerator table of every layer's commands,
// with the alternates for the combinations a Linux desktop keeps for itself.
#pragma once

#include <QKeyCombination>

#include <span>

class CommandRegistry;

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
// Gives every command the registry holds its keys from both tables, beside
// those its layer gave it.
void LoadAccelerators(CommandRegistry& commands);
