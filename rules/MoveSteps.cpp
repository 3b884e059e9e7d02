// The obstruction tests of a step, shared by the move commands and the path searches.
#include "Move.h"

#include "OptionalRule.h"
#include "Sides.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

// Abatis and trenches obstruct whatever the rules say. Terrain counts when the caller asks for the
// strict test or the column restriction is in force. A hex off the map does not obstruct.
bool Move::IsObstructedHex(int x, int y, bool strict) const
{
    if (!IsOnMap(x, y))
        return false;
    if (HasFortification(x, y, FortificationBits::Abatis | FortificationBits::Trench))
        return true;
    return (strict || (_rules & OptionalRule::ColumnMovementRestriction)) && IsDisorderTerrain(x, y, strict);
}

// Adds the hexside to the test of the hex, but in strict mode alone. Unlike ObstructedStep it
// takes abatis and trenches in the hex ahead into account.
bool Move::IsObstructedStep(int fromX, int fromY, int toX, int toY, bool strict) const
{
    if (IsObstructedHex(toX, toY, strict))
        return true;
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    return strict && d.IsHexside() && IsOnMap(fromX, fromY) && IsObstructedHexside(fromX, fromY, d, _season);
}

int Move::PlainStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const
{
    // The profile is compared by address, not by content: an equal copy of the kept profile does
    // not reach the memo.
    if (&profile == _keptProfile)
        return KeptStepCost(fromX, fromY, toX, toY, profile);
    // For a single non-leader the cost may hang on who stands in the hex ahead. That reading is
    // not noted on this path, so the list of answers is marked as incomplete.
    if (_roadReads && profile.nonLeaders == 1)
        _roadReads->complete = false;
    return BareStepCost(fromX, fromY, toX, toY, profile, profile.nonLeaders);
}

// The count of non-leaders is read only where the road rates are asked for: none always
// gets them, two or more never, and one only while the hex ahead lets him.
int Move::BareStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile, int moverCount) const
{
    // A cost of 0 means that the step cannot be made. Each refusal below returns it, and so do
    // steps between hexes that are not adjacent or not on the map.
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return 0;
    if (Terrain(toX, toY) == TerrainType::Blocked)
        return 0;
    const bool water = Terrain(fromX, fromY) == TerrainType::Water || Terrain(toX, toY) == TerrainType::Water;
    // Unfrozen water at either end needs a boat cost, a bridge that bears the weight, or a path
    // across this hexside.
    if (water && _season != SeasonFrozen && profile.boatCost == 0 &&
        !BridgeCarries(fromX, fromY, toX, toY, profile.weight) &&
        !Hex(fromX, fromY).Sides(HexsideLayer::Path).Contains(d))
        return 0;
    if (Terrain(toX, toY) == TerrainType::Chateau && (profile.cavalryLike || profile.artillery != 0))
        return 0;
    // Boats pay their flat cost into open water. For other hexes the profile goes on to the land
    // rates below.
    if (profile.boatCost != 0 && IsOpenWater(toX, toY))
        return profile.boatCost;
    const int n = moverCount;
    const int w = profile.weight;
    // Artillery is tested before the count of non-leaders, so guns get their own rates whatever
    // else is in the profile.
    if (profile.artillery != 0)
        return profile.cavalryLike ? HorseArtilleryMoveCost(fromX, fromY, d, n, w)
                                   : LimberedArtilleryMoveCost(fromX, fromY, d, n, w);
    if (profile.nonLeaders != 0) {
        if (profile.cavalryLike && profile.column)
            return CavalryMoveCost(fromX, fromY, d, n, w, profile.charging, false);
        if (profile.wagons)
            return SupplyWagonMoveCost(fromX, fromY, d, n, w);
        if (!profile.column)
            return LineMoveCost(fromX, fromY, profile.facing.IsHexside() ? profile.facing : d, d);
        return ColumnMoveCost(fromX, fromY, d, n, w);
    }
    // Leaders alone take the cavalry rate, and where that gives 0 the column rate, so they can
    // follow a column where cavalry cannot go.
    const int cavalry = CavalryMoveCost(fromX, fromY, d, n, w, profile.charging, false);
    return cavalry != 0 ? cavalry : ColumnMoveCost(fromX, fromY, d, n, w);
}

// The memo is opened at the first step priced: a query refused before its search prices none.
Move::StepCostsKept::StepCostsKept(const Move& move, const StepProfile& profile) : _move(move)
{
    // Closing the memo makes the next KeptStepCost open it anew for this profile. The profile is
    // held by pointer and must outlive this object. A map without hexes keeps none, as there would
    // be no entries to index.
    move._stepCosts.Close();
    if (move.Width() > 0 && move.Height() > 0)
        move._keptProfile = &profile;
}

Move::StepCostsKept::~StepCostsKept()
{
    // Sets the pointer to null instead of restoring an earlier one, so two of these objects must
    // not be nested on one Move.
    _move._keptProfile = nullptr;
    _move._stepCosts.Close();
}

// While this object lives, road answers are written into reads, which must therefore outlive it.
// Its end switches the noting off altogether, so it must not be nested either.
Move::RoadReadsNoted::RoadReadsNoted(const Move& move, RoadReads& reads) : _move(move) { move._roadReads = &reads; }

Move::RoadReadsNoted::~RoadReadsNoted() { _move._roadReads = nullptr; }

bool Move::NotedRoadRateAllowed(int toX, int toY) const
{
    const bool allowed = RoadRateAllowed(1, toX, toY, true);
    if (_roadReads) {
        // Hex and answer are packed into one number, with the answer in the lowest bit. On a map
        // 50 wide, hex (3, 2) has index 103, so an allowed road rate is noted as 207 and a refused
        // one as 206.
        const auto index =
            static_cast<std::uint32_t>(toY) * static_cast<std::uint32_t>(Width()) + static_cast<std::uint32_t>(toX);
        _roadReads->answers.push_back(2 * index + (allowed ? 1 : 0));
    }
    return allowed;
}

// Asks each noted question again on the present map and returns true if no answer changed. 207 on
// a width of 50 unpacks to index 103, hex (3, 2), allowed. The width is tested first because it is
// the divisor, and an empty list holds.
bool Move::RoadReadsHold(const std::vector<std::uint32_t>& answers) const
{
    const auto width = static_cast<std::uint32_t>(Width());
    return width > 0 && std::all_of(answers.begin(), answers.end(), [&](std::uint32_t answer) {
               const std::uint32_t index = answer / 2;
               return RoadRateAllowed(1, static_cast<int>(index % width), static_cast<int>(index / width), true) ==
                      ((answer & 1) != 0);
           });
}

// Gathers what the kept costs depend on apart from the movers. Weather enters by its move cost, so
// two kinds of weather with the same cost share a basis. The edit counts stand in for comparing
// the grids themselves.
StepCostMemo::Basis Move::StepCostBasis() const
{
    return {Width(),
            Height(),
            _season,
            _parameters.WeatherMoveCost(_weather),
            HexEdits(),
            _bridges.Edits(),
            BreastworkGrid().Edits(),
            FortificationGrid().Edits()};
}

void Move::OpenStepCosts(const StepProfile& profile) const
{
    const StepCostMemo::Basis basis = StepCostBasis();
    // A step's cost reads the bridges of its two hexes alone: when nothing but bridges
    // changed, only the steps into and out of the changed hexes are priced anew. Bridges are
    // often reached for writing and left as they were, and then every cost still holds.
    StepCostMemo::Basis kept = _stepCosts.KeptBasis();
    // With the new bridge count put into the copy, the comparison below ignores bridges and tests
    // the other fields. The size test makes sure the two bridge lists can be compared cell by
    // cell.
    kept.bridges = basis.bridges;
    if (kept == basis && _pricedBridges.size() == _bridges.Cells().size()) {
        if (!(_stepCosts.KeptBasis().bridges == basis.bridges))
            ForgetStepsAtChangedBridges();
        // The kept entries now agree with the present bridges, so the memo takes on the new basis
        // before Open is called with it.
        _stepCosts.Remark(basis);
    } else {
        // Something other than bridges changed, so the present bridges are copied as the state
        // from which the coming costs are priced.
        _pricedBridges.assign(_bridges.Cells().begin(), _bridges.Cells().end());
    }
    // One entry for each hex and direction. The factors are widened before multiplying so that a
    // large map cannot overflow int.
    const std::size_t entries = static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()) * HexsideCount;
    _stepCosts.Open(basis, _parameters, MoversOf(profile), entries);
}

void Move::ForgetStepsAtChangedBridges() const
{
    // The edit count may have risen although no cell differs. Then there is nothing to forget.
    if (_bridges.SameCells(_pricedBridges))
        return;
    const std::span<const Bridge> cells = _bridges.Cells();
    const auto height = static_cast<std::size_t>(Height());
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell] == _pricedBridges[cell])
            continue;
        _pricedBridges[cell] = cells[cell];
        // Cells run down each column in turn: with a height of 20, cell 45 is x 2, y 5.
        const int x = static_cast<int>(cell / height);
        const int y = static_cast<int>(cell % height);
        for (int side = 0; side < HexsideCount; ++side) {
            const Direction d = Direction::FromIndex(side);
            // A bridge affects steps in both directions, so the step out of the hex is dropped,
            // and below it the neighbour's step back in. At the map edge there is no neighbour and
            // just the first is dropped.
            _stepCosts.ForgetEntry(StepIndex(x, y, d));
            HexPos from;
            if (Neighbour(d, x, y, from))
                _stepCosts.ForgetEntry(StepIndex(from.x, from.y, d.Opposite()));
        }
    }
}

// Numbers the steps by column, row and direction, in the same column order as the bridge cells: on
// a height of 20, hex (2, 5) starts at 45 times HexsideCount. The direction must be a hexside and
// the hex on the map, or the index would point at another step.
std::size_t Move::StepIndex(int fromX, int fromY, Direction d) const
{
    return (static_cast<std::size_t>(fromX) * static_cast<std::size_t>(Height()) + static_cast<std::size_t>(fromY)) *
               HexsideCount +
           static_cast<std::size_t>(d.Index());
}

// Reduces a profile to what BareStepCost reads, so that profiles with equal prices compare equal.
// Counts of two or more become 2, and artillery is just present or absent. Strength, counters and
// goal are left out because they do not enter the price. A new field read by BareStepCost must be
// added here.
StepCostMemo::Movers Move::MoversOf(const StepProfile& profile)
{
    return {
        profile.boatCost, profile.weight, profile.cavalryLike, profile.artillery != 0, std::min(profile.nonLeaders, 2),
        profile.column,   profile.wagons, profile.charging,    profile.facing.Value()};
}

int Move::KeptStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const
{
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    // These steps have no valid index in the memo, so they are answered directly.
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return BareStepCost(fromX, fromY, toX, toY, profile, profile.nonLeaders);
    if (!_stepCosts.IsOpen())
        OpenStepCosts(profile);
    else if (!(MoversOf(profile) == _stepCosts.OpenMovers()))
        return UnkeptStepCost(fromX, fromY, toX, toY, profile);
    StepCostMemo::Entry16& entry = _stepCosts.Entry(StepIndex(fromX, fromY, d));
    if (entry == StepCostMemo::Unknown) {
        // For one non-leader both prices are kept: a count of 0 gives the one with road rates, a
        // count of 2 the one without. Neither depends on who stands in the hex ahead, so the entry
        // stays good when units move.
        const bool one = profile.nonLeaders == 1;
        const int withRoads = BareStepCost(fromX, fromY, toX, toY, profile, one ? 0 : profile.nonLeaders);
        const int withoutRoads = one ? BareStepCost(fromX, fromY, toX, toY, profile, 2) : withRoads;
        entry = StepCostMemo::Pack(withRoads, withoutRoads);
        // A pair of costs that cannot be packed leaves the entry unknown, and the step is priced
        // directly each time.
        if (entry == StepCostMemo::Unknown)
            return UnkeptStepCost(fromX, fromY, toX, toY, profile);
    }
    const int withRoads = StepCostMemo::WithRoads(entry);
    const int withoutRoads = StepCostMemo::WithoutRoads(entry);
    // When roads make no difference, the hex ahead is not asked about and no answer is noted that
    // could later fail to hold.
    if (withRoads == withoutRoads)
        return withRoads;
    return NotedRoadRateAllowed(toX, toY) ? withRoads : withoutRoads;
}

// Prices a step outside the memo. As in PlainStepCost, a single non-leader makes the noted answers
// incomplete.
int Move::UnkeptStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const
{
    if (_roadReads && profile.nonLeaders == 1)
        _roadReads->complete = false;
    return BareStepCost(fromX, fromY, toX, toY, profile, profile.nonLeaders);
}

// Returns 0 for steps that the search should not take, and otherwise leaves the price to
// PlainStepCost. Manual means that the side's AI mode is 0.
int Move::AIStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& profile) const
{
    const bool manual = AIMode(profile.side) == 0;
    const bool shown = UnitsShown(toX, toY);
    // A hex with shown enemies is closed to manual movers and wagons, unless it can be overrun or
    // taken by a charge.
    if ((manual || profile.wagons) && shown && SideOfHex(toX, toY) == OtherSide(profile.side) &&
        !IsOverrunnableHex(profile.nonLeaders, toX, toY) &&
        !IsChargeOverrunHex(profile.charging, fromX, fromY, toX, toY))
        return 0;
    // Going from one enemy zone of control straight into another is barred unless the weak zone
    // rule is on. This is asked for hexes without shown units.
    if (!shown && !(_rules & OptionalRule::WeakZoneOfControl) && InEnemyZoc(fromX, fromY, profile.side) &&
        InEnemyZoc(toX, toY, profile.side))
        return 0;
    if (!profile.facing.IsHexside()) {
        // For a manual mover the goal hex is exempt from the three limits below, so it can still
        // be reached when it lies in a known enemy zone.
        const bool manualAway = manual && !(HexPos(toX, toY) == profile.goal);
        const bool leadersOnly = profile.nonLeaders == 0;
        if ((manualAway || (!manual && (leadersOnly || profile.artillery != 0))) && !profile.charging &&
            profile.cautious && InKnownEnemyZoc(toX, toY, profile.side))
            return 0;
        if ((manualAway || (!manual && leadersOnly)) && InKnownEnemyZoc(fromX, fromY, -1) &&
            InKnownEnemyZoc(toX, toY, -1) && profile.column && profile.cautious)
            return 0;
        // A charge avoids obstructed steps unless the road can be used there.
        if ((manualAway || !manual) && profile.charging &&
            !CanUseRoad(fromX, fromY, toX, toY, profile.nonLeaders, profile.weight, true) &&
            IsObstructedStep(fromX, fromY, toX, toY, true))
            return 0;
    }
    return PlainStepCost(fromX, fromY, toX, toY, profile);
}

// Adds the stacking rules to AIStepCost. They matter where the hex ahead is held by the mover's
// own side. Any other hex goes straight on to AIStepCost.
int Move::GuidedStepCost(int fromX, int fromY, int toX, int toY, const StepProfile& p) const
{
    if (SideOfHex(toX, toY) != p.side || p.side < 0)
        return AIStepCost(fromX, fromY, toX, toY, p);
    // A nation of -1 accepts hexes of each nation on the side.
    if (p.nation != -1 && NationOfHex(toX, toY) != p.nation)
        return 0;
    // The goal hex is exempt from the stacking limits, unless a facing is set.
    const bool limitsApply = p.facing.IsHexside() || !(HexPos(toX, toY) == p.goal);
    if (limitsApply) {
        if (p.wagons && HasSupplyWagon(toX, toY))
            return 0;
        if (p.nonLeaders != 0 && p.strength + HexStackStrength(toX, toY) > _parameters._maxStacking)
            return 0;
        if (p.counters + HexCounterPoints(toX, toY) > _parameters._maxCounters)
            return 0;
    }
    if (p.facing.IsHexside())
        return AIStepCost(fromX, fromY, toX, toY, p);
    if (p.nonLeaders != 0) {
        const bool cavalryThere = HasMountedCavalry(toX, toY);
        // A charging profile passes through its own side's hexes just where mounted cavalry
        // stands, while foot units keep out of those hexes.
        if (p.charging && !cavalryThere)
            return 0;
        if (!p.charging && p.artillery == 0 && !p.wagons && !p.cavalryLike && cavalryThere)
            return 0;
    }
    if (p.cautious && !p.supportOnly && !OnlySupportUnits(toX, toY)) {
        const bool lineThere = HasLineInfantry(toX, toY);
        // Columns keep out of hexes with line infantry, and lines keep to them. Hexes with nothing
        // but support units are exempt from both.
        if (p.column ? lineThere : !lineThere)
            return 0;
    }
    const bool computer = AIMode(p.side) != 0;
    if (p.cautious && computer) {
        if (p.cavalryLike && HasSkirmishers(toX, toY))
            return 0;
        const int e = AIEnemyDistance(toX, toY);
        if (p.artillery != 0 && HasGunsOfSide(toX, toY, p.side, true) && e < AIMaxDistance() &&
            p.artillery + HexArtilleryStrength(toX, toY) > _parameters._extendedLineValue[ExtendedArtillery])
            return 0;
        if (!p.supportOnly && !p.cavalryLike && p.artillery == 0 && AINearDistance(p.side) >= e) {
            // The strength already in the line. Close to the enemy, skirmishers standing alone are
            // subtracted, so they do not keep a line from forming on their hex.
            int g = HexLineStrength(toX, toY);
            if (AICloseDistance() >= e && OnlySkirmishers(toX, toY))
                g -= SkirmisherStrength(toX, toY);
            const bool chateau = p.column || Terrain(toX, toY) == TerrainType::Chateau;
            // Multiplied before it is divided, so the percentage is not lost to rounding: 1800 at
            // 75 percent gives 1350. A mover of 800 is then refused by a line of 600 but not by
            // one of 500. A g of 0 passes whatever the mover's strength.
            const int limit = _parameters._maxStacking * (chateau ? AIChateauStackPercent() : AIStackPercent()) / 100;
            if (g != 0 && p.strength + g > limit)
                return 0;
        }
    }
    if (!p.cautious && computer && p.supportOnly &&
        p.strength + SkirmisherStrength(toX, toY) > _parameters._maxStacking / 8)
        return 0;
    return AIStepCost(fromX, fromY, toX, toY, p);
}

// Tells whether a mover of this kind can take the step without disorder. A step that cannot be
// made counts as not keeping order.
bool Move::StepKeepsOrder(int fromX, int fromY, int toX, int toY, OrderKind kind) const
{
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY) || IsOpenWater(toX, toY) ||
        HexsideBlocksMovement(fromX, fromY, d))
        return false;
    // These kinds are not disordered by entry, so no terrain needs to be looked at.
    if (kind == OrderBoats || kind == OrderArtillery || kind == OrderWagons || kind == OrderLeaders)
        return true;
    const HexPos to(toX, toY);
    return !EntryDisorders(fromX, fromY, to, d, kind, CanUseRoadAlong(fromX, fromY, to, d, 1, 1));
}

// The search's version of UnitStepDisorders, by kind of order instead of by record. It draws no
// random number, so the same step gives the same answer each time. Keep the two in line when a
// cause of disorder is changed.
bool Move::EntryDisorders(int fromX, int fromY, HexPos to, Direction d, OrderKind kind, bool road) const
{
    // Only cavalry and a line ask whether the step is obstructed.
    const auto obstructed = [&] {
        return IsDisorderTerrain(to.x, to.y, true) || IsObstructedHexside(fromX, fromY, d, _season);
    };
    if (kind == OrderCavalry && !road && obstructed())
        return true;
    const bool trench = HasFortification(to.x, to.y, FortificationBits::Trench) &&
                        !HasFortification(fromX, fromY, FortificationBits::Trench);
    // A road spares the other kinds from abatis and trenches, but not a line.
    if ((HasFortification(to.x, to.y, FortificationBits::Abatis) || trench) && (kind == OrderLine || !road))
        return true;
    // With the column rule on, rough ground settles the answer for all kinds but a line, and the
    // road decides it.
    if ((_rules & OptionalRule::ColumnMovementRestriction) && kind != OrderLine && IsDisorderTerrain(to.x, to.y, false))
        return !road;
    if (kind != OrderLine)
        return false;
    return obstructed() || IsNight();
}
