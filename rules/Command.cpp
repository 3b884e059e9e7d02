// The Command layer: the leaders of the side to move, the chain of command with its rolls,
// the in-command test and the undisorder rolls.
#include "Command.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "Item.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>

// The leader list is derived from the map and holds plain Item pointers, so entries from before
// the load are dropped; CommandPhase fills it again.
bool Command::Load()
{
    _leaders.Clear();
    return Supply::Load();
}

// The order matters. The superiors can be linked only once the list is complete, and the chain
// follows those links from the top, where the superior is null. The undisorder step comes last
// because InCommand reads the strength and disorder that the chain's rolls have just left on each
// leader.
const XCString& Command::CommandPhase(XCString& report, XCList<HexPos>& changedHexes)
{
    RebuildLeaders();
    LinkSuperiors();
    _walked.clear();
    CommandChain(nullptr, 0, 0, 0);
    return UndisorderUnits(report, changedHexes);
}

// Runs the full command phase for its effects on the records; the report and the list of changed
// hexes are discarded.
void Command::CommandAtStart()
{
    XCString report;
    XCList<HexPos> changedHexes;
    CommandPhase(report, changedHexes);
}

// Covers only hexes held by the side to move. Every leader there loses his disorder, but only
// commanding leaders enter the list, so only they can be disordered again by the rolls that
// follow.
void Command::RebuildLeaders()
{
    _leaders.Clear();
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side)
                continue;
            for (UnitState* record : HexRecords(x, y)) {
                if (!Record::IsLeader(*record))
                    continue;
                record->flags &= ~UnitFlag::Disordered;
                record->flags2 &= ~UnitFlag2::SelfDisordered;
                if (record->IsCommandingLeader())
                    _leaders.Append(LeaderEntry{record->item, HexPos(x, y), nullptr});
            }
        }
}

// Gives each listed leader the closest formation above his own that also has a leader in the list.
// If a division's corps has none, the division hangs directly under the army; with nobody above,
// the superior stays null and the leader starts a chain of his own.
void Command::LinkSuperiors()
{
    std::vector<Item*> formations;
    for (auto* entry = _leaders.First(); entry; entry = entry->_next) {
        const UnitState* leader = LeaderRecord(entry->_item);
        // A leader who is not found still adds a null, so that positions here keep matching the
        // list in the second pass.
        formations.push_back(leader ? leader->Formation() : nullptr);
    }
    std::size_t k = 0;
    for (auto* entry = _leaders.First(); entry; entry = entry->_next, ++k) {
        const Item* formation = formations[k];
        Item* superior = nullptr;
        for (std::size_t j = 0; j < formations.size() && formation; ++j) {
            Item* candidate = formations[j];
            // Skipping an equal formation keeps two commanders of the same formation from becoming
            // each other's superior.
            if (j == k || !candidate || candidate == formation || !candidate->Contains(formation))
                continue;
            // Among several, the innermost one, which all the others contain.
            if (!superior || superior->Contains(candidate))
                superior = candidate;
        }
        entry->_item.superior = superior;
    }
}

// Rolls for every leader directly under the given superior, then descends into each one's
// formation. The bonus is what the superior passed on, and x and y are his hex; at the top level
// all of them are 0.
void Command::CommandChain(const Item* superior, int bonus, int x, int y)
{
    // A distance of 0 means no limit, which is the case for the top level and for brigades.
    const int distance = CommandDistanceOf(superior);
    int counter = 0;
    for (auto* entry = _leaders.First(); entry; entry = entry->_next) {
        if (entry->_item.superior != superior)
            continue;
        UnitState* leader = LeaderRecord(entry->_item);
        if (!leader)
            continue;
        // Counts only the leaders found under this superior. The number goes into the roll's seed,
        // so a change in list order can change the results.
        ++counter;
        // Read after LeaderRecord, which may have corrected the entry's hex.
        const HexPos hex = entry->_item.hex;
        int passedIn = bonus;
        // The limit itself is still in range: with a distance of 5, a leader 5 hexes away keeps
        // the bonus, while one 6 hexes away is detached and rolls without it.
        if (superior && distance != 0 && distance < HexDistance(hex.x, hex.y, x, y)) {
            leader->flags |= UnitFlag::Detached;
            passedIn = 0;
        } else {
            leader->flags &= ~UnitFlag::Detached;
        }
        const int passedOn = LeaderCommandRoll(*leader, x, y, passedIn, counter);
        // Two commanders of one formation would walk its subordinates twice, and a file
        // full of them would multiply the walk at every level: each formation's
        // subordinates are walked once, from its first commander.
        const Item* formation = leader->Formation();
        // A leader without a formation must not descend: a null superior would start again at the
        // top level and recurse without end.
        if (!formation || std::find(_walked.begin(), _walked.end(), formation) != _walked.end())
            continue;
        _walked.push_back(formation);
        CommandChain(formation, passedOn, hex.x, hex.y);
    }
}

// Returns the bonus for the next level down. With a bonus of 1 and a strength of 4 by day the
// value is 5: a roll of 5 or less passes 2 on, while a higher one disorders the leader and passes
// 0. At night the same leader needs 4 or less.
int Command::LeaderCommandRoll(UnitState& leader, int x, int y, int bonus, int counter)
{
    // An isolated leader gets nothing from above, yet a successful roll of his own still passes 1
    // down.
    const int b = Record::HasFlags(leader, UnitFlag::Isolated) ? 0 : bonus;
    int rating = Record::HasFlags(leader, UnitFlag::AnonymousLeader) || !leader.item ? 1 : leader.item->Strength();
    if (IsNight())
        --rating;
    const int value = std::min(6, b + rating);
    // Stored on the record because InCommand later hands this value to the units he commands.
    leader.strength = value;
    SeedRandom(static_cast<int>(UnitEventSeed(leader, x, y, _turn, _phase, counter)), true);
    if (value >= DieRoll(6, true))
        return b + 1;
    leader.flags |= UnitFlag::Disordered;
    return 0;
}

// Looks up the command distance by formation level and nation. The result is 0 for no formation, a
// slot outside the table, an unlisted kind, or a brigade unless brigades are asked for; callers
// take 0 as no limit.
int Command::LevelDistance(const Item* formation, bool brigades) const
{
    if (!formation)
        return 0;
    const int slot = formation->NationSlot();
    if (slot < 0 || slot >= NationSlotCount)
        return 0;
    switch (formation->Kind()) {
    case KindArmy: return _parameters._commandDistance[CommandArmy][slot];
    case KindWing: return _parameters._commandDistance[CommandWing][slot];
    case KindCorps: return _parameters._commandDistance[CommandCorps][slot];
    case KindDivision: return _parameters._commandDistance[CommandDivision][slot];
    case KindBrigade: return brigades ? _parameters._commandDistance[CommandBrigade][slot] : 0;
    default: return 0;
    }
}

int Command::CommandDistanceOf(const Item* formation) const { return LevelDistance(formation, false); }

// Unlike CommandDistanceOf, this includes brigades. Without force, a leader who is not commanding
// gets 0.
int Command::CommandRadius(const UnitState& leader, bool force) const
{
    if (!force && !leader.IsCommandingLeader())
        return 0;
    return LevelDistance(leader.Formation(), true);
}

// Updates the unit's detached mark and returns what its leader adds to the undisorder roll. The
// first listed commander of its parent formation within radius decides; one who is too far away is
// passed over and the search goes on. A return of 0 does not by itself mean detached.
int Command::InCommand(UnitState& unit, int x, int y)
{
    for (auto* entry = _leaders.First(); entry; entry = entry->_next) {
        const UnitState* leader = LeaderRecord(entry->_item);
        if (!leader || !leader->CommandsParentOf(unit.item))
            continue;
        const int radius = CommandRadius(*leader, false);
        const HexPos hex = entry->_item.hex;
        if (radius == 0 || radius >= HexDistance(x, y, hex.x, hex.y)) {
            unit.flags &= ~UnitFlag::Detached;
            UpdateObjectiveHolder(x, y);
            // A disordered leader still keeps the unit in command but lends it no strength.
            return Record::IsDisordered(*leader) ? 0 : leader->strength;
        }
    }
    // With no commander of its own in reach, a unit can still be kept in command by a leader close
    // by, but without any bonus.
    HexPos hex;
    if (SeniorCommanderNear(unit, x, y, hex)) {
        unit.flags &= ~UnitFlag::Detached;
        UpdateObjectiveHolder(hex.x, hex.y);
        return 0;
    }
    unit.flags |= UnitFlag::Detached;
    return 0;
}

// Looks in the unit's own hex first, then in the neighbouring ones, and skips hexes not held by
// the unit's side. The hex is set only when the answer is true.
bool Command::SeniorCommanderNear(const UnitState& unit, int x, int y, HexPos& hex) const
{
    if (!unit.item)
        return false;
    const int side = SideOfSlot(unit.item->NationSlot());
    // Any leader of an army, wing or corps keeps a unit beside it in command, not only the
    // one commanding there; of a division only the unit's own commander does.
    const auto keepsInCommand = [&](const UnitState* record) {
        const Item* formation = Record::IsLeader(*record) ? record->Formation() : nullptr;
        if (!formation)
            return false;
        const ItemKind kind = formation->Kind();
        return kind == KindArmy || kind == KindWing || kind == KindCorps ||
               (kind == KindDivision && record->CommandsParentOf(unit.item));
    };
    std::vector<HexPos> near{HexPos(x, y)};
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (IsOnMap(x, y) && Neighbour(d, x, y, n))
            near.push_back(n);
    }
    for (const HexPos& h : near) {
        if (SideOfHex(h.x, h.y) != side)
            continue;
        const auto records = HexRecords(h.x, h.y);
        if (std::any_of(records.begin(), records.end(), keepsInCommand)) {
            hex = h;
            return true;
        }
    }
    return false;
}

// Goes through all units of the side to move, refreshes their command state and lets disordered
// ones recover. The report gives recoveries against attempts, and a hex is listed once however
// many of its units recover.
const XCString& Command::UndisorderUnits(XCString& report, XCList<HexPos>& changedHexes)
{
    int undisordered = 0;
    int checked = 0;
    const int dayBonus = IsNight() ? 0 : 1;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side)
                continue;
            bool changed = false;
            for (UnitState* unit : HexRecords(x, y)) {
                if (!Record::IsUnit(*unit))
                    continue;
                // Every unit's detached mark is brought up to date, disordered or not.
                const int value = InCommand(*unit, x, y) + dayBonus;
                if (!Record::IsDisordered(*unit))
                    continue;
                bool recovers = false;
                // A self-disordered unit recovers without a roll. Others must pass the parent test
                // and stand in a hex without a clash before they may roll; those that do not are
                // left out of the count of checked units.
                if (unit->flags2 & UnitFlag2::SelfDisordered) {
                    ++checked;
                    recovers = true;
                } else if (SkirmisherNearParent(*unit, x, y) && !HexHasClash(x, y)) {
                    ++checked;
                    // The running count is part of the seed, so the order in which hexes and units
                    // are visited affects the rolls.
                    SeedRandom(static_cast<int>(UnitEventSeed(*unit, x, y, _turn, _phase, checked)), true);
                    // A leader value of 4 by day makes 5, so 5 or less recovers; without a
                    // leader's help the value is 1 by day and 0 at night.
                    recovers = value >= DieRoll(6, true);
                }
                if (!recovers)
                    continue;
                Undisorder(*unit);
                ++undisordered;
                changed = true;
            }
            if (changed)
                changedHexes.Append(HexPos(x, y));
        }
    report = CountingLine(undisordered, " units undisordered out of ", checked);
    return report;
}

// Tries the remembered hex first and searches the map only if that fails, storing the new position
// in the entry. Null means the leader is not on the map, and callers skip him while his entry
// stays in the list.
UnitState* Command::LeaderRecord(LeaderEntry& entry)
{
    if (UnitState* record = LeaderIn(entry.leader, entry.hex.x, entry.hex.y))
        return record;
    // The leader has moved, or left the map with a move that undo may take back.
    HexPos moved;
    entry.hex = FindItemOnMap(entry.leader, moved, false) != 0 ? moved : HexPos();
    return LeaderIn(entry.leader, entry.hex.x, entry.hex.y);
}

// The pointer leads into the hex's own unit list, so changes made through it reach the map.
UnitState* Command::LeaderIn(const Item* leader, int x, int y)
{
    XCList<UnitState>* units = UnitList(x, y);
    for (auto* node = units ? units->First() : nullptr; node; node = node->_next)
        if (node->_item.item == leader && Record::IsLeader(node->_item))
            return &node->_item;
    return nullptr;
}

// Takes both sides, first from the map and then from the schedule. The pointers refer to records
// in those lists and hold only as long as the lists are not changed.
std::vector<const UnitState*> Command::LeadersOnMapAndToCome() const
{
    std::vector<const UnitState*> leaders;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            for (const UnitState* record : HexRecords(x, y))
                if (Record::IsLeader(*record))
                    leaders.push_back(record);
    for (const auto* node = _schedule.First(); node; node = node->_next)
        for (const auto* unit = node->_item.group.units.First(); unit; unit = unit->_next)
            if (Record::IsLeader(unit->_item))
                leaders.push_back(&unit->_item);
    return leaders;
}

// Names each second leader, unless acting higher, whose formation has no commanding leader either
// on the map or still to come; the text is empty if there are none.
XCString Command::UncommandedSecondLeaders() const
{
    const std::vector<const UnitState*> leaders = LeadersOnMapAndToCome();
    XCString lines;
    for (const UnitState* second : leaders) {
        if (!second->item->IsSecondChild() || Record::HasFlags(*second, UnitFlag::ActingHigher))
            continue;
        const Item* formation = second->Formation();
        const bool commanded = std::any_of(leaders.begin(), leaders.end(), [&](const UnitState* other) {
            return other->IsCommandingLeader() && other->Formation() == formation;
        });
        if (!commanded)
            lines += XCString("   ") + second->item->Name() + "\n";
    }
    return lines;
}

XCString Command::DuplicateCommanders() const
{
    std::vector<const UnitState*> commanders = LeadersOnMapAndToCome();
    std::erase_if(commanders, [](const UnitState* r) { return !r->IsCommandingLeader(); });
    XCString lines;
    // Each pair is compared once, so three commanders of one formation give three lines.
    for (std::size_t i = 0; i < commanders.size(); ++i)
        for (std::size_t j = i + 1; j < commanders.size(); ++j) {
            const Item* formation = commanders[i]->Formation();
            if (formation != commanders[j]->Formation())
                continue;
            lines += XCString("   ") + commanders[i]->DisplayName() + " and " + commanders[j]->DisplayName() + " in " +
                     formation->Name() + "\n";
        }
    // The header appears only above actual findings, so an empty result means no duplicates.
    return lines.Length() == 0 ? lines : XCString(DuplicateHeader) + lines;
}
