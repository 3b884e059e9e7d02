// The organisations of one side in the players dialog: the order-of-battle tree
// whose node pictures are the numbers of the players the organisations are
// assigned to.
#pragma once

#include "OrgTree.h"

#include <functional>

class PlayerTree : public OrgTree {
    Q_OBJECT
public:
    // holderOf answers the 1-based number of the player holding that very
    // organisation, -1 for none.
    using HolderOf = std::function<int(const Item& item)>;
    static constexpr int CellWidth = 18;
    static constexpr int CellHeight = 12;

    PlayerTree(const Forces& engine, HolderOf holderOf, QWidget* parent = nullptr);

    int ImageOf(const Item& item) const override { return _holderOf(item); }

private:
    HolderOf _holderOf;
};
