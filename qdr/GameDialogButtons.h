// The button row of the game's small dialogs: OK, an optional Cancel and Help,
// which opens the user's manual at the dialog's section.
#pragma once

class QDialog;
class QHBoxLayout;

// The row for the dialog: OK accepts, Cancel rejects; the buttons are named by
// their numbers ("1", "2", "9") for the tests.
QHBoxLayout* MakeGameDialogButtons(QDialog& dialog, bool withCancel, const char* manualSection);
