// A ship of the order of battle: its guns, quality, weapon and picture.
#pragma once

#include "Item.h"

class Ship : public Item {
public:
    Ship(int nationCode, int nationSlot, CompoundItem* parent);

    ItemKind Kind() const override { return KindShip; }
    bool Read(ItemReader& in) override;
    void Write(std::ostream& out, int tabs) const override;
    int Icon() const override { return _icon; }
    // The guns.
    int Strength() const override { return _strength; }
    int Quality() const override { return _quality; }
    char Weapon() const override { return _weapon; }
    bool IsGun() const override { return true; }

private:
    int _strength = 0;
    int _quality = 0;
    char _weapon = ' ';
    int _icon = 0;
};
