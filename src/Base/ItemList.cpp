// The tree operations over one list of order-of-battle items.
#include "ItemList.h"

#include "GameMath.h"
#include "Item.h"
#include "PathStack.h"

void ListCollectLeaves(const ItemList& items, ItemList& list)
{
    for (auto* node = items.First(); node; node = node->_next)
        node->_item->CollectLeaves(list);
}

void ListCollectFormations(const ItemList& items, ItemList& list)
{
    for (auto* node = items.First(); node; node = node->_next)
        node->_item->CollectFormations(list);
}

void ListCollectLeaders(const ItemList& items, int side, ItemList& list)
{
    for (auto* node = items.First(); node; node = node->_next)
        node->_item->CollectLeaders(side, list);
}

void ListCollectByWord(const ItemList& items, const char* word, ItemList& list)
{
    for (auto* node = items.First(); node; node = node->_next)
        node->_item->CollectByWord(word, list);
}

Item* ListResolvePath(const ItemList& items, std::istream& path)
{
    int position = 0;
    // A position below 1 names nothing: "0" is the path of no item.
    if (!ReadIntRef(path, position) || position < 1)
        return nullptr;
    Item* item = ListItemAt(items, position);
    if (!item)
        return nullptr;
    char separator = 0;
    if (path.get(separator) && separator == '.')
        return item->Resolve(path);
    return item;
}

bool ListFindPath(const ItemList& items, const Item* target, PathStack& stack)
{
    int position = 1;
    for (auto* node = items.First(); node; node = node->_next, ++position)
        if (node->_item->FindPath(target, stack)) {
            stack.Push(position);
            return true;
        }
    return false;
}

Item* ListItemAt(const ItemList& items, int n)
{
    if (n < 1)
        return nullptr;
    const auto* node = items.Item(n);
    return node ? node->_item : nullptr;
}
