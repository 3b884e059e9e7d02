// The plain records that the Forces layer keeps in its grids and lists: objective hexes,
// bridges, formation strengths, unit groups, scheduled reinforcements, releases and
// withdrawals, leader casualties and the computer opponent's scripts.
#pragma once

#include "Date.h"
#include "DirectionSet.h"
#include "HexPos.h"
#include "UnitState.h"
#include "XCList.h"
#include "XCString.h"

#include <cstdint>
#include <istream>
#include <ostream>

class Item;
class OrderOfBattle;

// The objective value and holder of one hex.
struct ObjectiveHex {
    // Victory points of holding the hex; a negative value marks an exit hex.
    std::int32_t value = 0;
    // Nation slot of the side that holds it, -1 none.
    std::int32_t holder = -1;
    // Cleared whenever the record is read from a file.
    bool flag = false;

    friend bool operator==(const ObjectiveHex&, const ObjectiveHex&) = default;
};

// The bridge of one hex.
struct Bridge {
    // The bridged hexsides; None (64) when the hex has no bridge.
    DirectionSet hexsides{Direction::None};
    // Men the bridge carries.
    std::int32_t capacity = 0;

    friend bool operator==(const Bridge&, const Bridge&) = default;
};

// The strength on the map of one formation.
struct FormationStrength {
    Item* formation = nullptr;
    // Strength of its units and ships on the map.
    std::int32_t strength = 0;
    // The part of that strength whose units are routed or disordered.
    std::int32_t disorderedStrength = 0;
};

// A group of unit records that travels together: a reinforcement or an arrival.
struct UnitGroup {
    XCList<UnitState> units;
    std::int32_t id = 0;
    HexPos hex;

    // The side of the nation slot of the first unit's item; -1 without a unit.
    int Side() const;

    // The group text of battle files and messages.
    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    bool Read(std::istream& in, const OrderOfBattle& oob, int version);
};

// An alternative arrival hex of a reinforcement and its share of the arrival roll.
struct ReinforcementEntry {
    HexPos hex;
    // Percent of the arrival roll.
    std::int32_t percent = 0;
};

// A reinforcement still to arrive.
struct Reinforcement {
    // Its hex is the arrival hex.
    UnitGroup group;
    Date arrival;
    // Percent chance of arriving in a turn.
    std::int32_t chance = 100;
    // 0 to 10, one more for each turn the arrival roll failed.
    std::int32_t bonus = 0;
    XCList<ReinforcementEntry> entries;

    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    bool Read(std::istream& in, const OrderOfBattle& oob, int version);
};

// A leader lost and not yet replaced.
struct LeaderCasualty {
    // The record of the leader.
    UnitState unit;
    HexPos hex;
    // Code of the rule that recorded the loss: 0 killed, 1 wounded, 2 captured.
    std::int32_t fate = 0;
    // Set once the casualty has been processed.
    bool flag = false;

    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    bool Read(std::istream& in, const OrderOfBattle& oob, int version);
};

// The bits of Release::flags.
struct ReleaseFlag {
    enum : std::uint32_t {
        Fix = 0x1, // the organisation is fixed instead of released
    };
};

// A scheduled release (or fixing) of an organisation.
struct Release {
    Date date;
    // Percent chance of happening in a turn.
    std::int32_t chance = 100;
    Item* organisation = nullptr;
    // ReleaseFlag bits.
    std::uint32_t flags = 0;

    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    bool Read(std::istream& in, const OrderOfBattle& oob, int version);
};

// A scheduled withdrawal of an organisation.
struct Withdrawal {
    Date date;
    // Percent chance of happening in a turn.
    std::int32_t chance = 100;
    Item* organisation = nullptr;

    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    bool Read(std::istream& in, const OrderOfBattle& oob, int version);
};

// One order of a computer-opponent script.
struct AIScriptEntry {
    Item* organisation = nullptr;
    Date date;
    HexPos objective;
    // The AIOrderKind of the order.
    std::int32_t order = 0;
    // 1-based position among the entries read; not written to files.
    std::int32_t number = 0;
};

// A computer-opponent script: its orders and its name.
struct AIScript {
    XCList<AIScriptEntry> entries;
    XCString name;
};

// One reinforcement that arrived, as listed for the other player's engine.
struct ReinforcementNumber {
    // 1-based position in the schedule when it arrived.
    std::int32_t number = 0;
    // The hex it arrived at.
    HexPos hex;
};

// The short tag of an order kind: "DX" (0), "D" (1), "N" (2), "A" (3), "AX" (4); "" for
// any other number.
const char* AIOrderTag(int order);
