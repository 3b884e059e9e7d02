// The units of one group in an icon list: a scheduled reinforcement's units, or the
// units that left the map. It only shows; OK closes it.
#pragma once

#include "CSmartDialog.h"
#include "IconList.h"
#include "UnitState.h"
#include "XCList.h"

class CounterList;

class UnitListDialog : public CSmartDialog {
    Q_OBJECT
public:
    // The list is a copy of units; sheet and cellOf give the symbols (see IconList).
    UnitListDialog(const XCList<UnitState>& units, QWidget* parent, const QImage* sheet = nullptr,
                   IconList::SymbolCellFunction cellOf = {});
    ~UnitListDialog() override;

    CounterList* List() const { return _list; }

    bool OnInitDialog() override;

private:
    CounterList* _list;
};
