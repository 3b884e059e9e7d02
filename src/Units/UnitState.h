// The battle state of one piece on the map (its order-of-battle item, facing, place in
// the hex, strength, fatigue, movement used and two flag words), its one-line text
// form and the reproducible seed of one of its events.
#pragma once

#include "Direction.h"
#include "XCString.h"

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class Item;
class OrderOfBattle;

// The bits of UnitState::flags.
struct UnitFlag {
    enum : unsigned {
        Routed = 0x1,                   // routed
        Fired = 0x2,                    // fired this phase
        LowAmmunition = 0x4,            // low on ammunition
        Meleed = 0x8,                   // meleed; for a charging unit, its charge has struck
        MoraleCheck = 0x10,             // marked for a morale check
        RoutChecked = 0x20,             // has taken its rout check this turn
        RoutCheckFailed = 0x40,         // failed a rout check; routs when the checks end
        Committed = 0x80,               // committed to the current attack; never written to files
        Uncrewed = 0x100,               // uncrewed gun
        Fixed = 0x200,                  // may not move
        AnonymousLeader = 0x400,        // a replacement leader without an item of its own
        ActingHigher = 0x800,           // leader acting for the next higher formation
        Disordered = 0x1000,            // disordered
        Detached = 0x2000,              // out of its commander's reach
        Isolated = 0x4000,              // isolated
        FoughtThisTurn = 0x8000,        // fired or fought this player turn
        Enfiladed = 0x10000,            // fired on from outside its front
        Square = 0x20000,               // in square
        Travel = 0x40000,               // column, mounted or limbered; always on leaders, wagons, skirmishers
        Active = 0x80000,               // active this turn
        OutOfAmmunition = 0x100000,     // out of ammunition
        MakingBreastworks = 0x200000,   // making breastworks
        ExtendedLine = 0x400000,        // in extended line
        Skirmishers = 0x800000,         // skirmisher detachment
        Charging = 0x1000000,           // charging
        Squadron = 0x2000000,           // squadron detachment
        MarchMark = 0x4000000,          // march mark of a leader
        DetachmentParent = 0x8000000,   // parent of detachments
        FixedUntilSpotted = 0x10000000, // fixed until spotted
        OpportunityFired = 0x20000000,  // has made opportunity fire
        RepairingBridge = 0x40000000,   // repairing a bridge
        CarriesBoats = 0x80000000,      // carries boats
    };
};

// The bits of UnitState::flags2.
struct UnitFlag2 {
    enum : unsigned {
        RetreatedFromZone = 0x1, // retreated out of an enemy zone of control
        Moving = 0x2,            // moving mark, set around a push-back move
        MovedByComputer = 0x4,   // moved by the computer player
        SelfDisordered = 0x8,    // disordered by its own action from good order; recovers without a roll
    };
};

struct UnitState {
    // No item, facing and position Up, every number and flag 0.
    UnitState();
    // The item at its full strength; in travel formation for supply, a leader or cavalry.
    explicit UnitState(Item* item);

    void AboutFace();
    void TurnClockwise();
    void TurnCounterClockwise();
    // Flips travel formation and leaves square and charge.
    void ToggleFormation();
    // Flips square and leaves travel formation.
    void ToggleSquare();
    // Disorders the unit; mark tells whether its own action did it, which matters only
    // when it was in good order before.
    void MarkChanged(bool mark);

    bool IsFanatical() const;
    bool IsFormedInfantry() const;
    // 1 for an anonymous leader or a record without item, else the item's quality.
    int Quality() const;
    // "None" without an item, "Col. Anonymous" for an anonymous leader, else the item's name.
    XCString DisplayName() const;
    // The formation the piece belongs to (see the commanding leader below); the item
    // itself when it has no parent; null without an item.
    Item* Formation() const;
    // A leader that commands its formation: its formation's first child, or anonymous,
    // or acting for the next higher formation.
    bool IsCommandingLeader() const;
    // A commanding leader whose formation is the nearest one at or above item that has a
    // leader among its children.
    bool IsDirectCommanderOf(const Item* item) const;
    bool CommandsParentOf(const Item* item) const;
    // A commanding leader whose formation lies strictly above item's parent.
    bool IsSuperiorOf(const Item* item) const;

    // path facing position strength fatigue movementUsed flags flags2, without the
    // committed bit and without a line end.
    std::ostream& Write(std::ostream& out, const OrderOfBattle& oob) const;
    // Appends the form of Write to text.
    void AppendTo(std::string& text, const OrderOfBattle& oob) const;
    // The values of the form of Write after the path, in their order.
    std::array<long long, 7> LineValues() const;
    // Reads the form of Write (the second flag word only when readSecondWord is set).
    // False for a failed stream, an over-long path, a path naming a formation, or a
    // facing or position that is no direction. pathRead, when given, receives the path as
    // the line gave it.
    [[nodiscard]] bool Read(std::istream& in, const OrderOfBattle& oob, bool readSecondWord,
                            XCString* pathRead = nullptr);

    Item* item;
    Direction facing;
    // The place of the counter inside its hex.
    Direction position;
    // Men, guns or wagons; for a leader its current command value.
    int strength;
    int fatigue;
    // Movement points used this turn.
    int movementUsed;
    unsigned flags;
    unsigned flags2;
};

// The seed of one roll of a unit's event: the wrapping sum of the week of the year,
// salt, the hash of the display name, the packed strength and fatigue, the packed
// (a1, a2) and (b1, b2), and the flag word.
std::uint32_t UnitEventSeed(const UnitState& unit, int a1, int a2, int b1, int b2, int salt);
