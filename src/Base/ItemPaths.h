// The dotted paths of the items of one order of battle for a writer that asks for many of
// them: each formation's path is worked out once and kept, so that an item's path costs a
// look at its own place and at its formation's kept path, whatever the depth of the tree.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>

class CompoundItem;
class Item;
class OrderOfBattle;

class ItemPaths {
public:
    // The order of battle must not change while the paths are in use.
    explicit ItemPaths(const OrderOfBattle& oob) : _oob(oob) {}
    ItemPaths(const ItemPaths&) = delete;
    ItemPaths& operator=(const ItemPaths&) = delete;

    // The dotted path of the item, "0" when it is not in the tree, as OrderOfBattle::PathOf
    // gives it; the text stays valid until the next call.
    std::string_view Of(const Item* item);

    // Ask for the memory that Of(item) reads to be brought near, for a writer that knows the
    // items it will ask about. Each one reads what the one before brought: FetchItem some
    // items ahead, FetchFormation fewer, FetchPlace fewer still. They change nothing.
    static void FetchItem(const Item* item);
    static void FetchFormation(const Item* item);
    void FetchPlace(const Item* item) const;

private:
    // Where a kept path lies in _kept; empty for a formation that is not in the tree.
    struct KeptPath {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };

    KeptPath FormationPath(const CompoundItem& formation);

    const OrderOfBattle& _oob;
    // The formations' entries come from one block, given back whole at the end.
    std::pmr::monotonic_buffer_resource _entries;
    std::pmr::unordered_map<const CompoundItem*, KeptPath> _formations{&_entries};
    std::string _kept;
    // The formation asked for last: the items of a formation mostly come one after another.
    const CompoundItem* _lastFormation = nullptr;
    KeptPath _lastFormationPath;
    std::string _path;
};
