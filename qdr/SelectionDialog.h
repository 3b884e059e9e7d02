// The dialog that lists the units of the current hex and lets the player
// choose which of them are selected.
#pragma once

#include "HexPos.h"

#include <QDialog>

#include <vector>

class Control;
class MapCopy;
class UnitList;

class SelectionDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpButton = 9;
    static constexpr int ListId = 101;

    SelectionDialog(Control& engine, const MapCopy& view, QWidget* parent);

    // The hex and the panel's selection there (zero-based list indices).
    void SetUnits(const int* indices, int count, int x, int y);
    // The rows selected when the dialog closed, at most capacity of them; their
    // count.
    int GetSelection(int* out, int capacity) const;
    UnitList& List() const { return *_list; }

    // Where a dialog of this size goes: its centre on the cursor, then moved so
    // that it starts at 0 or more and ends inside the parent's size.
    static QPoint PlaceAt(QSize dialog, QPoint cursor, QSize parent);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    UnitList* _list;
    HexPos _hex{-1, -1};
    std::vector<int> _selection;
};
