// The order of battle of both sides: the top-level items with their trees, the
// nation slots and each slot's own supply item; its file's reader and writer.
#pragma once

#include "FileError.h"
#include "ItemList.h"
#include "ItemTypes.h"
#include "XCString.h"

#include <istream>
#include <memory>
#include <ostream>
#include <string>

class Item;
class ItemReader;
class SupplyType;

// Chooses the words of nation codes 2 and 5: 2 "Portuguese" for code 2; 1 "Swedish",
// 3 "Royalist", 4 "Ottoman" for code 5; 0 the first word of each. Set by each order of
// battle that is read successfully.
extern int _nationVariant;

class OrderOfBattle {
public:
    // The version that the writer writes.
    static constexpr int CurrentVersion = 2;

    OrderOfBattle();
    ~OrderOfBattle();
    OrderOfBattle(const OrderOfBattle&) = delete;
    OrderOfBattle& operator=(const OrderOfBattle&) = delete;

    // Drops every item; no slots, no supply items, every nation code -1.
    void Clear();
    // Exchanges the whole contents with other.
    void Swap(OrderOfBattle& other);

    // The slot of a nation code, taking a new slot for a new code: the French always
    // slot 1, the first other nation slot 0, further nations 2, 3 ...; -1 when all six
    // slots are taken.
    int SlotOfNation(int code);
    // The word of the slot's nation code, "Unknown" for a free slot.
    const char* NationName(int slot) const;
    // The nation code of a word of the file ("French" ... "Ottoman"), -1 for any other
    // word; variant receives the _nationVariant the word stands for (0 for none).
    static int NationOfWord(const char* word, int& variant);

    // Each clears list, then collects over the top-level items, depth first in file order.
    void CollectLeaves(ItemView& list) const;
    void CollectFormations(ItemView& list) const;
    void CollectLeaders(int side, ItemView& list) const;
    // The items whose names hold word as a whole word, without regard to case.
    void FindByWord(const char* word, ItemView& list) const;

    // The item of a dotted path ("3.2.1"), null when it names nothing.
    Item* FindByPath(const char* path) const;
    // The dotted path of an item, "0" when it is not in the tree.
    XCString PathOf(const Item* item) const;
    // Appends the dotted path of an item to text, "0" when it is not in the tree. It walks
    // up from the item, so its cost is the depth of the item alone; ItemPaths serves a
    // writer that asks for many paths.
    void AppendPath(std::string& text, const Item* item) const;
    // The item is where its place says among its siblings (or the top-level items): an
    // item of another tree, or one not yet taken over, is not. Its parent is not checked.
    bool HoldsAtItsPlace(const Item& item) const;

    // Takes a top-level item over; a supply item becomes its slot's own supply item
    // when the slot has none yet.
    void AppendTopLevel(std::unique_ptr<Item> item);

    // Reads a whole order-of-battle file. On success the contents are replaced and
    // _nationVariant is set; on failure nothing changes and error holds the source name,
    // the line and what was wrong.
    [[nodiscard]] bool Read(std::istream& in, const std::string& sourceName, FileError& error);
    // Writes the whole file; true when the stream took every line.
    bool Write(std::ostream& out) const;

    int Version() const { return _version; }
    int SlotCount() const { return _slotCount; }
    const OwnedItems& Items() const { return _items; }
    // The nation code of a slot, -1 for a free slot or one outside 0..5.
    int NationCode(int slot) const;
    // The slot's own supply item, null when it has none.
    SupplyType* Supply(int slot) const;

private:
    bool ReadItems(ItemReader& in, int& variant);
    bool ReadVersion(ItemReader& in);
    bool ReadTopLevelItem(ItemReader& in, const std::string& nationWord, int& variant);
    void WriteDefaultSupply(std::ostream& out, int slot) const;
    // Appends the path of an item and answers true when the item is in this tree.
    bool AppendPathInTree(std::string& text, const Item& item) const;

    int _version;
    int _slotCount;
    OwnedItems _items;
    SupplyType* _supply[NationSlotCount];
    int _nationCodes[NationSlotCount];
};
