// The path-finder's tests before a search: a goal that only a few hexes, none of them the
// start, can step into, and a start and goal in different areas of the movers' class, have
// no path, which the solver would only learn by trying every hex it can reach.
#include "MinPath.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <type_traits>

namespace {

// The most hexes gathered backwards from the goal before the test gives up.
constexpr std::size_t GoalNeighbourhood = 8;

// The copy a map state keeps of a grid's cells.
template <typename Cell> std::vector<Cell> CopyOf(std::span<const Cell> cells)
{
    return std::vector<Cell>(cells.begin(), cells.end());
}

// Cells without padding are equal exactly when their bytes are: one pass over the memory in
// place of a comparison per field (the map state is compared before every refusal).
template <typename Cell> bool SameCells(const Cell* kept, std::span<const Cell> cells)
{
    static_assert(std::has_unique_object_representations_v<Cell>);
    return cells.empty() || std::memcmp(kept, cells.data(), cells.size_bytes()) == 0;
}

} // namespace

bool MinPath::MayReach(astar::State a, astar::State b)
{
    const HexPos from = HexOf(a);
    const HexPos goal = HexOf(b);
    if (!IsOnMap(from.x, from.y) || !IsOnMap(goal.x, goal.y))
        return true;
    if (!GoalMayBeEntered(from, goal))
        return false;
    return !AreasApply() || InOneArea(from, goal);
}

// The hexes from which the goal can be reached, gathered backwards over the query's own
// steps: when they are all found, few and without the start, no path leads to the goal.
bool MinPath::GoalMayBeEntered(HexPos from, HexPos goal)
{
    std::vector<HexPos> reaching{goal};
    for (std::size_t i = 0; i < reaching.size(); ++i) {
        if (reaching.size() > GoalNeighbourhood)
            return true;
        const HexPos to = reaching[i];
        for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
            HexPos before;
            if (!Neighbour(d, to.x, to.y, before) ||
                std::find(reaching.begin(), reaching.end(), before) != reaching.end() ||
                StepCost(before.x, before.y, to.x, to.y) <= 0)
                continue;
            if (before == from)
                return true;
            reaching.push_back(before);
        }
    }
    return false;
}

// The areas of a class are built once one of its searches has failed; a "no" is given only
// when the map is still the one they were built on.
bool MinPath::InOneArea(HexPos from, HexPos goal)
{
    const MinPathAreas::Key key = AreaKey();
    if (!_areas.HasFailed(key))
        return true;
    const Move::StepProfile bare = BareProfile();
    const auto mayStep = [this, &bare](HexPos a, HexPos b) { return BareStepMayBeTaken(a, b, bare); };
    const auto renew = [&] {
        RenewAreas();
        if (!_areas.Knows(key))
            _areas.Build(key, *this, mayStep);
    };
    if (!_areas.Checked(key)) {
        if (!MapStateHolds(_areasMap))
            renew();
        else if (!_areas.Knows(key))
            _areas.Build(key, *this, mayStep);
        _areas.MarkChecked(key);
    }
    if (_areas.MayJoin(key, from, goal, *this, mayStep))
        return true;
    if (MapStateHolds(_areasMap))
        return false;
    renew();
    _areas.MarkChecked(key);
    return _areas.MayJoin(key, from, goal, *this, mayStep);
}

void MinPath::RenewAreas()
{
    MapState& state = _areasMap;
    if (!MapStateHoldsBesideBridges(state) || state.bridges.size() != _bridges.Cells().size()) {
        _areas.Clear();
        _areasMap = TakeMapState();
        return;
    }
    const std::span<const Bridge> cells = _bridges.Cells();
    const auto height = static_cast<std::size_t>(Height());
    std::vector<HexPos> changed;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        if (cells[cell] == state.bridges[cell])
            continue;
        state.bridges[cell] = cells[cell];
        changed.emplace_back(static_cast<int>(cell / height), static_cast<int>(cell % height));
    }
    state.bridgesMark = _bridges.Edits();
    _areas.Restep(changed, *this, [this](const MinPathAreas::Key& key) -> MinPathAreas::MayStep {
        return [this, bare = BareProfileOf(key)](HexPos a, HexPos b) { return BareStepMayBeTaken(a, b, bare); };
    });
}

// Every step of these modes is refused or costs what PlainStepCost gives it with the
// query's profile (the fast and slow modes may add surcharges, never make a step of no
// plain cost possible).
bool MinPath::AreasApply() const
{
    return _mode == PathPlain || _mode == PathFast || _mode == PathSlow || _mode == PathUnobstructed;
}

MinPathAreas::Key MinPath::AreaKey() const
{
    const Move::StepProfile bare = BareProfile();
    return {bare.boatCost,  bare.weight,     bare.cavalryLike,
            bare.artillery, bare.nonLeaders, bare.column,
            bare.wagons,    bare.charging,   static_cast<int>(bare.facing.Value())};
}

Move::StepProfile MinPath::BareProfileOf(const MinPathAreas::Key& key)
{
    Move::StepProfile bare;
    bare.boatCost = key[0];
    bare.weight = key[1];
    bare.cavalryLike = key[2] != 0;
    bare.artillery = key[3];
    bare.nonLeaders = key[4];
    bare.column = key[5] != 0;
    bare.wagons = key[6] != 0;
    bare.charging = key[7] != 0;
    bare.facing = Direction(key[8]);
    return bare;
}

// A plain step reads only these fields of a profile. A boat cost matters only for being
// there, and the number of non-leaders only for the road rates (BareStepMayBeTaken).
Move::StepProfile MinPath::BareProfile() const
{
    Move::StepProfile bare;
    bare.boatCost = _profile.boatCost != 0 ? 1 : 0;
    bare.weight = _profile.weight;
    bare.cavalryLike = _profile.cavalryLike;
    bare.artillery = _profile.artillery != 0 ? 1 : 0;
    bare.nonLeaders = _profile.nonLeaders != 0 ? 2 : 0;
    bare.column = _profile.column;
    bare.wagons = _profile.wagons;
    bare.charging = _profile.charging;
    bare.facing = _profile.facing;
    return bare;
}

// One non-leader gets the road rates only while the hex ahead holds no other non-leader:
// the bare profile's two movers never get them, so each step along a road, a bridge or a
// ford is taken as possible for the movers whose costs know the road rates.
bool MinPath::BareStepMayBeTaken(HexPos from, HexPos to, const Move::StepProfile& bare) const
{
    if (PlainStepCost(from.x, from.y, to.x, to.y, bare) != 0)
        return true;
    if (bare.nonLeaders == 0)
        return false;
    const bool roadRates = bare.artillery != 0               ? true
                           : bare.cavalryLike && bare.column ? !bare.charging
                                                             : bare.wagons || bare.column;
    return roadRates &&
           (RoadConnects(from.x, from.y, to.x, to.y) || BridgeCarries(from.x, from.y, to.x, to.y, bare.weight) ||
            FordCrossing(from.x, from.y, to.x, to.y));
}

MinPath::MapState MinPath::TakeMapState() const
{
    MapState state;
    state.width = Width();
    state.height = Height();
    state.season = _season;
    state.hexes.reserve(static_cast<std::size_t>(Width()) * Height());
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            state.hexes.push_back(Hex(x, y));
    state.bridges = CopyOf(_bridges.Cells());
    state.breastworks = CopyOf(BreastworkGrid().Cells());
    state.fortifications = CopyOf(FortificationGrid().Cells());
    state.hexesMark = HexEdits();
    state.bridgesMark = _bridges.Edits();
    state.breastworksMark = BreastworkGrid().Edits();
    state.fortificationsMark = FortificationGrid().Edits();
    state.parameters = _parameters;
    return state;
}

bool MinPath::MapStateHolds(MapState& state) const
{
    return MapStateHoldsBesideBridges(state) &&
           EditStamp::Holds(state.bridgesMark, _bridges.Edits(), [&] { return _bridges.SameCells(state.bridges); });
}

bool MinPath::MapStateHoldsBesideBridges(MapState& state) const
{
    if (state.width != Width() || state.height != Height() || state.season != _season ||
        !(state.parameters == static_cast<const ParameterFields&>(_parameters)))
        return false;
    return EditStamp::Holds(state.hexesMark, HexEdits(), [&] { return SameHexes(state); }) &&
           EditStamp::Holds(state.breastworksMark, BreastworkGrid().Edits(),
                            [&] { return BreastworkGrid().SameCells(state.breastworks); }) &&
           EditStamp::Holds(state.fortificationsMark, FortificationGrid().Edits(),
                            [&] { return FortificationGrid().SameCells(state.fortifications); });
}

// The hexes are compared column by column; a column the map keeps in one run at once.
bool MinPath::SameHexes(const MapState& state) const
{
    const auto height = static_cast<std::size_t>(Height());
    for (int x = 0; x < Width() && height > 0; ++x) {
        const MapHex* column = &Hex(x, 0);
        const MapHex* kept = state.hexes.data() + static_cast<std::size_t>(x) * height;
        if (&Hex(x, Height() - 1) == column + (height - 1)) {
            if (!SameCells(kept, std::span<const MapHex>(column, height)))
                return false;
            continue;
        }
        for (int y = 0; y < Height(); ++y)
            if (!(kept[y] == Hex(x, y)))
                return false;
    }
    return true;
}
