// The computer opponent's order of one order-of-battle item: what it is to do and where,
// the box of its pieces, its commanding leader, the scan direction toward its objective,
// its flags and its place in the working order, with its one-line text.
#pragma once

#include "AIOrderKind.h"
#include "HexBox.h"
#include "HexPos.h"
#include "UnitState.h"

#include <istream>
#include <ostream>
#include <string>

class Item;
class Map;
class OrderOfBattle;

// The bits of AIOrder::flags.
struct AIOrderFlag {
    enum : unsigned {
        Weak = 0x1,     // "S": effective strength below 66 % of strength
        Crossing = 0x2, // "C": the short path to the objective crosses water or a creek by road
    };
    static constexpr unsigned Known = Weak | Crossing;
};

struct AIOrder {
    // Directions run from 0 to this.
    static constexpr int LastDirection = 7;
    // Longest item path an order line may carry.
    static constexpr int MaxPathLength = 255;

    // No item, no order, no objective, an empty area and the empty leader record.
    AIOrder() = default;
    // The direction runs from the area's centre to the objective; sequence 0.
    AIOrder(Item* item, int kind, int objectiveX, int objectiveY, const HexBox& area, const UnitState& leader,
            int leaderX, int leaderY, unsigned flags);

    HexPos AreaCentre() const { return area.Centre(); }
    // Sets kind, objective and sequence, and turns the direction toward the new objective.
    void SetTarget(int kind, int x, int y, int sequence);
    void SetLeader(const UnitState& record, int x, int y);

    // (1 when dx > 0) + (2 when dy > 0) + (4 when |dx| >= |dy|), from (fromX, fromY) to
    // (toX, toY): the scan order of the order's area, beginning at the side facing the objective.
    static int DirectionCode(int fromX, int fromY, int toX, int toY);

    // path kind objX objY area leaderRecord direction leaderX leaderY flags, without a
    // line end; the flag word carries the sequence number above its own bits.
    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    // Reads the text of Write into this order (sequence included). Every value is checked:
    // the path must name an item, kind and direction be in range, the hexes on the map or
    // (-1, -1), the area empty or inside the map, and the flag word hold no unknown bit.
    // False, with why and a failed stream, for a text that cannot be used; the order is
    // then unchanged.
    bool Read(std::istream& in, const OrderOfBattle& oob, bool withSecondFlags, const Map& map, std::string& why);

    Item* item = nullptr;
    int kind = AIOrderKind::NoOrder;
    HexPos objective;
    HexBox area;
    // A copy of the record of the formation's commanding leader.
    UnitState leader;
    HexPos leaderHex;
    int direction = 0;
    unsigned flags = 0;
    // 0 none; numbered orders are worked first, in ascending order.
    int sequence = 0;
};
