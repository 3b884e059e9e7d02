// The order-of-battle item's defaults, its factory by code word and its tree tests.
#include "Item.h"

#include "CompoundItem.h"
#include "GameMath.h"
#include "ItemReader.h"
#include "Leader.h"
#include "PathStack.h"
#include "Ship.h"
#include "SupplyType.h"
#include "UnitItem.h"

#include <cstring>
#include <string>

namespace {

// Byte by byte and only A to Z, so that the desktop's locale cannot change a search.
std::string LowerCase(const char* text)
{
    // Text must not be null, as the string constructor reads it up to its terminator.
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace

// The parent is only stored: the new item is not entered among its children, and its position
// stays 0 until an owner sets it.
Item::Item(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat)
    : _nationCode(nationCode), _nationSlot(nationSlot), _parent(parent), _number(0), _oldFormat(oldFormat)
{
}

Item::~Item() = default;

std::unique_ptr<Item> Item::Create(int nationCode, int nationSlot, const char* code, CompoundItem* parent,
                                   bool oldFormat)
{
    // The word must be exactly one character long, so an empty word or one such as "UA" gives null
    // instead of being taken by its first letter.
    if (!code || std::strlen(code) != 1)
        return nullptr;
    switch (code[0]) {
    case 'A': return std::make_unique<CompoundItem>(nationCode, nationSlot, parent, oldFormat, KindArmy);
    case 'W': return std::make_unique<CompoundItem>(nationCode, nationSlot, parent, oldFormat, KindWing);
    case 'C': return std::make_unique<CompoundItem>(nationCode, nationSlot, parent, oldFormat, KindCorps);
    case 'D': return std::make_unique<CompoundItem>(nationCode, nationSlot, parent, oldFormat, KindDivision);
    case 'B': return std::make_unique<CompoundItem>(nationCode, nationSlot, parent, oldFormat, KindBrigade);
    case 'L': return std::make_unique<Leader>(nationCode, nationSlot, parent);
    case 'U': return std::make_unique<UnitItem>(nationCode, nationSlot, parent, oldFormat);
    case 'S': return std::make_unique<SupplyType>(nationCode, nationSlot, parent, oldFormat);
    case 'G': return std::make_unique<Ship>(nationCode, nationSlot, parent);
    default: return nullptr;
    }
}

int Item::Icon() const { return 0; }

// The rest of the path is left unread, so where this default holds, "3.2" with such an item at
// place 3 gives that item.
Item* Item::Resolve(std::istream&) { return this; }

// Nothing is pushed here; ListFindPath adds the item's position once this returns true.
bool Item::FindPath(const Item* target, PathStack&) const { return this == target; }

void Item::CollectLeaves(ItemView& list) { list.Append(this); }

void Item::CollectFormations(ItemView&) {}

void Item::CollectByWord(const char* word, ItemView& list)
{
    // ContainsWord compares exactly, so both sides are lowered first. The word "guard" finds "Old
    // Guard" but not "Guards", where a letter follows it.
    if (ContainsWord(LowerCase(_name.Text()).c_str(), LowerCase(word).c_str()))
        list.Append(this);
}

void Item::CollectLeaders(int, ItemView&) {}

// From here on come the neutral answers for kinds of item that lack the property; a kind that has
// it must override the method.
int Item::Strength() const { return 0; }
int Item::Quality() const { return 0; }
char Item::Weapon() const { return ' '; }
ArmType Item::Arm() const { return ArmNone; }
bool Item::IsGun() const { return false; }
bool Item::IsLightCavalry() const { return false; }
Item* Item::Commander() const { return nullptr; }
bool Item::IsMapPiece() const { return false; }
bool Item::HasLeader() const { return false; }
bool Item::IsLight() const { return false; }
bool Item::IsMilitia() const { return false; }
bool Item::IsPioneer() const { return false; }
bool Item::IsGuard() const { return false; }
bool Item::IsTwoRankLine() const { return false; }
bool Item::IsRestricted() const { return false; }
bool Item::IsFanatical() const { return false; }
bool Item::IsSkirmisher() const { return false; }
bool Item::IsDragoon() const { return false; }
bool Item::IsEmplaced() const { return false; }

// Decided by identity with the parent's first child, not by the stored position. A top-level item
// has no parent and is never a commander.
bool Item::IsCommander() const { return _parent && ListItemAt(_parent->Children(), 1) == this; }

// In a formation with one child ListItemAt gives null, which never equals this.
bool Item::IsSecondChild() const { return _parent && ListItemAt(_parent->Children(), 2) == this; }

// Climbs from other through its parents, so the cost is the depth of the tree and not its size. A
// null other gives false.
bool Item::Contains(const Item* other) const
{
    for (const Item* item = other; item; item = item->Parent())
        if (item == this)
            return true;
    return false;
}

void Item::ReadName(ItemReader& in) { _name = in.RestOfLine(); }

void Item::WriteName(std::ostream& out) const
{
    // This blank is the one character that ReadName skips before the name; without it the name
    // would lose its first character when read back.
    out << ' ';
    _name.Write(out);
    out << '\n';
}

void WriteTabs(std::ostream& out, int n)
{
    // A count of zero or less writes nothing.
    for (int i = 0; i < n; ++i)
        out << '\t';
}
