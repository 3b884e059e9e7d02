// The dialog that chooses the leaders of a side whom the computer opponent leaves
// to the player under command control.
#pragma once

#include "XCList.h"

#include <QDialog>

class Forces;
class Item;
class LeaderList;
class QImage;

class LeaderDialog : public QDialog {
    Q_OBJECT
public:
    // Every leader of the side in the order of battle, in tree order, those taking
    // no part at present marked; symbols from the sheet when one is given.
    LeaderDialog(const Forces& engine, int side, const QImage* symbols, QWidget* parent);

    // The items of the selected rows, in row order.
    XCList<Item*> ChosenLeaders() const;
    LeaderList* List() const { return _list; }

private:
    LeaderList* _list;
};
