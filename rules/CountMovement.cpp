// The movement half of the Count layer: step costs, road rates, bridges, facing and
// formation change costs, and the time of day.
#include "Count.h"

#include "HexGeometry.h"
#include "MovementAllowance.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The order matters to RoadCost, which charges the first of these layers it finds on a side.
constexpr HexsideLayer RoadLayers[] = {HexsideLayer::Road, HexsideLayer::Path, HexsideLayer::Pike, HexsideLayer::Rail};

int Layer(HexsideLayer layer) { return LayerIndex(layer); }
int TerrainIndex(TerrainType terrain) { return static_cast<int>(terrain); }

// The layers a step pays for crossing (all but the roads, which come first in layer order)
// in layer order, each with whether its feature lies on its own hex only; worked out once,
// as every weighed step asks. Their number is fixed, so that the loop over them is laid out
// in full.
constexpr int FirstCrossedLayer = static_cast<int>(std::size(RoadLayers));
// The crossing loops start at the index after the road layers. A road layer numbered beyond that
// would be charged as an obstacle, and the layer in its place would be passed over.
static_assert(std::all_of(std::begin(RoadLayers), std::end(RoadLayers),
                          [](HexsideLayer layer) { return LayerIndex(layer) < FirstCrossedLayer; }));
struct CrossedLayer {
    int index;
    bool oneSided;
};
constexpr std::size_t CrossedLayerCount = HexsideLayerCount - FirstCrossedLayer;
const std::array<CrossedLayer, CrossedLayerCount>& CrossedLayers()
{
    static const std::array<CrossedLayer, CrossedLayerCount> layers = [] {
        std::array<CrossedLayer, CrossedLayerCount> crossed{};
        for (std::size_t n = 0; n < CrossedLayerCount; ++n) {
            const int k = FirstCrossedLayer + static_cast<int>(n);
            crossed.at(n) = {k, IsOneSidedLayer(LayerOf(k))};
        }
        return crossed;
    }();
    return layers;
}

// Whether any layer a step pays for crossing lies on the side: most sides carry none, and
// the layers' bits are gathered without a test per layer.
bool CarriesCrossedFeature(const MapHex& hex, Direction d)
{
    // Or-ing the layers first leaves a single test against the side's bit. HexsideCost asks this
    // of both hexes, since a feature may be marked on either one.
    int bits = 0;
    for (int k = FirstCrossedLayer; k < HexsideLayerCount; ++k)
        bits |= hex.hexsides[static_cast<std::size_t>(k)].Bits();
    return (bits & d.Value()) != 0;
}

// The features' part of HexsideCost; -1 when a feature cannot be crossed.
int CrossedFeaturesCost(const MapHex& from, const MapHex& to, Direction d,
                        const std::array<int, HexsideLayerCount>& costs)
{
    // The neighbour stores the shared side under the opposite direction.
    const Direction back = d.Opposite();
    int cost = 0;
    for (const CrossedLayer& layer : CrossedLayers()) {
        const int k = layer.index;
        const bool fromHolds = from.hexsides[k].Contains(d);
        const bool toHolds = to.hexsides[k].Contains(back);
        if (!fromHolds && !toHolds)
            continue;
        // A zero in the table means closed, not free. It needs its own result, because a sum of 0
        // is what a side without features gives.
        if (costs[k] == 0)
            return -1;
        // A one-sided feature costs full price when it lies on the hex being left and half when it
        // lies on the hex entered: 4 against 2. Other layers are charged from the mark on the hex
        // being left; a mark on the far hex alone adds nothing, though it can still close the
        // side.
        if (!layer.oneSided)
            cost += fromHolds ? costs[k] : 0;
        else
            cost += fromHolds ? costs[k] : costs[k] / 2;
    }
    return cost;
}

bool TakesPartAsUnit(const UnitState& r) { return Record::IsUnit(r); }
bool TakesPartInAboutFace(const UnitState& r) { return Record::IsUnit(r) && !Record::IsSkirmisher(r); }
bool TakesPartInFacing(const UnitState& r)
{
    return (Record::IsUnit(r) || Record::IsOfKind(r, KindShip)) && !Record::IsSkirmisher(r);
}
// Looks at the formation at the time of the call, so a unit already in square when
// ChargeSquareCost runs pays nothing.
bool TakesPartInSquare(const UnitState& r) { return Record::IsUnit(r) && !Record::IsInSquare(r); }

} // namespace

// ---- Weather and the parts of a step ----

int Count::WeatherScaledCost(int value) const
{
    const int percent = _parameters.WeatherMoveCost(_weather);
    // Integer division can swallow a surcharge: 3 at 150 percent gives 4, but 1 at 120 percent
    // stays 1 and is raised to 2 below. Zero stays zero, which the step costs use for a step that
    // cannot be made.
    int scaled = value * percent / 100;
    if (percent > 100 && scaled == value && scaled != 0)
        ++scaled;
    // A step that can be made never becomes one that cannot.
    if (value != 0 && scaled <= 0)
        scaled = 1;
    return scaled;
}

// A High side stops everyone, even along a road. A creek stops movement unless it is frozen or one
// of the road layers, rail included, crosses the same side. Only the hex being left is looked at,
// and it must be on the map.
bool Count::HexsideBlocksMovement(int x, int y, Direction d) const
{
    const MapHex& hex = Hex(x, y);
    if (hex.Sides(HexsideLayer::High).Contains(d))
        return true;
    if (!hex.Sides(HexsideLayer::Creek).Contains(d) || _season == SeasonFrozen)
        return false;
    return std::none_of(std::begin(RoadLayers), std::end(RoadLayers),
                        [&](HexsideLayer layer) { return hex.Sides(layer).Contains(d); });
}

// The open counterpart of the creek test in HexsideBlocksMovement: the creek is there, but a road
// layer carries the step over it. RoadCost then charges the bridge price in place of the road's
// own.
bool Count::CreekRoadCrossing(int x, int y, Direction d) const
{
    const MapHex& hex = Hex(x, y);
    return _season != SeasonFrozen && hex.Sides(HexsideLayer::Creek).Contains(d) &&
           std::any_of(std::begin(RoadLayers), std::end(RoadLayers),
                       [&](HexsideLayer layer) { return hex.Sides(layer).Contains(d); });
}

bool Count::StreamRoadCrossing(int x, int y, Direction d) const
{
    const MapHex& hex = Hex(x, y);
    return _season != SeasonFrozen && hex.Sides(HexsideLayer::Stream).Contains(d) &&
           std::any_of(std::begin(RoadLayers), std::end(RoadLayers),
                       [&](HexsideLayer layer) { return hex.Sides(layer).Contains(d); });
}

bool Count::RoadConnects(int fromX, int fromY, int toX, int toY) const
{
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    return d.IsHexside() && IsOnMap(fromX, fromY) && RoadConnectsAlong(fromX, fromY, d);
}

// Rail is not among the layers tested, so a rail alone gives no road rate, though it does open a
// creek side in HexsideBlocksMovement.
bool Count::RoadConnectsAlong(int x, int y, Direction d) const
{
    const MapHex& hex = Hex(x, y);
    return hex.Sides(HexsideLayer::Pike).Contains(d) || hex.Sides(HexsideLayer::Road).Contains(d) ||
           hex.Sides(HexsideLayer::Path).Contains(d);
}

// Either end may be the water hex, so entering and leaving a ford both count. The path must be
// marked on the hex being left.
bool Count::FordCrossing(int fromX, int fromY, int toX, int toY) const
{
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    if (!d.IsHexside() || !IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return false;
    const bool water = Terrain(fromX, fromY) == TerrainType::Water || Terrain(toX, toY) == TerrainType::Water;
    return water && Hex(fromX, fromY).Sides(HexsideLayer::Path).Contains(d);
}

bool Count::BridgeCarries(int fromX, int fromY, int toX, int toY, int weight) const
{
    if (!IsOnMap(fromX, fromY) || !IsOnMap(toX, toY))
        return false;
    // Most hexes have no bridge: the step's side is needed only where one may carry.
    if (_bridges[fromX][fromY].capacity < weight && _bridges[toX][toY].capacity < weight)
        return false;
    const Direction d = Direction::FromAdjacent(fromX, fromY, toX, toY);
    return d.IsHexside() && BridgeCarriesAlong(fromX, fromY, HexPos(toX, toY), d, weight);
}

// A strong enough bridge in the hex being left decides alone, unless the step leads into water;
// then the bridge in the water hex has to carry. Both hexes must be on the map, as the bridge
// table is indexed without a check.
bool Count::BridgeCarriesAlong(int x, int y, HexPos to, Direction d, int weight) const
{
    const Bridge& from = _bridges[x][y];
    const Bridge& there = _bridges[to.x][to.y];
    if (from.capacity < weight && there.capacity < weight)
        return false;
    const auto along = [&](const Bridge& bridge) {
        // A bridge is entered at one end and left at the other, so either direction along its line
        // will do.
        return bridge.hexsides.Contains(d) || bridge.hexsides.Contains(d.Opposite());
    };
    if (from.capacity >= weight && Terrain(to.x, to.y) != TerrainType::Water)
        return along(from);
    return there.capacity >= weight && along(there);
}

// The result is compared with a bridge's capacity: one of 100 carries infantry, cavalry and
// leaders, but neither guns nor supply. The fallback of 1 passes any bridge that has capacity at
// all.
int Count::BridgeWeightClass(const UnitState& unit)
{
    if (!unit.item)
        return 1;
    switch (unit.item->Kind()) {
    case KindLeader: return 50;
    case KindSupply: return 150;
    case KindUnit:
        switch (unit.item->Arm()) {
        case ArmInfantry: return 50;
        case ArmCavalry: return 100;
        default: return 150;
        }
    default: return 1;
    }
}

int Count::SelectionBridgeWeight(int x, int y, const int positions[], int count) const
{
    // The heaviest member decides for the whole selection. An empty one weighs 1.
    int weight = 1;
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        weight = std::max(weight, BridgeWeightClass(*record));
    return weight;
}

bool Count::UnitBridgeCarries(int fromX, int fromY, int toX, int toY, const UnitState& unit) const
{
    return BridgeCarries(fromX, fromY, toX, toY, BridgeWeightClass(unit));
}

bool Count::SelectionBridgeCarries(int fromX, int fromY, int toX, int toY, const int positions[], int count) const
{
    return BridgeCarries(fromX, fromY, toX, toY, SelectionBridgeWeight(fromX, fromY, positions, count));
}

// Two or more movers never get the road rate, and none always do. A single mover needs a target
// hex without non-leaders, or an enemy-held one where the caller permits that.
bool Count::RoadRateAllowed(int moverCount, int toX, int toY, bool enemyAllowed) const
{
    if (moverCount == 0)
        return true;
    if (moverCount > 1)
        return false;
    if (enemyAllowed && SideOfHex(toX, toY) == OtherSide(_side))
        return true;
    return NonLeaderCount(toX, toY) == 0;
}

bool Count::CanUseRoad(int fromX, int fromY, int toX, int toY, int moverCount, int weight, bool enemyAllowed) const
{
    // The map's part first: most steps have no road, and the other asks the hex's units. A
    // ford is a path across water, so RoadConnects answers for it too.
    return (RoadConnects(fromX, fromY, toX, toY) || BridgeCarries(fromX, fromY, toX, toY, weight)) &&
           RoadRateAllowed(moverCount, toX, toY, enemyAllowed);
}

// For callers that already hold a valid target and side from StepTarget. Unlike CanUseRoad it
// always lets a single mover use the road into an enemy hex.
bool Count::CanUseRoadAlong(int x, int y, HexPos to, Direction d, int moverCount, int weight) const
{
    return (RoadConnectsAlong(x, y, d) || BridgeCarriesAlong(x, y, to, d, weight)) &&
           RoadRateAllowed(moverCount, to.x, to.y, true);
}

bool Count::HasRoad(int x, int y) const
{
    if (!IsOnMap(x, y))
        return false;
    const MapHex& hex = Hex(x, y);
    return std::any_of(std::begin(RoadLayers), std::end(RoadLayers),
                       [&](HexsideLayer layer) { return !hex.Sides(layer).IsEmpty(); });
}

// Returns -1 when the side cannot be crossed; 0 is a normal result for a level side with nothing
// on it. The value is not yet scaled for weather, so callers can add terrain first and round once.
int Count::HexsideCost(int fromX, int fromY, int toX, int toY, Direction d,
                       const std::array<int, HexsideLayerCount>& costs, int climbCost) const
{
    const MapHex& from = Hex(fromX, fromY);
    const MapHex& to = Hex(toX, toY);
    const Direction back = d.Opposite();
    int cost = 0;
    if (CarriesCrossedFeature(from, d) || CarriesCrossedFeature(to, back)) {
        cost = CrossedFeaturesCost(from, to, d, costs);
        if (cost < 0)
            return -1;
    }
    // Works on either hex count, but are charged once even when both have them.
    if (Breastworks(fromX, fromY).Contains(d) || Breastworks(toX, toY).Contains(back))
        cost += _parameters._breastworksCrossingCost;
    // Fortifications are those of the hex entered, and abatis hide a trench: the two are never
    // added together.
    if (HasFortification(toX, toY, FortificationBits::Abatis))
        cost += _parameters._abatisMovement;
    else if (HasFortification(toX, toY, FortificationBits::Trench))
        cost += _parameters._trenchMovement;
    const int climb = (to.level - from.level) * climbCost;
    // Going down costs half of going up. With climbCost 3, two levels up add 6; two levels down
    // make climb -6 and add 3.
    cost += to.level - from.level >= 1 ? climb : -climb / 2;
    return cost;
}

// The order of the tests matters: the map check guards the hex lookups, and Neighbour fills in the
// target. Callers may read it only when the result is true.
bool Count::StepTarget(int x, int y, Direction d, HexPos& to) const
{
    return IsOnMap(x, y) && Neighbour(d, x, y, to) && !HexsideBlocksMovement(x, y, d);
}

int Count::TerrainCost(MoverClass table, HexPos to) const
{
    // Frozen water is priced as a field, in line with IsOpenTerrain, which also counts it as open.
    TerrainType terrain = Terrain(to.x, to.y);
    if (terrain == TerrainType::Water && _season == SeasonFrozen)
        terrain = TerrainType::Field;
    return _parameters._terrainMoveCost[table][TerrainIndex(terrain)];
}

// Horse guns move over most ground at the cavalry price, but marsh, chateau and rough ground cost
// them what they cost other artillery.
int Count::HorseArtilleryTerrainCost(HexPos to) const
{
    switch (Terrain(to.x, to.y)) {
    case TerrainType::Marsh:
    case TerrainType::Chateau:
    case TerrainType::Rough: return TerrainCost(MoverArtillery, to);
    default: return TerrainCost(MoverCavalry, to);
    }
}

// ---- Step costs of each mover ----

int Count::LineMoveCost(int x, int y, Direction facing, Direction d) const
{
    HexPos to;
    if (!StepTarget(x, y, d, to))
        return 0;
    const int terrain = TerrainCost(MoverLineInfantry, to);
    // Closed terrain ends it here; otherwise hexside or rear costs would turn the zero into a step
    // that can be made.
    if (terrain == 0)
        return 0;
    const int hexside = HexsideCost(x, y, to.x, to.y, d, _parameters._hexsideMoveCost[MoverLineInfantry],
                                    _parameters._elevationMoveCost[MoverLineInfantry]);
    if (hexside < 0)
        return 0;
    // A step outside the facing's arc pays a surcharge. It is added before scaling, so terrain 2,
    // hexside 1 and rear 1 at 150 percent cost 6.
    const int rear = IsInArc(x, y, facing, to.x, to.y) ? 0 : _parameters._rearMove;
    return WeatherScaledCost(terrain + hexside + rear);
}

// The price of a step that takes the road rate. It stands in place of terrain, hexside and
// climbing costs, none of which are added here.
int Count::RoadCost(int x, int y, HexPos to, Direction d, const MoverCosts& mover) const
{
    const auto& roads = _parameters._hexsideMoveCost[mover.roadTable];
    // Extra for wading, taken from the stream entry of the mover's table. It is added to paths
    // only, which are what form a ford.
    const int water = Terrain(to.x, to.y) == TerrainType::Water
                          ? _parameters._hexsideMoveCost[mover.waterTable][Layer(HexsideLayer::Stream)]
                          : 0;
    if (CreekRoadCrossing(x, y, d))
        return WeatherScaledCost(_parameters._bridgeMoveCost);
    const MapHex& hex = Hex(x, y);
    for (HexsideLayer layer : RoadLayers) {
        if (!hex.Sides(layer).Contains(d))
            continue;
        int cost = roads[Layer(layer)];
        // A path closed to this mover must stay at zero; adding the water cost would open it.
        if (layer == HexsideLayer::Path && cost != 0)
            cost += water;
        return WeatherScaledCost(cost);
    }
    // Reached when no road layer lies on the side, which means a bridge alone gave the road rate.
    return WeatherScaledCost(_parameters._bridgeMoveCost);
}

int Count::CrossCountryCost(int x, int y, HexPos to, Direction d, const MoverCosts& mover) const
{
    // Off the road, roadTable serves as the terrain table as well.
    const int terrain = mover.horseArtillery ? HorseArtilleryTerrainCost(to) : TerrainCost(mover.roadTable, to);
    if (terrain == 0)
        return 0;
    const int hexside = HexsideCost(x, y, to.x, to.y, d, _parameters._hexsideMoveCost[mover.hexsideTable],
                                    _parameters._elevationMoveCost[mover.hexsideTable]);
    // Turns the -1 of HexsideCost into the 0 by which step costs report an impossible step.
    return hexside < 0 ? 0 : WeatherScaledCost(terrain + hexside);
}

// The shared path of all movers that can use roads. StepTarget comes first, so no road opens a
// barred side. If the road rate is refused, the step falls back to the cross-country price and is
// not forbidden.
int Count::RoadRateMoveCost(int x, int y, Direction d, int moverCount, int weight, const MoverCosts& mover,
                            bool roadsAllowed) const
{
    HexPos to;
    if (!StepTarget(x, y, d, to))
        return 0;
    if (roadsAllowed && CanUseRoadAlong(x, y, to, d, moverCount, weight))
        return RoadCost(x, y, to, d, mover);
    return CrossCountryCost(x, y, to, d, mover);
}

int Count::ColumnMoveCost(int x, int y, Direction d, int moverCount, int weight) const
{
    const MoverCosts mover{MoverColumnInfantry, MoverColumnInfantry, MoverColumnInfantry, false};
    return RoadRateMoveCost(x, y, d, moverCount, weight, mover, true);
}

int Count::LimberedArtilleryMoveCost(int x, int y, Direction d, int moverCount, int weight) const
{
    const MoverCosts mover{MoverArtillery, MoverArtillery, MoverArtillery, false};
    return RoadRateMoveCost(x, y, d, moverCount, weight, mover, true);
}

int Count::SupplyWagonMoveCost(int x, int y, Direction d, int moverCount, int weight) const
{
    const MoverCosts mover{MoverSupplyWagon, MoverSupplyWagon, MoverSupplyWagon, false};
    return RoadRateMoveCost(x, y, d, moverCount, weight, mover, true);
}

int Count::HorseArtilleryMoveCost(int x, int y, Direction d, int moverCount, int weight) const
{
    // Mixes the cavalry and artillery tables. The final flag sends off-road terrain through
    // HorseArtilleryTerrainCost.
    const MoverCosts mover{MoverCavalry, MoverArtillery, MoverArtillery, true};
    return RoadRateMoveCost(x, y, d, moverCount, weight, mover, true);
}

// A charge gives up the road rate. Beyond the allowance a step into open terrain costs a flat 1,
// without hexside, climbing or weather costs, and other ground is closed.
int Count::CavalryMoveCost(int x, int y, Direction d, int moverCount, int weight, bool charging,
                           bool beyondAllowance) const
{
    const MoverCosts mover{MoverCavalry, MoverCavalry, MoverCavalry, false};
    if (!beyondAllowance)
        return RoadRateMoveCost(x, y, d, moverCount, weight, mover, !charging);
    HexPos to;
    if (!StepTarget(x, y, d, to))
        return 0;
    if (!charging && CanUseRoadAlong(x, y, to, d, moverCount, weight))
        return RoadCost(x, y, to, d, mover);
    return IsOpenTerrain(to.x, to.y) ? 1 : 0;
}

// Prices one step for one unit, with 0 for a step it cannot make. Units in line go through
// LineMoveCost, which knows no roads, so moverCount and weight have no effect on them.
int Count::MoveCost(const UnitState& unit, int x, int y, Direction d, int moverCount, bool withBoats, int weight) const
{
    HexPos to;
    // Boats are tried before the ordinary rules, so the barriers in StepTarget do not apply. The
    // crossing takes half the allowance: 5 points of 10. A bridge that carries the weight, or ice,
    // leaves the step to the rules below.
    if (withBoats && IsOnMap(x, y) && Neighbour(d, x, y, to) && Terrain(to.x, to.y) == TerrainType::Water &&
        _season != SeasonFrozen && !BridgeCarries(x, y, to.x, to.y, weight))
        return MovementAllowance(_parameters, unit, false) / 2;
    if (!unit.item)
        return 0;
    const bool travel = Record::IsInTravel(unit);
    switch (unit.item->Kind()) {
    case KindLeader: {
        const int cost = CavalryMoveCost(x, y, d, moverCount, weight, false, false);
        // Leaders ride at the cavalry price, and where cavalry cannot go they follow the column's.
        return cost != 0 ? cost : ColumnMoveCost(x, y, d, moverCount, weight);
    }
    case KindSupply: return SupplyWagonMoveCost(x, y, d, moverCount, weight);
    case KindShip: return 1;
    case KindUnit: break;
    default: return 0;
    }
    switch (unit.item->Arm()) {
    case ArmInfantry:
        if (travel)
            return ColumnMoveCost(x, y, d, moverCount, weight);
        // Infantry in line with the Moving flag pays three times the price; an impossible step
        // stays 0.
        return LineMoveCost(x, y, unit.facing, d) * ((unit.flags2 & UnitFlag2::Moving) ? 3 : 1);
    // Guns move only in travel formation.
    case ArmArtillery: return travel ? LimberedArtilleryMoveCost(x, y, d, moverCount, weight) : 0;
    case ArmCavalry:
        if (!travel)
            return LineMoveCost(x, y, unit.facing, d);
        // Extra movement exists only during a charge, so the flat rate past the allowance is never
        // reached here by cavalry that is not charging.
        return CavalryMoveCost(x, y, d, moverCount, weight, Record::IsCharging(unit), ExtraMovement(unit) != 0);
    case ArmHorseArtillery: return travel ? HorseArtilleryMoveCost(x, y, d, moverCount, weight) : 0;
    default: return 0;
    }
}

// The lowest price for column infantry to enter the hex, whichever side it comes from: hexsides,
// slopes and the rule on road use are left out. With terrain 4 and a pike at 1 the base is 1.
int Count::EntryCostByRoad(int x, int y) const
{
    if (!IsOnMap(x, y))
        return 0;
    const auto& column = _parameters._hexsideMoveCost[MoverColumnInfantry];
    const MapHex& hex = Hex(x, y);
    int cost = _parameters._terrainMoveCost[MoverColumnInfantry][TerrainIndex(hex.terrain)];
    for (HexsideLayer layer : RoadLayers) {
        if (hex.Sides(layer).IsEmpty())
            continue;
        int road = column[Layer(layer)];
        if (layer == HexsideLayer::Path && road != 0 && hex.terrain == TerrainType::Water)
            road += column[Layer(HexsideLayer::Stream)];
        cost = std::min(cost, road);
    }
    return WeatherScaledCost(cost);
}

bool Count::IsOpenTerrain(int x, int y) const
{
    if (!IsOnMap(x, y))
        return false;
    const TerrainType terrain = Terrain(x, y);
    return terrain == TerrainType::Clear || terrain == TerrainType::Field ||
           (terrain == TerrainType::Water && _season == SeasonFrozen);
}

bool Count::OpenHexInDirections(int x, int y, DirectionSet directions) const
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos to;
        if (directions.Contains(d) && IsOnMap(x, y) && Neighbour(d, x, y, to) && IsOpenTerrain(to.x, to.y))
            return true;
    }
    return false;
}

// Searches the neighbouring hexes, not the unit's own, and returns the first bridge below full
// capacity in the order given. (-1, -1) means none, so callers must test for it.
HexPos Count::RepairableBridgeAmong(int x, int y, const std::vector<Direction>& directions) const
{
    for (Direction d : directions) {
        HexPos to;
        if (d.IsHexside() && IsOnMap(x, y) && Neighbour(d, x, y, to) && HasBridge(to.x, to.y) &&
            _bridges[to.x][to.y].capacity < FullBridge)
            return to;
    }
    return HexPos(-1, -1);
}

HexPos Count::RepairableBridgeAhead(const UnitState& unit, int x, int y) const
{
    // A facing covers two hexes ahead, its own side and the next one clockwise. The first has
    // priority.
    return RepairableBridgeAmong(x, y, {unit.facing, unit.facing.Clockwise()});
}

HexPos Count::RepairableBridgeAdjacent(int x, int y) const
{
    return RepairableBridgeAmong(x, y,
                                 {Direction::Up, Direction::UpRight, Direction::DownRight, Direction::Down,
                                  Direction::DownLeft, Direction::UpLeft});
}

// ---- Facing and formation changes ----

int Count::FacingCost(const UnitState& unit, const std::array<int, FacingArmCount>& costs) const
{
    // Ships pay a flat 1 whatever the table or the weather says.
    if (Record::IsOfKind(unit, KindShip))
        return 1;
    // Must come before the arm is read, as other kinds of record do not belong in the table.
    if (!Record::IsUnit(unit))
        return 0;
    switch (unit.item->Arm()) {
    case ArmInfantry: return WeatherScaledCost(costs[FacingInfantry]);
    case ArmCavalry: return WeatherScaledCost(costs[FacingCavalry]);
    case ArmArtillery:
    case ArmHorseArtillery: return WeatherScaledCost(costs[FacingArtillery]);
    default: return 0;
    }
}

int Count::AboutFaceCost(const UnitState& unit) const { return FacingCost(unit, _parameters._aboutFaceCost); }
int Count::ChangeFacingCost(const UnitState& unit) const { return FacingCost(unit, _parameters._facingCost); }

// Mounted cavalry and units in square are measured by the infantry allowance, the scale on which
// ChargeFormationCost books the points of cavalry leaving travel formation.
int Count::FormationChangeBase(const UnitState& unit) const
{
    if (Record::IsInSquare(unit) || Record::IsMountedCavalry(unit))
        return _parameters._allowance[AllowInfantry];
    return MovementAllowance(_parameters, unit, false);
}

// The half is rounded down before weather is applied: an allowance of 9 costs 4.
int Count::FormationChangeCost(const UnitState& unit) const { return WeatherScaledCost(FormationChangeBase(unit) / 2); }

int Count::SquareChangeCost(const UnitState&) const
{
    return WeatherScaledCost(_parameters._allowance[AllowInfantry] / 2);
}

int Count::ExtendedLineChangeCost(const UnitState& unit) const
{
    return WeatherScaledCost(MovementAllowance(_parameters, unit, false) * 3 / 4);
}

// How many cavalry points one infantry point is worth: allowances of 12 and 6 give 2. The result 0
// tells callers not to convert, and saves them from dividing by it.
double Count::CavalryScale(const UnitState& unit) const
{
    const int infantry = _parameters._allowance[AllowInfantry];
    return infantry > 0 ? static_cast<double>(CavalryAllowance(_parameters, unit)) / infantry : 0.0;
}

bool Count::HasPointsForFormationChange(const UnitState& unit) const
{
    double used = unit.movementUsed;
    if (Record::IsCavalry(unit)) {
        const double scale = CavalryScale(unit);
        // Without allowances there is no scale to move between: the points stay as they are.
        if (scale > 0.0)
            used = Record::IsInTravel(unit) ? used / scale : used * scale;
    }
    return FormationChangeBase(unit) >= FormationChangeCost(unit) + static_cast<int>(std::trunc(used));
}

// Charges each selected unit that the filter accepts and tires it as for a move. The cost is
// worked out from the record as it stands, before its points are raised.
template <typename Cost>
void Count::ChargeCost(int x, int y, const int positions[], int count, bool (*takesPart)(const UnitState&), Cost cost)
{
    const bool night = IsNight();
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (!takesPart(*record))
            continue;
        const int points = cost(*record);
        record->movementUsed += points;
        // A change that costs nothing brings no fatigue.
        if (points != 0)
            MoveFatigue(*record, night);
    }
}

void Count::ChargeAboutFaceCost(int x, int y, const int positions[], int count)
{
    ChargeCost(x, y, positions, count, TakesPartInAboutFace, [this](const UnitState& r) { return AboutFaceCost(r); });
}

void Count::ChargeFacingCost(int x, int y, const int positions[], int count)
{
    ChargeCost(x, y, positions, count, TakesPartInFacing, [this](const UnitState& r) { return ChangeFacingCost(r); });
}

// Two passes: cavalry points are first moved to the scale of the new formation, then the cost is
// added on that scale. At scale 2, 6 points used become 3, and a cost of 3 brings them back to 6.
// Call it while the records still show the old formation, since IsInTravel decides the direction
// of the conversion.
void Count::ChargeFormationCost(int x, int y, const int positions[], int count)
{
    for (UnitState* record : SelectedRecords(x, y, positions, count)) {
        const double scale = CavalryScale(*record);
        if (Record::IsCavalry(*record) && scale > 0.0) {
            const double used = record->movementUsed;
            record->movementUsed =
                static_cast<int>(std::trunc(Record::IsInTravel(*record) ? used / scale : used * scale));
        }
    }
    ChargeCost(x, y, positions, count, TakesPartAsUnit, [this](const UnitState& r) { return FormationChangeCost(r); });
}

void Count::ChargeSquareCost(int x, int y, const int positions[], int count)
{
    ChargeCost(x, y, positions, count, TakesPartInSquare, [this](const UnitState& r) { return SquareChangeCost(r); });
}

void Count::ChargeExtendedLineCost(int x, int y, const int positions[], int count)
{
    ChargeCost(x, y, positions, count, TakesPartAsUnit,
               [this](const UnitState& r) { return ExtendedLineChangeCost(r); });
}

// ---- Charges and selections ----

int Count::ExtraMovement(const UnitState& unit) const
{
    // Only a charge that has not yet come to melee can overrun its allowance. With an allowance of
    // 12, 14 points used give 2, while exactly 12 give 0.
    if (!Record::IsCharging(unit) || Record::HasFlags(unit, UnitFlag::Meleed))
        return 0;
    return std::max(0, unit.movementUsed - CavalryAllowance(_parameters, unit));
}

int Count::SelectionExtraMovement(int x, int y, const int positions[], int count) const
{
    // Reports the first overrun found in the selection, neither the largest nor the sum.
    for (const UnitState* record : SelectedRecords(x, y, positions, count))
        if (!Record::IsLeader(*record) && ExtraMovement(*record) != 0)
            return ExtraMovement(*record);
    return 0;
}

// Each non-leader must be past its allowance and have the target on one of its two front sides.
// Leaders neither help nor hinder, and a selection of leaders alone gives false.
bool Count::SelectionAllExtraMove(int x, int y, const int positions[], int count, int toX, int toY) const
{
    const Direction d = Direction::FromAdjacent(x, y, toX, toY);
    bool any = false;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (Record::IsLeader(*record))
            continue;
        any = true;
        if (!record->facing.IsSelfOrClockwise(d) || ExtraMovement(*record) == 0)
            return false;
    }
    return any;
}

bool Count::SelectionAllFlagged(int x, int y, const int positions[], int count) const
{
    bool any = false;
    for (const UnitState* record : SelectedRecords(x, y, positions, count)) {
        if (Record::IsLeader(*record))
            continue;
        any = true;
        // Boats count only with units in travel formation; one unit that fails either test settles
        // it for the selection.
        if (!Record::HasFlags(*record, UnitFlag::CarriesBoats) || !Record::IsInTravel(*record))
            return false;
    }
    return any;
}

bool Count::SelectionAllShips(int x, int y, const int positions[], int count) const
{
    const auto records = SelectedRecords(x, y, positions, count);
    // An empty selection passes, unlike in the two checks above, which need at least one
    // non-leader.
    return std::all_of(records.begin(), records.end(),
                       [](const UnitState* r) { return Record::IsOfKind(*r, KindShip); });
}

// ---- Time of day ----

int Count::MinutesOfDay() const { return Hour() * 60 + Minute(); }

// The start belongs to the window and the end does not, so windows that meet share no minute. It
// does not wrap past midnight: 20:00 to 5:00 would match nothing, so the start must be the earlier
// time of the same day.
bool Count::InWindow(int fromHour, int fromMinute, int toHour, int toMinute) const
{
    const int now = MinutesOfDay();
    return fromHour * 60 + fromMinute <= now && now < toHour * 60 + toMinute;
}

bool Count::IsDaylight() const
{
    return InWindow(_parameters._dawnHour, _parameters._dawnMinute, _parameters._duskHour, _parameters._duskMinute);
}

bool Count::IsDawn() const
{
    const int twilight = _parameters._twilightHours;
    // Dawn is the first part of daylight, not the time before it: dawn at 5:30 with one twilight
    // hour runs from 5:30 until 6:30. Zero twilight hours switch it off.
    return twilight != 0 && InWindow(_parameters._dawnHour, _parameters._dawnMinute, _parameters._dawnHour + twilight,
                                     _parameters._dawnMinute);
}

bool Count::IsDusk() const
{
    const int twilight = _parameters._twilightHours;
    // Counted back from the end of daylight: with dusk at 19:30 and one twilight hour it runs from
    // 18:30 until 19:30.
    return twilight != 0 && InWindow(_parameters._duskHour - twilight, _parameters._duskMinute, _parameters._duskHour,
                                     _parameters._duskMinute);
}

// What remains of daylight between the twilights: 6:30 until 18:30 for a day from 5:30 to 19:30
// with one twilight hour.
bool Count::IsFullDay() const { return IsDaylight() && !IsDawn() && !IsDusk(); }
// Twilight never counts as night, so ChargeCost passes MoveFatigue false during it. At the dusk
// time itself night has begun, as the windows leave out their end.
bool Count::IsNight() const { return !IsDaylight() && !IsDawn() && !IsDusk(); }
