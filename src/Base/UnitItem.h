// A unit of the order of battle: infantry, cavalry or artillery, with its strength,
// quality, weapon, picture and the kind flags of its type letter.
#pragma once

#include "Item.h"

class UnitItem : public Item {
public:
    UnitItem(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat);

    ItemKind Kind() const override { return KindUnit; }
    bool Read(ItemReader& in) override;
    void Write(std::ostream& out, int tabs) const override;
    int Icon() const override { return _icon; }
    // Men, or guns for artillery.
    int Strength() const override { return _strength; }
    int Quality() const override { return _quality; }
    char Weapon() const override { return _weapon; }
    ArmType Arm() const override { return _arm; }
    bool IsGun() const override;
    bool IsLightCavalry() const override;
    bool IsMapPiece() const override { return true; }
    bool IsLight() const override { return _light; }
    bool IsMilitia() const override { return _militia; }
    bool IsPioneer() const override { return _pioneer; }
    bool IsGuard() const override { return _guard; }
    bool IsTwoRankLine() const override { return _twoRankLine; }
    bool IsRestricted() const override { return _restricted; }
    bool IsFanatical() const override { return _fanatical; }
    bool IsSkirmisher() const override { return _skirmisher; }
    bool IsDragoon() const override { return _dragoon; }
    bool IsEmplaced() const override { return _emplaced; }

    // The type letter of the unit's arm and flags, as its line carries it.
    char TypeLetter() const;

private:
    // Sets the arm and flags of a type letter; false for a letter outside the table.
    bool SetType(char letter);
    char InfantryLetter() const;
    char CavalryLetter() const;
    char ArtilleryLetter() const;

    int _strength = 0;
    int _quality = 0;
    ArmType _arm = ArmInfantry;
    char _weapon = ' ';
    int _icon = 0;
    bool _light = false;
    bool _militia = false;
    bool _guard = false;
    bool _twoRankLine = false;
    bool _restricted = false;
    bool _fanatical = false;
    bool _skirmisher = false;
    bool _pioneer = false;
    bool _dragoon = false;
    bool _emplaced = false;
};
