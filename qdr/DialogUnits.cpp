// The row of push buttons along a dialog's foot and the layout of a list dialog.
#include "DialogUnits.h"

#include <QPushButton>

// Places a list dialog's parts in pixels worked out from dialog units. Buttons start at x = 6, 90,
// 174 and so on, since DialogX(56) is 84, while y arrives already in pixels.
void PlaceDialogButtons(std::initializer_list<QPushButton*> buttons, std::initializer_list<const char*> ids, int y)
{
    int x = DialogX(4);
    const char* const* id = ids.begin();
    for (QPushButton* button : buttons) {
        // With fewer ids than buttons, the remaining buttons are still placed but get no name.
        if (id != ids.end()) {
            button->setObjectName(QString::fromLatin1(*id++));
        }
        button->setGeometry(x, y, DialogX(50), DialogY(14));
        x += DialogX(56);
    }
}

// buttons must not be empty, as the first one becomes the default.
void LayOutListDialog(QWidget& dialog, QWidget& list, const char* listId, std::initializer_list<QPushButton*> buttons,
                      std::initializer_list<const char*> ids)
{
    dialog.resize(DialogX(200), DialogY(130));
    list.setObjectName(QString::fromLatin1(listId));
    list.setGeometry(DialogX(4), DialogY(4), DialogX(192), DialogY(102));
    PlaceDialogButtons(buttons, ids, DialogY(111));
    (*buttons.begin())->setDefault(true);
}
