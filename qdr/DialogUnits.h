// The dialogs' sizes in dialog units of their template font (about 1.5 pixels across and
// 1.625 down), the row of push buttons along a dialog's foot and the layout of a list
// dialog.
#pragma once

#include <initializer_list>

class QPushButton;
class QWidget;

constexpr int DialogX(int units) { return units * 3 / 2; }
constexpr int DialogY(int units) { return units * 13 / 8; }

// Lays the buttons out left to right from the dialog's left margin at height y, each 50 x 14
// units with 6 units between them, and names each by its control id.
void PlaceDialogButtons(std::initializer_list<QPushButton*> buttons, std::initializer_list<const char*> ids, int y);

// A list dialog: the dialog 200 x 130 units, the list filling it above a row of buttons.
void LayOutListDialog(QWidget& dialog, QWidget& list, const char* listId, std::initializer_list<QPushButton*> buttons,
                      std::initializer_list<const char*> ids);
