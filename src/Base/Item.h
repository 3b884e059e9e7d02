// An item of the order of battle, the abstract node of its tree: a formation
// (CompoundItem) or one of its leaves (Leader, UnitItem, SupplyType, Ship).
#pragma once

#include "ItemList.h"
#include "ItemTypes.h"
#include "XCString.h"

#include <istream>
#include <memory>
#include <ostream>

class CompoundItem;
class ItemReader;
class PathStack;

class Item {
public:
    Item(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat);
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // The item of a code word: "A", "W", "C", "D", "B" formations of level 0 to 4, "L" a
    // leader, "U" a unit, "S" supply, "G" a ship; null for any other word.
    static std::unique_ptr<Item> Create(int nationCode, int nationSlot, const char* code, CompoundItem* parent,
                                        bool oldFormat);

    virtual ItemKind Kind() const = 0;
    // Reads the rest of the item's line (and a formation's block), after its code word.
    virtual bool Read(ItemReader& in) = 0;
    // Writes the item's line (and a formation's block) indented by tabs tab characters.
    virtual void Write(std::ostream& out, int tabs) const = 0;
    // The picture index of the item.
    virtual int Icon() const;
    // The item named by the rest of a dotted path below this one; a leaf answers itself.
    virtual Item* Resolve(std::istream& path);
    // True when target is this item or lies below it; a formation pushes the positions below it.
    virtual bool FindPath(const Item* target, PathStack& stack) const;
    virtual void CollectLeaves(ItemView& list);
    virtual void CollectFormations(ItemView& list);
    // Appends the item when its name holds word as a whole word, without regard to case.
    virtual void CollectByWord(const char* word, ItemView& list);
    virtual void CollectLeaders(int side, ItemView& list);
    // Men or guns of a unit or ship, supply of a wagon, rating of a leader.
    virtual int Strength() const;
    // Quality of a unit or ship, leadership of a leader.
    virtual int Quality() const;
    // The weapon letter, a blank for none.
    virtual char Weapon() const;
    virtual ArmType Arm() const;
    virtual bool IsGun() const;
    virtual bool IsLightCavalry() const;
    // A formation's first child, its commanding leader when that is a Leader.
    virtual Item* Commander() const;
    // Leaders and units stand on the map as pieces of their own.
    virtual bool IsMapPiece() const;
    virtual bool HasLeader() const;
    virtual bool IsLight() const;
    virtual bool IsMilitia() const;
    virtual bool IsPioneer() const;
    virtual bool IsGuard() const;
    virtual bool IsTwoRankLine() const;
    virtual bool IsRestricted() const;
    virtual bool IsFanatical() const;
    virtual bool IsSkirmisher() const;
    virtual bool IsDragoon() const;
    virtual bool IsEmplaced() const;

    // The item is the first child of its formation.
    bool IsCommander() const;
    // The item is the second child of its formation.
    bool IsSecondChild() const;
    // other is this item or lies below it.
    bool Contains(const Item* other) const;

    // Skips the one character after the last value and takes the rest of the line as the name.
    void ReadName(ItemReader& in);
    // A blank, the name and a newline.
    void WriteName(std::ostream& out) const;

    int NationCode() const { return _nationCode; }
    int NationSlot() const { return _nationSlot; }
    const XCString& Name() const { return _name; }
    void SetName(const XCString& name) { _name = name; }
    CompoundItem* Parent() const { return _parent; }
    // The number that the item's line carries after its main values.
    int Number() const { return _number; }
    void SetNumber(int number) { _number = number; }
    // The item was read from a file of version below 2.
    bool OldFormat() const { return _oldFormat; }
    // The 1-based place of the item among its siblings (or the top-level items), which the
    // owner gives when it takes the item over; 0 while no one holds it. The trees only
    // grow at their ends, so the place stays.
    int Position() const { return _position; }
    void SetPosition(int position) { _position = position; }

protected:
    int _nationCode;
    int _nationSlot;
    XCString _name;
    CompoundItem* _parent;
    int _number;
    bool _oldFormat;
    int _position = 0;
};

// Writes n tab characters.
void WriteTabs(std::ostream& out, int n);
