// The tree operations over one owning list of order-of-battle items.
#include "ItemList.h"

#include "GameMath.h"
#include "Item.h"
#include "PathStack.h"

// The list is not cleared first, here or in the three functions below, so results of several calls
// add up.
void ListCollectLeaves(const OwnedItems& items, ItemView& list)
{
    for (const auto& item : items)
        item->CollectLeaves(list);
}

void ListCollectFormations(const OwnedItems& items, ItemView& list)
{
    for (const auto& item : items)
        item->CollectFormations(list);
}

void ListCollectLeaders(const OwnedItems& items, int side, ItemView& list)
{
    for (const auto& item : items)
        item->CollectLeaders(side, list);
}

void ListCollectByWord(const OwnedItems& items, const char* word, ItemView& list)
{
    for (const auto& item : items)
        item->CollectByWord(word, list);
}

Item* ListResolvePath(const OwnedItems& items, std::istream& path)
{
    int position = 0;
    // A position below 1 names nothing: "0" is the path of no item.
    if (!ReadIntRef(path, position) || position < 1)
        return nullptr;
    Item* item = ListItemAt(items, position);
    if (!item)
        return nullptr;
    char separator = 0;
    // For "2.1" the 2 picks the item and Resolve gets "1". At the end of the path, or at another
    // character, which is consumed, the item itself is the answer.
    if (path.get(separator) && separator == '.')
        return item->Resolve(path);
    return item;
}

bool ListFindPath(const OwnedItems& items, const Item* target, PathStack& stack)
{
    int position = 1;
    for (const auto& item : items) {
        if (item->FindPath(target, stack)) {
            // Pushed only after the search below has succeeded, so the deepest position goes in
            // first: the second child of the third item pushes 2, then 3.
            stack.Push(position);
            return true;
        }
        ++position;
    }
    return false;
}

Item* ListItemAt(const OwnedItems& items, int n)
{
    // The test for n below 1 matters for 0, which would pass the size test and then wrap to a huge
    // index.
    if (n < 1 || static_cast<std::size_t>(n) > items.size())
        return nullptr;
    return items[static_cast<std::size_t>(n) - 1].get();
}
