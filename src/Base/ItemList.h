// The two kinds of item lists of the order of battle: the owning one (a formation's
// children, the top-level items) and the non-owning view a search answers with, and the
// tree operations run over an owning list.
#pragma once

#include "XCList.h"

#include <istream>
#include <memory>
#include <vector>

class Item;
class PathStack;

// The items a formation or the order of battle owns, in file order.
using OwnedItems = std::vector<std::unique_ptr<Item>>;
// The answer of a search: items of a tree that the order of battle owns and that stay
// valid only as long as it keeps them.
using ItemView = XCList<Item*>;

// Each appends to list what the item operation of the same name gives for every item
// of items, in order (depth first, file order).
void ListCollectLeaves(const OwnedItems& items, ItemView& list);
void ListCollectFormations(const OwnedItems& items, ItemView& list);
void ListCollectLeaders(const OwnedItems& items, int side, ItemView& list);
// The word search is blind to case.
void ListCollectByWord(const OwnedItems& items, const char* word, ItemView& list);

// Reads a 1-based position n from path and, when a "." follows, goes on into that
// item with the rest of the path. Null when the path is no number, n is below 1 or
// the list is shorter.
Item* ListResolvePath(const OwnedItems& items, std::istream& path);
// True when target is an item of the list or lies below one; pushes the 1-based
// position of that item after the positions below it.
bool ListFindPath(const OwnedItems& items, const Item* target, PathStack& stack);

// The n-th item (from 1) of a list, null past its end.
Item* ListItemAt(const OwnedItems& items, int n);
