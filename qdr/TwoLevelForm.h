// The form the bid dialogs share: "Current Victory Level" above "Proposed
// Level", then the OK and Cancel buttons under their own texts and Help.
#pragma once

#include <string>

class QDialog;
class QWidget;

// Lays the dialog out with a read-only edit 101 for the current level and the
// given control for the proposed one; Help opens the manual at destination.
void LayOutTwoLevels(QDialog& dialog, const std::string& current, QWidget* proposed, const char* okText,
                     const char* cancelText, const char* destination);
