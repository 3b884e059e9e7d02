// Supply wagons of the order of battle and the supply they carry.
#pragma once

#include "Item.h"

class SupplyType : public Item {
public:
    SupplyType(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat, int amount = 0);

    ItemKind Kind() const override { return KindSupply; }
    bool Read(ItemReader& in) override;
    void Write(std::ostream& out, int tabs) const override;
    // The amount of supply.
    int Strength() const override { return _amount; }

private:
    int _amount;
};
