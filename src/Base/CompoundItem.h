// A formation of the order of battle (army, wing, corps, division or brigade) and
// the children it owns, in file order; the first child commands it when it is a Leader.
#pragma once

#include "Item.h"

#include <string>

class CompoundItem : public Item {
public:
    CompoundItem(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat, int level);
    ~CompoundItem() override;

    // The level, 0 Army to 4 Brigade.
    ItemKind Kind() const override;
    bool Read(ItemReader& in) override;
    void Write(std::ostream& out, int tabs) const override;
    Item* Resolve(std::istream& path) override;
    bool FindPath(const Item* target, PathStack& stack) const override;
    void CollectLeaves(ItemView& list) override;
    void CollectFormations(ItemView& list) override;
    void CollectByWord(const char* word, ItemView& list) override;
    void CollectLeaders(int side, ItemView& list) override;
    Item* Commander() const override;
    bool HasLeader() const override;

    int Level() const { return _level; }
    const OwnedItems& Children() const { return _children; }
    // Takes the child over; it goes with this formation.
    void Append(std::unique_ptr<Item> child);

    // "A", "W", "C", "D" or "B" for levels 0 to 4.
    static char CodeLetter(int level);

private:
    // Reads one child of the code word and appends it; false when the child is refused.
    bool ReadChild(ItemReader& in, const std::string& code);

    int _level;
    OwnedItems _children;
};
