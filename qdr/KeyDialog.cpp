// The key dialog.
#include "KeyDialog.h"

#include "Sides.h"

// Sets up an entry dialog whose label follows the side and whose typed text is masked; other sides
// than 0 and 1 get the general label.
KeyDialog::KeyDialog(int side, QWidget* parent)
    : EntryDialog("KeyDialog", "Key Dialog", LabelFor(side), LongestKey, parent)
{
    Edit()->setEchoMode(QLineEdit::Password);
}

std::string KeyDialog::LabelFor(int side)
{
    switch (side) {
    case 0: return "French encryption key:";
    case 1: return std::string(SideName(1)) + " encryption key:";
    default: return "Encryption key:";
    }
}
