// The Melee layer: a melee begun against a hex, attackers added with their refusal texts,
// the checks before resolving, and the end of a melee.
#include "Melee.h"

#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Season.h"

// Prepares a melee step by step: CanBeginMelee chooses the defending hex, AddAttackers commits
// units from adjacent hexes, and ResolveRefusal makes the last check. The state lies in _melee and
// in the Committed flag of the attacking units, and ClearMelee resets both. A failed check stores
// its text through Refuse and returns false, and the Try methods hand that text out, with an empty
// text for success.
bool Melee::Refuse(const char* text)
{
    _refusal = text;
    return false;
}

Direction Melee::DirectionTo(int fromX, int fromY, int toX, int toY)
{
    return Direction::FromAdjacent(fromX, fromY, toX, toY);
}

// ---- Beginning ----

XCString& Melee::TryBeginMelee(XCString& out, int x, int y)
{
    // The stored refusal is read just after a failure, because a success does not clear the text
    // of an earlier one.
    out = CanBeginMelee(x, y, true) ? "" : _refusal;
    return out;
}

bool Melee::CanBeginMelee(int x, int y, bool phaseTest)
{
    // Without either of these rules a melee may begin in any phase.
    const bool phased = (_rules & (OptionalRule::ManualDefensiveFire | OptionalRule::OptionalMeleeResolution)) != 0;
    if (phaseTest && phased && _phase != MeleePhase)
        return Refuse("Can only initiate melee in Melee Phase");
    const bool seen = IsOnMap(x, y) && (UnitsShown(x, y) || IsFullySpotted(x, y));
    // A hex where nothing is seen can still be a target if it is known to be occupied or has a
    // bridge. The map test comes first because it guards the bridge lookup.
    if (!IsOnMap(x, y) || (!seen && !IsKnownOccupied(x, y) && _bridges[x][y].capacity == 0))
        return Refuse("No units in target hex");
    if (SideOfHex(x, y) == _side)
        return Refuse("Cannot melee against own units");
    // All refusals lie above this line, so a refused attempt leaves the current melee untouched.
    // Clearing must come before the new hex is stored, since it needs the old hex to find the
    // committed units.
    ClearMelee();
    _melee.defendingHex = HexPos(x, y);
    // For a hex known to be occupied, no defending force is worked out here.
    if (IsKnownOccupied(x, y))
        return true;
    if (seen)
        ComputeDefenderForce(x, y);
    else
        SetBridgeDefender(x, y);
    return true;
}

bool Melee::IsBridgeMelee() const
{
    const HexPos d = _melee.defendingHex;
    // Worked out from what is seen now, not stored, so the answer changes once the hex is spotted
    // or its units are shown.
    return IsOnMap(d.x, d.y) && !UnitsShown(d.x, d.y) && !IsFullySpotted(d.x, d.y) && !IsKnownOccupied(d.x, d.y);
}

void Melee::ClearMelee()
{
    // The hex (-1, -1), which stands for no melee, is off the map and skips the loop.
    if (IsOnMap(_melee.defendingHex.x, _melee.defendingHex.y))
        for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
            HexPos n;
            // Attackers must stand next to the defending hex, so clearing its neighbours reaches
            // the units committed from there.
            if (Neighbour(dir, _melee.defendingHex.x, _melee.defendingHex.y, n))
                ClearUnitFlagsInHex(n.x, n.y, UnitFlag::Committed);
        }
    _melee = MeleeState();
}

// ---- Adding attackers ----

XCString& Melee::TryAddToMelee(XCString& out, int x, int y, const int positions[], int count)
{
    out = AddAttackers(x, y, positions, count) ? "" : _refusal;
    return out;
}

bool Melee::AddAttackers(int x, int y, const int positions[], int count)
{
    const HexPos d = _melee.defendingHex;
    if (d == HexPos(-1, -1))
        return Refuse("No defending hex has been specified");
    if (SideOfHex(x, y) != _side)
        return Refuse("Cannot attack with units from other side");
    if (count == 0)
        return Refuse("No attacking units have been selected");
    if (!IsOnMap(x, y) || !DirectionTo(x, y, d.x, d.y).IsHexside())
        return Refuse("Cannot attack from non-adjacent hex");
    // The stacking tests compare with running totals, so these are brought up to date before the
    // first unit is checked.
    RecomputeForces();
    // The first refusal ends the call, but units accepted before it stay committed.
    for (UnitState* record : SelectedRecords(x, y, positions, count))
        if (!CanAddAttacker(x, y, *record))
            return false;
    return true;
}

bool Melee::CanAddAttacker(int x, int y, UnitState& unit)
{
    if (Record::HasFlags(unit, UnitFlag::Committed))
        return Refuse("Unit is already commited to attack");
    const int nation = unit.item ? unit.item->NationSlot() : -1;
    // A nation of -1 means no attacker has set one yet, so the first unit is free to do so.
    if (!Record::IsUncrewed(unit) && _melee.attackerNation != -1 && nation != _melee.attackerNation)
        return Refuse("Units of different nations cannot melee together");
    if (!CanMakeMoveInto(unit, x, y))
        return Refuse("Units cannot make move into attacking hex");
    if (Record::HasFlags(unit, UnitFlag::Meleed))
        return Refuse("Cannot attack with units that have already attacked");
    // Both checks have stored their own refusal text by the time they fail.
    if (!CanUnitAttack(unit) || !CheckAttackerPlacement(unit, x, y))
        return false;
    // Attacking a hex whose units have all fought already depends on an optional rule for the
    // attacker's arm.
    if (AllDefendersMeleed()) {
        if (Record::IsMountedCavalry(unit) && !(_rules & OptionalRule::MultipleCavalryMelees))
            return Refuse("Multiple Cavalry Melee optional rule not in effect");
        const bool foot = Record::IsInfantry(unit) || Record::IsDismountedCavalry(unit);
        if (foot && !(_rules & OptionalRule::MultipleInfantryMelees))
            return Refuse("Multiple Infantry Melee optional rule not in effect");
    }
    // The flag is set after the last test, so a refused unit does not count as a mover for the
    // next one.
    unit.flags |= UnitFlag::Committed;
    AddAttackerForce(unit, x, y, false);
    return true;
}

int Melee::CommittedNonLeaders(int x, int y) const
{
    return SumInHex(x, y, [](const UnitState& r) {
        return Record::HasFlags(r, UnitFlag::Committed) && !Record::IsLeader(r) ? 1 : 0;
    });
}

int Melee::CommittedStrength(int x, int y) const
{
    return SumInHex(x, y, [](const UnitState& r) {
        return Record::HasFlags(r, UnitFlag::Committed) && Record::IsUnit(r) ? r.strength : 0;
    });
}

bool Melee::CanMakeMoveInto(const UnitState& unit, int x, int y) const
{
    const HexPos d = _melee.defendingHex;
    const Direction toward = DirectionTo(x, y, d.x, d.y);
    // Counts the units already committed from this hex plus this one. Leaders do not add to the
    // number.
    const int movers = CommittedNonLeaders(x, y) + (Record::IsLeader(unit) ? 0 : 1);
    const int weight = BridgeWeightClass(unit);
    const bool column = Record::IsInTravel(unit);
    // The road helps units in column alone, and the two tests below let it overrule creek and
    // water.
    const bool road = column && CanUseRoad(x, y, d.x, d.y, movers, weight, true);
    if (CreekRoadCrossing(x, y, toward) && !road)
        return false;
    const bool water = Terrain(x, y) == TerrainType::Water || Terrain(d.x, d.y) == TerrainType::Water;
    if (water && _season != SeasonFrozen && !road)
        return false;
    // A cost of 0 means the move is impossible, not free. The one exception is an attack on an
    // undefended bridge.
    if (MoveCost(unit, x, y, toward, movers, false, weight) == 0 && !CanAttackBridge(movers, toward))
        return false;
    return !(Record::IsMountedCavalry(unit) && Terrain(d.x, d.y) == TerrainType::Chateau);
}

bool Melee::CanAttackBridge(int moverCount, Direction d) const
{
    const HexPos hex = _melee.defendingHex;
    const Bridge& bridge = _bridges[hex.x][hex.y];
    // The direction runs from the attacker to the bridge hex, while the bridge may list the
    // hexside at either end of that line.
    const bool along = bridge.hexsides.Contains(d) || bridge.hexsides.Contains(d.Opposite());
    const bool undefended = HexUnits(hex.x, hex.y).First() == nullptr || OnlyUncrewedGuns(hex.x, hex.y);
    // One mover at most: with a unit already committed from the hex, the count is 2 and this way
    // is closed.
    return moverCount == 1 && bridge.capacity > 0 && along && !IsKnownOccupied(hex.x, hex.y) && undefended;
}

bool Melee::CanUnitAttack(const UnitState& unit)
{
    if (Record::HasFlags(unit, UnitFlag::Fixed))
        return Refuse("Fixed unit cannot initiate melee");
    if (Record::IsRouted(unit))
        return Refuse("Cannot attack with units that have been routed");
    if (Record::IsGun(unit))
        return Refuse("Cannot attack with artillery");
    if (Record::IsInSquare(unit))
        return Refuse("Cannot attack with units that are in square");
    // Leaders and cavalry may attack while detached even under this rule.
    if (Record::HasFlags(unit, UnitFlag::Detached) && (_rules & OptionalRule::NoDetachedMelee) &&
        !Record::IsLeader(unit) && !Record::IsCavalry(unit))
        return Refuse("Detached units cannot melee attack");
    if (!unit.item || !unit.item->IsMapPiece())
        return Refuse("Non-fighting unit in attacking force");
    // The strength must exceed the limit; a unit exactly at it is refused.
    if (Record::IsUnit(unit) && unit.strength <= SmallestAttacker)
        return Refuse("Unit is too small to attack");
    return true;
}

bool Melee::CheckAttackerPlacement(const UnitState& unit, int x, int y)
{
    const HexPos d = _melee.defendingHex;
    const Direction toward = DirectionTo(x, y, d.x, d.y);
    // Attackers must have the defending hex on one of their two front hexsides; leaders and
    // skirmishers may attack in any direction.
    if (!Record::IsLeader(unit) && !Record::IsSkirmisher(unit) && !unit.facing.IsSelfOrClockwise(toward))
        return Refuse("Cannot attack when not facing defending hex");
    // The limit itself is allowed: with a maximum of 8 and 6 points committed, a unit of 2 fits
    // and one of 3 is refused.
    if (Record::IsUnit(unit) && _melee.attackerCounterPoints + CounterPoints(unit) > _parameters._maxCounters)
        return Refuse("Number of attacking units exceeds stacking limitations");
    if (_melee.attackerStackingStrength + StackStrength(unit) > _parameters._maxStacking)
        return Refuse("Total attacking force exceeds stacking limitations");
    if (_melee.defendersAllMounted) {
        if (Record::IsInfantry(unit) && !IsDisorderTerrain(d.x, d.y, true))
            return Refuse("Cannot melee attack mounted cavalry with infantry unless in obstructed terrain");
        // Tested after the terrain exception for infantry, so infantry in obstructed terrain must
        // be in column as well.
        if (!Record::IsInTravel(unit) || Record::IsSkirmisher(unit))
            return Refuse("Can melee attack mounted cavalry only with units in column");
    }
    return true;
}

bool Melee::AllDefendersMeleed() const
{
    const HexPos d = _melee.defendingHex;
    bool any = false;
    bool all = true;
    ForEachInHex(d.x, d.y, [&](const UnitState& r) {
        if (!Record::IsUnit(r))
            return;
        any = true;
        all = all && Record::HasFlags(r, UnitFlag::Meleed);
    });
    // A hex without units gives false: there, nobody has fought yet.
    return any && all;
}

// ---- Before resolving ----

bool Melee::SurroundedByChargers() const
{
    const HexPos d = _melee.defendingHex;
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        // Neighbours beyond the map's edge are passed over, so a hex at the edge can be surrounded
        // with fewer than six attacking hexes.
        if (!Neighbour(dir, d.x, d.y, n) || !IsOnMap(n.x, n.y))
            continue;
        bool committed = false;
        bool allBeyond = true;
        ForEachInHex(n.x, n.y, [&](const UnitState& r) {
            if (!Record::HasFlags(r, UnitFlag::Committed) || Record::IsLeader(r))
                return;
            committed = true;
            allBeyond = allBeyond && ExtraMovement(r) > 0;
        });
        // One neighbour without committed units, or with a committed unit that has no extra
        // movement, breaks the ring. Leaders neither fill a hex nor spoil it.
        if (!committed || !allBeyond)
            return false;
    }
    return true;
}

XCString& Melee::ResolveRefusal(XCString& out)
{
    const HexPos d = _melee.defendingHex;
    out = "";
    if (d == HexPos(-1, -1)) {
        out = "No defending hex has been specified";
        return out;
    }
    // The attacker total tested next must reflect the units as they stand now.
    RecomputeForces();
    // An empty text at the end means the melee can be resolved. A hex that has fought already is
    // refused unless it is known to be occupied or chargers surround it.
    if (_melee.attackerActual == 0)
        out = "No attacking units have been selected";
    else if (WasMeleed(d.x, d.y) && !IsKnownOccupied(d.x, d.y) && !SurroundedByChargers())
        out = "All units in defending hex have already meleed";
    return out;
}
