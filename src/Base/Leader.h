// A leader of the order of battle: its rating and its leadership.
#pragma once

#include "Item.h"

class Leader : public Item {
public:
    Leader(int nationCode, int nationSlot, CompoundItem* parent);

    ItemKind Kind() const override { return KindLeader; }
    bool Read(ItemReader& in) override;
    void Write(std::ostream& out, int tabs) const override;
    void CollectLeaders(int side, ItemView& list) override;
    // The rating.
    int Strength() const override { return _rating; }
    // The leadership.
    int Quality() const override { return _leadership; }
    bool IsMapPiece() const override { return true; }

private:
    int _rating = 0;
    int _leadership = 0;
};
