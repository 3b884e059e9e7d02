// A formation: its block of children between "Begin" and "End", and the tree
// operations that walk into it.
#include "CompoundItem.h"

#include "GameMath.h"
#include "ItemReader.h"
#include "ItemWords.h"
#include "PathStack.h"
#include "Sides.h"

#include <string>

CompoundItem::CompoundItem(int nationCode, int nationSlot, CompoundItem* parent, bool oldFormat,
                           int level)
    : Item(nationCode, nationSlot, parent, oldFormat), _level(level)
{
}

CompoundItem::~CompoundItem()
{
    for (auto* node = _children.First(); node; node = node->_next)
        delete node->_item;
    _children.Clear();
}

ItemKind CompoundItem::Kind() const { return static_cast<ItemKind>(_level); }

char CompoundItem::CodeLetter(int level)
{
    static const char letters[] = {'A', 'W', 'C', 'D', 'B'};
    return level >= 0 && level <= LastFormationKind ? letters[level] : '?';
}

void CompoundItem::Append(Item* child) { _children.Append(child); }

bool CompoundItem::Read(ItemReader& in)
{
    ReadName(in);
    const std::string formation =
        std::string(KindName(Kind())) + " \"" + _name.Text() + "\" of line " +
        std::to_string(in.Line());
    XCString word;
    if (!in.Word(word))
        return in.Refuse("the file ends before the \"Begin\" of the " + formation);
    if (word != "Begin")
        return in.Refuse("\"Begin\" must follow the " + formation + ", not \"" + word.Text() +
                         "\"");
    // A file that ends inside the block has lost its end: the formation is refused
    // rather than taken as complete.
    while (in.Word(word)) {
        if (word == "End")
            return true;
        if (!ReadChild(in, word))
            return false;
    }
    return in.Refuse("the file ends before the \"End\" of the " + formation);
}

bool CompoundItem::ReadChild(ItemReader& in, const XCString& code)
{
    Item* child = Item::Create(_nationCode, _nationSlot, code.Text(), this, _oldFormat);
    if (!child)
        return in.Refuse(std::string("unknown item kind \"") + code.Text() + "\" in a " +
                         KindName(Kind()));
    if (child->Kind() <= Kind()) {
        const std::string reason = std::string("a ") + KindName(child->Kind()) +
                                   " cannot stand inside a " + KindName(Kind());
        delete child;
        return in.Refuse(reason);
    }
    Append(child);
    return child->Read(in);
}

void CompoundItem::Write(std::ostream& out, int tabs) const
{
    WriteTabs(out, tabs);
    out << CodeLetter(_level);
    WriteName(out);
    WriteTabs(out, tabs + 1);
    out << "Begin\n";
    for (auto* node = _children.First(); node; node = node->_next)
        node->_item->Write(out, tabs + 1);
    WriteTabs(out, tabs + 1);
    out << "End\n";
}

Item* CompoundItem::Resolve(std::istream& path) { return ListResolvePath(_children, path); }

bool CompoundItem::FindPath(const Item* target, PathStack& stack) const
{
    return this == target || ListFindPath(_children, target, stack);
}

void CompoundItem::CollectLeaves(ItemList& list) { ListCollectLeaves(_children, list); }

void CompoundItem::CollectFormations(ItemList& list)
{
    list.Append(this);
    ListCollectFormations(_children, list);
}

void CompoundItem::CollectByWord(const char* word, ItemList& list)
{
    Item::CollectByWord(word, list);
    ListCollectByWord(_children, word, list);
}

void CompoundItem::CollectLeaders(int side, ItemList& list)
{
    if (SideOfSlot(_nationSlot) == side)
        ListCollectLeaders(_children, side, list);
}

Item* CompoundItem::Commander() const { return ListItemAt(_children, 1); }

bool CompoundItem::HasLeader() const
{
    for (auto* node = _children.First(); node; node = node->_next)
        if (node->_item->Kind() == KindLeader)
            return true;
    return false;
}
