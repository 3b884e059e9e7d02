// The key dialog: a play-by-e-mail side's key or the session key of a network
// game, typed unseen and never shown again.
#pragma once

#include "EntryDialog.h"

class KeyDialog : public EntryDialog {
    Q_OBJECT
public:
    static constexpr int LongestKey = 29;

    // side 0 or 1 names the side in the label; -1 asks for the session key.
    KeyDialog(int side, QWidget* parent);

    // "French encryption key:", the second side's name and " encryption key:",
    // or "Encryption key:".
    static std::string LabelFor(int side);
};
