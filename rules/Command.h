// The Command layer of the engine object: at the start of each of a side's turns it lists
// the side's commanding leaders on the map, links each to the nearest superior among them,
// walks the chain of command from the top with one reproducible roll per leader, marks the
// leaders and units out of their commander's reach as detached and lets disordered units
// in command recover. It also answers a leader's command radius.
#pragma once

#include "HexPos.h"
#include "Supply.h"
#include "XCList.h"
#include "XCString.h"

#include <vector>

class Item;

class Command : public Supply {
public:
    Command() = default;
    ~Command() override = default;

    // Forgets the leaders (they point into the order of battle the load replaces), then
    // loads through the layers below.
    bool Load() override;

    // The leader's command radius by its formation's level; 0 (unlimited for the in-command
    // test) for other levels and, unless force is set, for a leader who commands nothing.
    int CommandRadius(const UnitState& leader, bool force) const;

protected:
    // Turn start of the side to move: leaders, superiors, the chain of command, then the
    // undisorder rolls, whose counting line the report gets.
    const XCString& CommandPhase(XCString& report, XCList<HexPos>& changedHexes);
    // Battle start: the same steps, the report discarded.
    void CommandAtStart();

private:
    // The tests' view of the layer's helpers and state.
    template <typename Engine> friend class CommandView;

    // One commanding leader of the side to move. Its record is looked up when used, so the
    // entry outlives moves, undo and eliminations.
    struct LeaderEntry {
        const Item* leader = nullptr;
        // Where the leader stood when last looked up.
        HexPos hex;
        // The formation of the nearest superior leader on the map; null for the top.
        Item* superior = nullptr;
    };

    // Lists the commanding leaders of the side to move, columns then rows, each hex from
    // the top; every leader of the side first leaves disorder.
    void RebuildLeaders();
    // Links every entry to the innermost formation of another entry that contains its own.
    void LinkSuperiors();
    // Rolls for the leaders under superior (null: the top leaders), who stands at (x, y) and
    // passes bonus down, and on down the chain.
    void CommandChain(const Item* superior, int bonus, int x, int y);
    // Sets the leader's command value and rolls for it; answers the bonus it passes down.
    int LeaderCommandRoll(UnitState& leader, int x, int y, int bonus, int counter);
    // The command distance in hexes of a superior formation: army, wing, corps or
    // division; 0 for a brigade or no formation.
    int CommandDistanceOf(const Item* formation) const;
    // Sets or clears the unit's detached mark; answers its commander's value, 0 when it has
    // none within reach or the commander is disordered.
    int InCommand(UnitState& unit, int x, int y);
    // The undisorder rolls of the side to move.
    const XCString& UndisorderUnits(XCString& report, XCList<HexPos>& changedHexes);

    // The second leaders of formations that have no commanding leader on the map or in the
    // reinforcements to come, one line each.
    XCString UncommandedSecondLeaders() const;
    // Every two commanding leaders of one formation on the map or to come.
    XCString DuplicateCommanders() const;

    static constexpr const char* DuplicateHeader = "The following leaders are duplicate:\n";

    XCList<LeaderEntry> _leaders;

    // The entry's leader record, found again where it now stands; null when it is gone.
    UnitState* LeaderRecord(LeaderEntry& entry);
    UnitState* LeaderIn(const Item* leader, int x, int y);
    // A commander of the unit's side next to (x, y) or in it who keeps the unit in command
    // although its own commander is out of reach; the hex where he stands.
    bool SeniorCommanderNear(const UnitState& unit, int x, int y, HexPos& hex) const;
    // The leader records on the map (columns, then rows, each hex from the top), then those
    // of the scheduled reinforcements.
    std::vector<const UnitState*> LeadersOnMapAndToCome() const;
    // The distance of the formation's level for its nation, brigades included or not.
    int LevelDistance(const Item* formation, bool brigades) const;

    // Formations whose subordinates the current chain has already walked.
    std::vector<const Item*> _walked;
};
