// Finding and storing orders and groups, rolling strengths up, sorting by sequence and
// the text of a side's orders.
#include "AIOrders.h"

#include "CompoundItem.h"
#include "GameMath.h"
#include "Item.h"
#include "Sides.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

// below lies under above and is a different item.
bool LiesBelow(const Item* below, const Item* above)
{
    // The comparison of the two items keeps a group from being rolled up into itself, whatever
    // Contains answers for an item and itself.
    return below && above && below != above && above->Contains(below);
}

} // namespace

int AIOrders::SideIndex(int side)
{
    // Where assertions are compiled out the clamp still keeps the index inside _orders: -1 becomes
    // 0 and 5 becomes 1.
    assert(side >= 0 && side < SideCount);
    return std::clamp(side, 0, SideCount - 1);
}

int AIOrders::SideOf(const Item* item) { return item ? SideOfSlot(item->NationSlot()) : -1; }

AIGroup* AIOrders::Group(Item* item)
{
    for (auto* node = _groups.First(); node; node = node->_next)
        if (node->_item.item == item)
            return &node->_item;
    // The new group takes in the groups below it here because a RollUp that has already run could
    // not reach it. Were RollUp to run afterwards over the same groups, their totals would be
    // added a second time.
    AIGroup group(item);
    AbsorbSubordinates(group);
    return &_groups.Append(group)->_item;
}

void AIOrders::AbsorbSubordinates(AIGroup& group) const
{
    for (const auto* node = _groups.First(); node; node = node->_next)
        if (LiesBelow(node->_item.item, group.item))
            group.Absorb(node->_item);
}

void AIOrders::AddUnit(const UnitState& record, int x, int y, bool arriving)
{
    Item* formation = record.Formation();
    if (!formation)
        return;
    for (auto* node = _groups.First(); node; node = node->_next)
        if (node->_item.item == formation) {
            node->_item.AddUnit(record, x, y, arriving);
            return;
        }
    // The group starts with nothing but this piece: lower formations may still be growing while
    // units are counted, and RollUp adds their totals once the counting is done.
    _groups.Append(AIGroup(formation))->_item.AddUnit(record, x, y, arriving);
}

XCList<AIOrder>::Node* AIOrders::FindNode(const Item* item)
{
    // Only the list of the item's own side is searched. A null item gives side -1 and is answered
    // with null, which lets callers pass a formation without testing it.
    const int side = SideOf(item);
    if (side < 0)
        return nullptr;
    for (auto* node = Orders(side).First(); node; node = node->_next)
        if (node->_item.item == item)
            return node;
    return nullptr;
}

AIOrder* AIOrders::FindOrder(const Item* item)
{
    auto* node = FindNode(item);
    return node ? &node->_item : nullptr;
}

// Casting const away is harmless here, as the search changes nothing and the result is const
// again.
const AIOrder* AIOrders::FindOrder(const Item* item) const { return const_cast<AIOrders*>(this)->FindOrder(item); }

// The side is taken as given, while look-ups derive it from the item; an order appended under
// another side would not be found by FindOrder.
void AIOrders::Append(const AIOrder& order, int side) { Orders(side).Append(order); }

void AIOrders::RemoveOrderOf(const Item* item)
{
    if (auto* node = FindNode(item))
        Orders(SideOf(item)).Remove(node);
}

void AIOrders::Replace(const AIOrder& order)
{
    if (!order.item)
        return;
    // The earlier order leaves the list before the new one is copied in, so the argument must be
    // an order held outside the list and not a reference to the one being replaced.
    RemoveOrderOf(order.item);
    Orders(SideOf(order.item)).Append(order);
}

void AIOrders::ReplaceFront(const AIOrder& order)
{
    if (!order.item)
        return;
    RemoveOrderOf(order.item);
    Orders(SideOf(order.item)).Prepend(order);
}

void AIOrders::RecordUnit(const UnitState& record, int x, int y)
{
    AIOrder* order = FindOrder(record.Formation());
    if (!order)
        return;
    // The area only grows here, so positions from an earlier count remain in it until ClearAreas
    // empties it.
    order->area.Extend(x, y);
    if (record.IsCommandingLeader())
        order->SetLeader(record, x, y);
}

void AIOrders::CollectSubOrders(const Item* item, AIOrder& own, XCList<AIOrder>& subordinates) const
{
    const int side = SideOf(item);
    if (side < 0)
        return;
    for (const auto* node = Orders(side).First(); node; node = node->_next) {
        const Item* ordered = node->_item.item;
        // Without an order for the item, own keeps what the caller put there. Only direct children
        // match; orders deeper in the tree are passed over.
        if (ordered == item)
            own = node->_item;
        else if (ordered && ordered->Parent() == item)
            subordinates.Append(node->_item);
    }
}

bool AIOrders::SequenceLess(const AIOrder& a, const AIOrder& b)
{
    // Zero means unnumbered and goes last, so sequences 3, 0, 1 are worked as 1, 3, 0. Two zeros
    // compare equal, which leaves their order to the stable sort.
    if ((a.sequence != 0) != (b.sequence != 0))
        return a.sequence != 0;
    return static_cast<unsigned>(a.sequence) < static_cast<unsigned>(b.sequence);
}

void AIOrders::SortSide(int side)
{
    XCList<AIOrder>& list = Orders(side);
    std::vector<AIOrder> orders = ItemsOf(list);
    const bool numbered =
        std::any_of(orders.begin(), orders.end(), [](const AIOrder& order) { return order.sequence != 0; });
    // With nothing to reorder the list keeps its nodes. Past this point it is rebuilt, and
    // pointers obtained earlier from FindOrder must not be used again.
    if (!numbered || orders.size() < 2)
        return;
    std::stable_sort(orders.begin(), orders.end(), SequenceLess);
    list.Clear();
    for (const AIOrder& order : orders)
        list.Append(order);
}

void AIOrders::RollUp()
{
    // Every pair is visited, not just parent and child. With own strengths of 100 in a corps, 200
    // in its division and 300 in that division's brigade, the corps gets subStrength 200 + 300 =
    // 500 and the division 300. Absorb adds to what is there, so the groups must be counted afresh
    // before another run.
    for (const auto* lower = _groups.First(); lower; lower = lower->_next)
        for (auto* upper = _groups.First(); upper; upper = upper->_next)
            if (upper != lower && LiesBelow(lower->_item.item, upper->_item.item))
                upper->_item.Absorb(lower->_item);
}

void AIOrders::UpdateOrders(int side)
{
    for (auto* node = Orders(side).First(); node; node = node->_next) {
        AIOrder& order = node->_item;
        if (!order.item)
            continue;
        const AIGroup& group = *Group(order.item);
        // Adding as doubles avoids int overflow and gives a real quotient: 600 + 300 effective of
        // 1000 + 500 is 0.6, below 0.66, hence weak. A formation of strength 0 is not divided and
        // not marked.
        const double whole = static_cast<double>(group.strength) + group.subStrength;
        const double effective = static_cast<double>(group.effective) + group.subEffective;
        const bool weak = whole != 0 && effective / whole < WeakShare;
        order.flags = weak ? order.flags | AIOrderFlag::Weak : order.flags & ~AIOrderFlag::Weak;
        order.flags &= ~AIOrderFlag::Crossing;
        // The group's leader replaces the order's even when no commanding leader was counted; the
        // order then holds the empty record.
        order.SetLeader(group.leader, group.leaderHex.x, group.leaderHex.y);
    }
}

void AIOrders::RefreshSide(int side)
{
    // The roll-up must come first, since the weak test reads the subordinate totals it fills in.
    RollUp();
    UpdateOrders(side);
}

void AIOrders::ClearSide(int side) { Orders(side).Clear(); }

void AIOrders::Clear()
{
    for (auto& list : _orders)
        list.Clear();
    _groups.Clear();
}

void AIOrders::ClearAreas(int side)
{
    for (auto* node = Orders(side).First(); node; node = node->_next)
        node->_item.area.Clear();
}

std::ostream& AIOrders::WriteSide(std::ostream& out, int side, const OrderOfBattle& oob) const
{
    // A copy is sorted, so writing leaves the side's own list in its present order.
    std::vector<AIOrder> orders = ItemsOf(Orders(side));
    std::stable_sort(orders.begin(), orders.end(), SequenceLess);
    WriteInt(out, static_cast<int>(orders.size()));
    out << '\n';
    for (const AIOrder& order : orders) {
        order.Write(out, oob);
        out << '\n';
    }
    return out;
}

bool AIOrders::ReadSide(std::istream& in, int side, const OrderOfBattle& oob, bool withSecondFlags, const Map& map,
                        std::string& why)
{
    const std::string list = "the orders of side " + std::to_string(side);
    int count = 0;
    ReadIntRef(in, count);
    if (in.fail()) {
        why = in.eof() ? "the file ends before " + list
                       : "the order count of side " + std::to_string(side) + " is damaged";
        return false;
    }
    // The count comes from the file, so it is bounded before the loop relies on it; 0 is valid and
    // leaves the side with an empty list.
    if (count < 0 || count > MaxSideOrders) {
        why = "the order count of side " + std::to_string(side) + " is " + std::to_string(count) +
              "; it must lie in 0.." + std::to_string(MaxSideOrders);
        in.setstate(std::ios::failbit);
        return false;
    }
    // Orders gather in a separate list that replaces the side's only after the last one has
    // passed.
    XCList<AIOrder> read;
    for (int number = 1; number <= count; ++number) {
        AIOrder order;
        std::string problem;
        const std::string which =
            "order " + std::to_string(number) + " of " + std::to_string(count) + " of side " + std::to_string(side);
        // AIOrder::Read has already failed the stream here, so only the order's number is put
        // before its message; the side test below has to fail the stream itself.
        if (!order.Read(in, oob, withSecondFlags, map, problem)) {
            why = which + ": " + problem;
            return false;
        }
        if (SideOf(order.item) != side) {
            why = which + ": its item belongs to side " + std::to_string(SideOf(order.item));
            in.setstate(std::ios::failbit);
            return false;
        }
        read.Append(order);
    }
    Orders(side) = read;
    return true;
}
