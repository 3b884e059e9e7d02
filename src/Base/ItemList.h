// A list of order-of-battle items (a formation's children, the top-level items, or
// the answer of a search), and the tree operations run over one such list.
#pragma once

#include "XCList.h"

#include <istream>

class Item;
class PathStack;

using ItemList = XCList<Item*>;

// Each appends to list what the item operation of the same name gives for every item
// of items, in order (depth first, file order).
void ListCollectLeaves(const ItemList& items, ItemList& list);
void ListCollectFormations(const ItemList& items, ItemList& list);
void ListCollectLeaders(const ItemList& items, int side, ItemList& list);
// The word search is blind to case.
void ListCollectByWord(const ItemList& items, const char* word, ItemList& list);

// Reads a 1-based position n from path and, when a "." follows, goes on into that
// item with the rest of the path. Null when the path is no number, n is below 1 or
// the list is shorter.
Item* ListResolvePath(const ItemList& items, std::istream& path);
// True when target is an item of the list or lies below one; pushes the 1-based
// position of that item after the positions below it.
bool ListFindPath(const ItemList& items, const Item* target, PathStack& stack);

// The n-th item (from 1) of a list, null past its end.
Item* ListItemAt(const ItemList& items, int n);
