// A formation: its block of children between "Begin" and "End", and the tree
// operations that walk into it.
#include "CompoundItem.h"

#include "GameMath.h"
#include "ItemReader.h"
#include "ItemWords.h"
#include "PathStack.h"
#include "Sides.h"

#include <algorithm>
#include <string>
#include <utility>

// Reads, writes and walks one formation of the order-of-battle tree. Read takes the name, then
// hands each word up to "End" to ReadChild, which creates the child, appends it and lets it read
// itself from the same input, so nested blocks recurse. Write lays out the same block, each level
// one tab deeper, and the tree walks pass on to the List helpers over the owned children.
CompoundItem::CompoundItem(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat, int level)
    : Item(nationCode, nationSlot, parent, oldFormat), _level(level)
{
}

CompoundItem::~CompoundItem() = default;

ItemKind CompoundItem::Kind() const { return static_cast<ItemKind>(_level); }

char CompoundItem::CodeLetter(int level)
{
    // Indexed by level, so the letters must stay in level order: level 3 gives 'D'. The range test
    // keeps any other level from reading outside the table.
    static const char letters[] = {'A', 'W', 'C', 'D', 'B'};
    return level >= 0 && level <= LastFormationKind ? letters[level] : '?';
}

void CompoundItem::Append(std::unique_ptr<Item> child)
{
    // Positions count from 1, and the size is taken before the child joins: the first child gets 0
    // + 1 = 1, the number Commander asks for.
    child->SetPosition(static_cast<int>(_children.size()) + 1);
    _children.push_back(std::move(child));
}

bool CompoundItem::Read(ItemReader& in)
{
    ReadName(in);
    // Named in a refusal only, so made only for one.
    const int line = in.Line();
    const auto formation = [this, line] {
        return std::string(KindName(Kind())) + " \"" + _name.Text() + "\" of line " + std::to_string(line);
    };
    std::string word;
    if (!in.Word(word))
        return in.Refuse("the file ends before the \"Begin\" of the " + formation());
    if (word != "Begin")
        return in.Refuse("\"Begin\" must follow the " + formation() + ", not \"" + word + "\"");
    // A file that ends inside the block has lost its end: the formation is refused
    // rather than taken as complete.
    while (in.Word(word)) {
        if (word == "End")
            return true;
        if (!ReadChild(in, word))
            return false;
    }
    return in.Refuse("the file ends before the \"End\" of the " + formation());
}

bool CompoundItem::ReadChild(ItemReader& in, const std::string& code)
{
    std::unique_ptr<Item> child = Item::Create(_nationCode, _nationSlot, code.c_str(), this, _oldFormat);
    if (!child)
        return in.Refuse(std::string("unknown item kind \"") + code + "\" in a " + KindName(Kind()));
    // Kinds grow from the army (0) down to the brigade (4), so a child must have a larger kind
    // than its parent. A corps inside a division is refused, since 2 <= 3, and so is a division
    // inside a division.
    if (child->Kind() <= Kind())
        return in.Refuse(std::string("a ") + KindName(child->Kind()) + " cannot stand inside a " + KindName(Kind()));
    // The reference is taken before the move empties the pointer. The child is in the list before
    // it reads its own text, so one that fails half-way still belongs to this formation.
    Item& read = *child;
    Append(std::move(child));
    return read.Read(in);
}

void CompoundItem::Write(std::ostream& out, int tabs) const
{
    WriteTabs(out, tabs);
    out << CodeLetter(_level);
    WriteName(out);
    WriteTabs(out, tabs + 1);
    out << "Begin\n";
    for (const auto& child : _children)
        child->Write(out, tabs + 1);
    WriteTabs(out, tabs + 1);
    out << "End\n";
}

Item* CompoundItem::Resolve(std::istream& path) { return ListResolvePath(_children, path); }

bool CompoundItem::FindPath(const Item* target, PathStack& stack) const
{
    return this == target || ListFindPath(_children, target, stack);
}

void CompoundItem::CollectLeaves(ItemView& list) { ListCollectLeaves(_children, list); }

void CompoundItem::CollectFormations(ItemView& list)
{
    list.Append(this);
    ListCollectFormations(_children, list);
}

void CompoundItem::CollectByWord(const char* word, ItemView& list)
{
    Item::CollectByWord(word, list);
    ListCollectByWord(_children, word, list);
}

void CompoundItem::CollectLeaders(int side, ItemView& list)
{
    // A formation of the other side is passed over with everything below it; its children are not
    // asked.
    if (SideOfSlot(_nationSlot) == side)
        ListCollectLeaders(_children, side, list);
}

Item* CompoundItem::Commander() const { return ListItemAt(_children, 1); }

bool CompoundItem::HasLeader() const
{
    return std::any_of(_children.begin(), _children.end(),
                       [](const std::unique_ptr<Item>& child) { return child->Kind() == KindLeader; });
}
