// The computer opponent's orders and strength summaries: one order list per side and
// the summaries of the formations, with the look-ups, the keeping of the orders' areas
// and leaders, the working order by sequence number and the text of a side's list.
#pragma once

#include "AIGroup.h"
#include "AIOrder.h"
#include "XCList.h"

#include <istream>
#include <ostream>
#include <string>

class Item;
class Map;
class OrderOfBattle;

class AIOrders {
public:
    static constexpr int SideCount = 2;
    // Under this share of its strength a formation's order is marked weak.
    static constexpr double WeakShare = 0.66;
    // Most orders a side's list read from a file may hold.
    static constexpr int MaxSideOrders = 100000;

    // The summary of the item, created on first use; a new one takes in the own totals of
    // every existing group below the item.
    AIGroup* Group(Item* item);
    // Counts the piece in the group of its formation, creating that group without taking
    // in any other.
    void AddUnit(const UnitState& record, int x, int y, bool arriving);

    // The item's order in its side's list, null when it has none.
    AIOrder* FindOrder(const Item* item);
    const AIOrder* FindOrder(const Item* item) const;
    void Append(const AIOrder& order, int side);
    // Both store a copy in the list of the order's side (nothing without an item) in place
    // of the item's earlier order: at the end, or at the front.
    void Replace(const AIOrder& order);
    void ReplaceFront(const AIOrder& order);

    // Widens the area of the order of the piece's formation by the hex; the formation's
    // commanding leader also becomes the order's leader.
    void RecordUnit(const UnitState& record, int x, int y);
    // Walks the item's side list: the item's own order is copied to own, and copies of the
    // orders of its direct subordinates are appended to subordinates.
    void CollectSubOrders(const Item* item, AIOrder& own, XCList<AIOrder>& subordinates) const;

    // Puts the side's numbered orders first, in ascending number; the others keep their
    // relative order behind them.
    void SortSide(int side);
    static bool SequenceLess(const AIOrder& a, const AIOrder& b);
    // Rolls each group's own totals up into every group above it, then brings the side's
    // orders up to date from their groups (weak flag, crossing flag cleared, leader).
    void RefreshSide(int side);
    // Only the first step of RefreshSide: the groups' totals rolled up, the orders untouched.
    void RollUpGroups() { RollUp(); }

    void ClearSide(int side);
    void Clear();
    void ClearGroups() { _groups.Clear(); }
    // Every order of the side gets an empty area.
    void ClearAreas(int side);

    XCList<AIOrder>& Orders(int side) { return _orders[SideIndex(side)]; }
    const XCList<AIOrder>& Orders(int side) const { return _orders[SideIndex(side)]; }
    const XCList<AIGroup>& Groups() const { return _groups; }

    // The side's count line, then one line per order in working order (numbered first), so
    // that a list read back in file order is worked as before.
    std::ostream& WriteSide(std::ostream& out, int side, const OrderOfBattle& oob) const;
    // Reads the text of WriteSide in place of the side's list, in file order. Every order is
    // checked (AIOrder::Read) and must belong to the side; false, with why naming the order,
    // for a text that cannot be used, and the list is then unchanged.
    bool ReadSide(std::istream& in, int side, const OrderOfBattle& oob, bool withSecondFlags, const Map& map,
                  std::string& why);

private:
    static int SideIndex(int side);
    static int SideOf(const Item* item);
    XCList<AIOrder>::Node* FindNode(const Item* item);
    // group takes in the own totals of every existing group below its item.
    void AbsorbSubordinates(AIGroup& group) const;
    void RemoveOrderOf(const Item* item);
    void RollUp();
    void UpdateOrders(int side);

    XCList<AIGroup> _groups;
    XCList<AIOrder> _orders[SideCount];
};
