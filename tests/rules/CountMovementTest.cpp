// Tests of the movement costs: terrain, hexsides, roads, bridges, elevation, fortifications,
// weather, the movers of every arm and formation, facing and formation change costs, and
// the time-of-day windows.
#include "CountView.h"
#include "LowerRulesView.h"
#include "RulesBattle.h"

#include "Count.h"
#include "MovementTable.h"

#include <functional>

namespace {

using rulesbattle::SetMovementTable;

// Pins the movement points charged for steps, turns and formation changes, together with the
// bridge, weather and clock questions that bear on them. SetUp writes a movement table into the
// parameters, and the expected numbers rest on it. Single steps go through one parameterised test,
// where each case prepares the map, places a unit and prices the step to the hex above. The tests
// after it cover what needs several units, several calls in order or a change of state in between.
// gtest builds a new fixture for each test, so changes to map, season or clock do not carry over.
class CountMovementTest : public rulesbattle::RulesBattle<CountView<LowerRulesView<Count>>> {
protected:
    void SetUp() override
    {
        // The base fixture sets up first; the movement table and the side are then written over
        // what it left.
        RulesBattle::SetUp();
        SetMovementTable(engine._parameters);
        engine._side = 0;
    }

    // Leaves a single weather entry and selects it. _weather counts from 1, and 0 means that no
    // entry applies, so tests switch the scaling off by setting it to 0.
    void SetWeatherMoveCost(int percent)
    {
        ParameterData::WeatherEntry entry;
        entry.moveCost = percent;
        engine._parameters.Weather().Clear();
        engine._parameters.Weather().Append(entry);
        engine._weather = 1;
    }

    // The engine is itself a Date by inheritance, so assigning through the Date reference replaces
    // the clock and leaves the rest of the engine alone.
    void SetTime(int hour, int minute) { static_cast<Date&>(engine) = Date(1809, 5, 21, hour, minute); }
};

// The step from (3, 3) to the hex above it, (3, 2).
constexpr int FromX = 3, FromY = 3, ToX = 3, ToY = 2;

// One step of one unit from (3, 3) to (3, 2), with what must be true of the unit and the map
// before it is priced.
struct StepCase {
    const char* name;
    const char* unit;
    // These become the unit's whole set of flags, so Travel has to be named for a column, mounted
    // cavalry or limbered guns.
    unsigned flags;
    Direction facing;
    TerrainType destination;
    // May be null. It runs after the destination's terrain is set and before the unit is placed,
    // and adds hexsides, elevation, bridges, fortifications or the frozen season.
    std::function<void(Count&)> setUp;
    // The number of units moving together, as passed to MoveCost. Along a pike into forest 0 and 1
    // give the pike's cost of 1, while 2 gives the cross-country cost of 3.
    int movers;
    // 0 stands for a step that cannot be made, as into Blocked terrain or over a High hexside.
    int cost;
};

// The case by its name in test listings.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class StepCostTest : public CountMovementTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepCostTest, Cost)
{
    const StepCase& c = GetParam();
    engine.SetTerrain(ToX, ToY, c.destination);
    if (c.setUp)
        c.setUp(engine);
    UnitState& unit = Put(c.unit, FromX, FromY, 0, c.facing);
    // Assigned, not OR-ed as in the other tests: a cavalry record starts out mounted, and
    // DismountedCavalryMovesAsLine needs the Travel flag gone.
    unit.flags = c.flags;
    // StepCase has no field for points used, so these cases are picked by name; the std::string
    // makes it a comparison of characters and not of addresses. With 14 points used the charge
    // goes beyond the allowance: into Field it costs 1 even over a wall, into Forest it is refused
    // with 0.
    if (c.name == std::string("CavalryChargeBeyondAllowanceIntoOpen") ||
        c.name == std::string("CavalryChargeBeyondAllowanceIntoForest"))
        unit.movementUsed = 14;
    // The Moving mark sits in flags2, which the case's flags do not reach. It turns the line's
    // forest cost of 2 into 6.
    if (c.name == std::string("LineMovingMarkTriples"))
        unit.flags2 = UnitFlag2::Moving;
    // The last argument is the weight that a bridge must bear, here that of the unit alone. The
    // boolean before it is true only in the boats test.
    EXPECT_EQ(
        engine.MoveCost(unit, FromX, FromY, Direction::Up, c.movers, false, CountView<Count>::BridgeWeightClass(unit)),
        c.cost);
}

constexpr unsigned Travel = UnitFlag::Travel;
const Direction Up = Direction::Up;

// Names the hexside from the start hex. A case that needs it seen from the far side, such as
// LineTargetsEmbankmentHalf, sets Down on (3, 2) itself.
void Side(Count& e, HexsideLayer layer) { e.SetHexside(FromX, FromY, Direction::Up, layer); }

// LineClear with cost 1 is the base for reading the line cases: a hedge makes it 2, a wall 3, two
// levels up 7, two levels down 4. Infantry weighs 50 on a bridge, so a capacity of 50 still
// carries it for 5 points, while 40 sends it cross-country for 3. Horse artillery pays as cavalry
// in forest (4) and on frozen water (1), but as artillery in marsh (9), over a hedge or uphill.
INSTANTIATE_TEST_SUITE_P(
    Movers, StepCostTest,
    ::testing::Values(
        // Line infantry: terrain, hexsides, elevation, fortifications, facing.
        StepCase{"LineClear", "1er Ligne", 0, Up, TerrainType::Clear, nullptr, 1, 1},
        StepCase{"LineForest", "1er Ligne", 0, Up, TerrainType::Forest, nullptr, 1, 2},
        StepCase{"LineWater", "1er Ligne", 0, Up, TerrainType::Water, nullptr, 1, 0},
        StepCase{"LineBlocked", "1er Ligne", 0, Up, TerrainType::Blocked, nullptr, 1, 0},
        StepCase{"LineFrozenWaterAsField", "1er Ligne", 0, Up, TerrainType::Water,
                 [](Count& e) { e._season = SeasonFrozen; }, 1, 1},
        StepCase{"LineBehindItsFront", "1er Ligne", 0, Direction::Down, TerrainType::Clear, nullptr, 1, 3},
        StepCase{"LineHedge", "1er Ligne", 0, Up, TerrainType::Clear, [](Count& e) { Side(e, HexsideLayer::Hedge); }, 1, 2},
        StepCase{"LineWall", "1er Ligne", 0, Up, TerrainType::Clear, [](Count& e) { Side(e, HexsideLayer::Wall); }, 1, 3},
        StepCase{"LineStream", "1er Ligne", 0, Up, TerrainType::Clear, [](Count& e) { Side(e, HexsideLayer::Stream); }, 1, 3},
        StepCase{"LineOwnEmbankment", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { Side(e, HexsideLayer::Embank); }, 1, 3},
        StepCase{"LineTargetsEmbankmentHalf", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { e.SetHexside(ToX, ToY, Direction::Down, HexsideLayer::Fort); }, 1, 3},
        StepCase{"LineHighBlocks", "1er Ligne", 0, Up, TerrainType::Clear, [](Count& e) { Side(e, HexsideLayer::High); }, 1, 0},
        StepCase{"LineGateCannotBeCrossed", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { Side(e, HexsideLayer::Gate); }, 1, 0},
        StepCase{"LineCreekBlocks", "1er Ligne", 0, Up, TerrainType::Clear, [](Count& e) { Side(e, HexsideLayer::Creek); }, 1, 0},
        StepCase{"LineFrozenCreek", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { Side(e, HexsideLayer::Creek); e._season = SeasonFrozen; }, 1, 4},
        StepCase{"LineClimbsTwoLevels", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { e.SetElevation(ToX, ToY, 2); }, 1, 7},
        StepCase{"LineDescendsTwoLevels", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { e.SetElevation(FromX, FromY, 2); }, 1, 4},
        StepCase{"LineIntoAbatis", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { e.SetFortification(ToX, ToY, FortificationBits::Abatis | FortificationBits::Trench); }, 1, 7},
        StepCase{"LineIntoTrench", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { e.SetFortification(ToX, ToY, FortificationBits::Trench); }, 1, 6},
        StepCase{"LineOverBreastworks", "1er Ligne", 0, Up, TerrainType::Clear,
                 [](Count& e) { e.SetBreastworks(ToX, ToY, DirectionSet(Direction::Down)); }, 1, 2},
        StepCase{"LineMovingMarkTriples", "1er Ligne", 0, Up, TerrainType::Forest, nullptr, 1, 6},
        StepCase{"DismountedCavalryMovesAsLine", "1er Cuirassiers", 0, Up, TerrainType::Forest, nullptr, 1, 2},
        // Column infantry: road rates for one mover.
        StepCase{"ColumnCrossCountry", "1er Ligne", Travel, Up, TerrainType::Forest, nullptr, 1, 3},
        StepCase{"ColumnByRoad", "1er Ligne", Travel, Up, TerrainType::Forest, [](Count& e) { Side(e, HexsideLayer::Road); }, 1, 2},
        StepCase{"ColumnByPike", "1er Ligne", Travel, Up, TerrainType::Forest, [](Count& e) { Side(e, HexsideLayer::Pike); }, 1, 1},
        StepCase{"ColumnByRail", "1er Ligne", Travel, Up, TerrainType::Forest, [](Count& e) { Side(e, HexsideLayer::Rail); }, 1, 3},
        StepCase{"ColumnByPath", "1er Ligne", Travel, Up, TerrainType::Forest, [](Count& e) { Side(e, HexsideLayer::Path); }, 1, 3},
        StepCase{"ColumnPathIntoWaterPaysTheStream", "1er Ligne", Travel, Up, TerrainType::Water,
                 [](Count& e) { Side(e, HexsideLayer::Path); }, 1, 8},
        StepCase{"ColumnRoadOverCreekPaysTheBridge", "1er Ligne", Travel, Up, TerrainType::Forest,
                 [](Count& e) { Side(e, HexsideLayer::Road); Side(e, HexsideLayer::Creek); }, 1, 5},
        StepCase{"TwoMoversGetNoRoadRate", "1er Ligne", Travel, Up, TerrainType::Forest,
                 [](Count& e) { Side(e, HexsideLayer::Pike); }, 2, 3},
        StepCase{"NoMoverCountGetsTheRoadRate", "1er Ligne", Travel, Up, TerrainType::Forest,
                 [](Count& e) { Side(e, HexsideLayer::Pike); }, 0, 1},
        StepCase{"ColumnOverBridge", "1er Ligne", Travel, Up, TerrainType::Forest,
                 [](Count& e) { e._bridges[FromX][FromY] = Bridge{DirectionSet(Direction::Up), 200}; }, 1, 5},
        StepCase{"ColumnOverAWeakBridgeGoesCrossCountry", "1er Ligne", Travel, Up, TerrainType::Forest,
                 [](Count& e) { e._bridges[FromX][FromY] = Bridge{DirectionSet(Direction::Up), 40}; }, 1, 3},
        StepCase{"ColumnOverTheBridgeOfTheTargetHex", "1er Ligne", Travel, Up, TerrainType::Forest,
                 [](Count& e) { e._bridges[ToX][ToY] = Bridge{DirectionSet(Direction::Down), 50}; }, 1, 5},
        StepCase{"ColumnOverAFord", "1er Ligne", Travel, Up, TerrainType::Clear,
                 [](Count& e) { e.SetTerrain(FromX, FromY, TerrainType::Water); Side(e, HexsideLayer::Path); }, 1, 3},
        // Cavalry and leaders.
        StepCase{"CavalryClear", "1er Cuirassiers", Travel, Up, TerrainType::Clear, nullptr, 1, 1},
        StepCase{"CavalryForest", "1er Cuirassiers", Travel, Up, TerrainType::Forest, nullptr, 1, 4},
        StepCase{"CavalryByPath", "1er Cuirassiers", Travel, Up, TerrainType::Forest, [](Count& e) { Side(e, HexsideLayer::Path); }, 1, 2},
        StepCase{"ChargingCavalryTakesNoRoad", "1er Cuirassiers", Travel | UnitFlag::Charging, Up, TerrainType::Forest,
                 [](Count& e) { Side(e, HexsideLayer::Path); }, 1, 4},
        StepCase{"CavalryChargeBeyondAllowanceIntoOpen", "1er Cuirassiers", Travel | UnitFlag::Charging, Up,
                 TerrainType::Field, [](Count& e) { Side(e, HexsideLayer::Wall); }, 1, 1},
        StepCase{"CavalryChargeBeyondAllowanceIntoForest", "1er Cuirassiers", Travel | UnitFlag::Charging, Up,
                 TerrainType::Forest, nullptr, 1, 0},
        StepCase{"LeaderRidesAsCavalry", "Col. Premier", Travel, Up, TerrainType::Marsh, nullptr, 1, 6},
        StepCase{"LeaderWalksWhereHorsesCannot", "Col. Premier", Travel, Up, TerrainType::Building, nullptr, 1, 3},
        // Artillery, horse artillery, wagons, ships.
        StepCase{"UnlimberedGunsCannotMove", "Batterie a pied", 0, Up, TerrainType::Clear, nullptr, 1, 0},
        StepCase{"LimberedArtilleryForest", "Batterie a pied", Travel, Up, TerrainType::Forest, nullptr, 1, 6},
        StepCase{"LimberedArtilleryCannotCrossAWall", "Batterie a pied", Travel, Up, TerrainType::Clear,
                 [](Count& e) { Side(e, HexsideLayer::Wall); }, 1, 0},
        StepCase{"UnlimberedHorseArtilleryCannotMove", "Batterie a cheval", 0, Up, TerrainType::Clear, nullptr, 1, 0},
        StepCase{"HorseArtilleryClearAsCavalry", "Batterie a cheval", Travel, Up, TerrainType::Forest, nullptr, 1, 4},
        StepCase{"HorseArtilleryMarshAsArtillery", "Batterie a cheval", Travel, Up, TerrainType::Marsh, nullptr, 1, 9},
        StepCase{"HorseArtilleryFrozenWaterAsCavalryField", "Batterie a cheval", Travel, Up, TerrainType::Water,
                 [](Count& e) { e._season = SeasonFrozen; }, 1, 1},
        StepCase{"HorseArtilleryHedgeAsArtillery", "Batterie a cheval", Travel, Up, TerrainType::Clear,
                 [](Count& e) { Side(e, HexsideLayer::Hedge); }, 1, 5},
        StepCase{"HorseArtilleryClimbsAsArtillery", "Batterie a cheval", Travel, Up, TerrainType::Clear,
                 [](Count& e) { e.SetElevation(ToX, ToY, 1); }, 1, 5},
        StepCase{"HorseArtilleryPathIntoWater", "Batterie a cheval", Travel, Up, TerrainType::Water,
                 [](Count& e) { Side(e, HexsideLayer::Path); }, 1, 9},
        StepCase{"WagonClear", "Parc", Travel, Up, TerrainType::Clear, nullptr, 1, 3},
        StepCase{"WagonMarsh", "Parc", Travel, Up, TerrainType::Marsh, nullptr, 1, 0},
        StepCase{"Ship", "HMS Example", 0, Up, TerrainType::Blocked, nullptr, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The pike costs 1 and the forest beneath it 3, so the cost alone tells which rate was used. A
// leader in the target hex does not block the road; a friendly unit beside him does.
TEST_F(CountMovementTest, RoadRatesNeedAnEmptyOrEnemyHex)
{
    engine.SetHexside(FromX, FromY, Direction::Up, HexsideLayer::Pike);
    engine.SetTerrain(ToX, ToY, TerrainType::Forest);
    UnitState& column = Put("1er Ligne", FromX, FromY, Travel);
    const int w = CountView<Count>::BridgeWeightClass(column);
    Put("Col. Deux", ToX, ToY);
    EXPECT_EQ(engine.MoveCost(column, FromX, FromY, Direction::Up, 1, false, w), 1) << "a leader alone";
    Put("3e Ligne", ToX, ToY);
    EXPECT_EQ(engine.MoveCost(column, FromX, FromY, Direction::Up, 1, false, w), 3) << "a friendly unit";
    // Takes the colonel and 3e Ligne away, so that the enemy regiment stands alone in the hex.
    Stack(ToX, ToY).Clear();
    Put("Foot Regiment", ToX, ToY);
    EXPECT_EQ(engine.MoveCost(column, FromX, FromY, Direction::Up, 1, false, w), 1) << "the enemy";
    // With false as its last argument RoadRateAllowed says no for the very hex where MoveCost has
    // just charged the pike's 1, so neither answer can be read off the other.
    EXPECT_FALSE(engine.RoadRateAllowed(1, ToX, ToY, false));
}

TEST_F(CountMovementTest, BoatsCrossWaterForHalfTheAllowance)
{
    engine.SetTerrain(ToX, ToY, TerrainType::Water);
    UnitState& column = Put("1er Ligne", FromX, FromY, Travel | UnitFlag::CarriesBoats);
    // Half of the infantry's allowance of 6 is 3.
    EXPECT_EQ(engine.MoveCost(column, FromX, FromY, Direction::Up, 1, true, 50), 3);
    // Frozen water is priced like land, so the boats no longer set the cost and it falls to 2.
    engine._season = SeasonFrozen;
    EXPECT_EQ(engine.MoveCost(column, FromX, FromY, Direction::Up, 1, true, 50), 2);
}

// Fractions round up: 120% of 2 is 2.4 and gives 3, 10% of 3 is 0.3 and gives 1. A cost above 0
// never falls below 1, even at 0%, since 0 would read as a forbidden step. For the same reason a 0
// stays 0 at 120%.
TEST_F(CountMovementTest, WeatherScalesCostsButNeverToZero)
{
    // percent, value, scaled
    const std::vector<std::tuple<int, int, int>> cases = {
        {100, 2, 2}, {120, 2, 3}, {120, 0, 0}, {150, 2, 3}, {200, 3, 6}, {50, 4, 2}, {50, 1, 1}, {10, 3, 1}, {0, 2, 1},
    };
    for (const auto& [percent, value, scaled] : cases) {
        SetWeatherMoveCost(percent);
        EXPECT_EQ(engine.WeatherScaledCost(value), scaled) << percent << "% of " << value;
    }
    // The last entry, with 0 percent, is still in the list, but with _weather at 0 it is not
    // applied and 7 stays 7.
    engine._weather = 0;
    EXPECT_EQ(engine.WeatherScaledCost(7), 7);
    SetWeatherMoveCost(120);
    engine.SetTerrain(ToX, ToY, TerrainType::Forest);
    UnitState& line = Put("1er Ligne", FromX, FromY);
    // MoveCost applies the weather itself: the line's 2 for forest becomes 2.4 at 120% and is
    // rounded up to 3.
    EXPECT_EQ(engine.MoveCost(line, FromX, FromY, Direction::Up, 1, false, 50), 3);
}

TEST_F(CountMovementTest, BridgeWeights)
{
    const std::vector<std::pair<const char*, int>> weights = {
        {"Col. Premier", 50},       {"1er Ligne", 50}, {"1er Cuirassiers", 100}, {"Batterie a pied", 150},
        {"Batterie a cheval", 150}, {"Parc", 150},     {"HMS Example", 1},
    };
    for (const auto& [name, weight] : weights)
        EXPECT_EQ(CountView<Count>::BridgeWeightClass(UnitState(ItemNamed(name))), weight) << name;
    Put("Col. Premier", 1, 1);
    Put("1er Cuirassiers", 1, 1);
    Put("1er Ligne", 1, 1);
    const int all[] = {1, 2, 3};
    // The heaviest unit counts: of 50, 100 and 50 the answer is 100, not the sum of 200 and not
    // the last unit's 50.
    EXPECT_EQ(engine.SelectionBridgeWeight(1, 1, all, 3), 100);
    // With a count of 0 no position is read, and the answer is 1, the lowest weight in the table
    // above.
    EXPECT_EQ(engine.SelectionBridgeWeight(1, 1, all, 0), 1);
}

TEST_F(CountMovementTest, EntryCostByRoadTakesTheCheapestRoad)
{
    engine.SetTerrain(2, 2, TerrainType::Forest);
    // Without a road the answer is the column's cross-country cost for forest.
    EXPECT_EQ(engine.EntryCostByRoad(2, 2), 3);
    engine.SetHexside(2, 2, Direction::Down, HexsideLayer::Road);
    EXPECT_EQ(engine.EntryCostByRoad(2, 2), 2);
    // Both roads are now there, on opposite hexsides, and the pike's 1 wins over the road's 2.
    engine.SetHexside(2, 2, Direction::Up, HexsideLayer::Pike);
    EXPECT_EQ(engine.EntryCostByRoad(2, 2), 1);
    engine.SetTerrain(4, 4, TerrainType::Water);
    engine.SetHexside(4, 4, Direction::Up, HexsideLayer::Path);
    EXPECT_EQ(engine.EntryCostByRoad(4, 4), 0); // water costs 0 for the column table
    // The path alone makes this true although the entry cost is 0, so HasRoad does not tell
    // whether the hex can be entered.
    EXPECT_TRUE(engine.HasRoad(4, 4));
    EXPECT_FALSE(engine.HasRoad(5, 5));
}

TEST_F(CountMovementTest, OpenTerrainAndBridgesToRepair)
{
    EXPECT_TRUE(engine.IsOpenTerrain(1, 1));
    engine.SetTerrain(1, 1, TerrainType::Water);
    EXPECT_FALSE(engine.IsOpenTerrain(1, 1));
    engine._season = SeasonFrozen;
    EXPECT_TRUE(engine.IsOpenTerrain(1, 1));

    // The facing matters here, since RepairableBridgeAhead looks from it, while
    // RepairableBridgeAdjacent takes no unit.
    UnitState& unit = Put("1er Ligne", FromX, FromY, 0, Direction::Up);
    // (-1, -1) is the answer for no such bridge.
    EXPECT_EQ(engine.RepairableBridgeAhead(unit, FromX, FromY), HexPos(-1, -1));
    HexPos upRight;
    ASSERT_TRUE(engine.Neighbour(Direction::UpRight, FromX, FromY, upRight));
    // The unit faces Up, yet a bridge in the Up-Right hex counts as ahead of it. A capacity of 120
    // leaves something to repair.
    engine._bridges[upRight.x][upRight.y] = Bridge{DirectionSet(Direction::Up), 120};
    EXPECT_EQ(engine.RepairableBridgeAhead(unit, FromX, FromY), upRight);
    EXPECT_EQ(engine.RepairableBridgeAdjacent(FromX, FromY), upRight);
    // At 200 the bridge needs no repair, so the same hex is no longer found.
    engine._bridges[upRight.x][upRight.y].capacity = 200;
    EXPECT_EQ(engine.RepairableBridgeAdjacent(FromX, FromY), HexPos(-1, -1));
}

TEST_F(CountMovementTest, FacingAndFormationCosts)
{
    const UnitState line(ItemNamed("1er Ligne"));
    const UnitState cavalry(ItemNamed("1er Cuirassiers")); // mounted
    const UnitState guns(ItemNamed("Batterie a cheval"));
    const UnitState ship(ItemNamed("HMS Example"));
    const UnitState leader(ItemNamed("Col. Premier"));
    // Turning costs 1 on foot, 2 on horseback and 3 with guns. Facing about is priced apart: 4 for
    // the guns, 1 for a ship, nothing for a leader.
    EXPECT_EQ(engine.ChangeFacingCost(line), 1);
    EXPECT_EQ(engine.ChangeFacingCost(cavalry), 2);
    EXPECT_EQ(engine.ChangeFacingCost(guns), 3);
    EXPECT_EQ(engine.AboutFaceCost(guns), 4);
    EXPECT_EQ(engine.AboutFaceCost(ship), 1);
    EXPECT_EQ(engine.AboutFaceCost(leader), 0);
    EXPECT_EQ(engine.FormationChangeBase(line), 6);
    EXPECT_EQ(engine.FormationChangeCost(line), 3);
    // Mounted cavalry has the same base of 6 as the infantry, which is why its used points must be
    // converted before they are compared, as the next test shows.
    EXPECT_EQ(engine.FormationChangeBase(cavalry), 6);
    EXPECT_EQ(engine.SquareChangeCost(line), 3);
    EXPECT_EQ(engine.ExtendedLineChangeCost(line), 4);
}

// A change costs 3 out of 6 infantry points. Infantry that used 3 reaches 6 and may change; with 4
// it would reach 7. Points used by mounted cavalry are halved first: 6 counts as 3 and fits, 8
// counts as 4 and does not. On foot they are doubled: 1 counts as 2 and fits, 2 counts as 4 and
// does not.
TEST_F(CountMovementTest, FormationChangesNeedThePointsOnTheInfantryScale)
{
    // unit, flags, movement used, possible
    const std::vector<std::tuple<const char*, unsigned, int, bool>> cases = {
        {"1er Ligne", 0, 3, true},
        {"1er Ligne", 0, 4, false},
        {"1er Cuirassiers", Travel, 6, true},
        {"1er Cuirassiers", Travel, 8, false},
        {"1er Cuirassiers", 0, 1, true},
        {"1er Cuirassiers", 0, 2, false},
    };
    for (const auto& [name, flags, used, possible] : cases) {
        UnitState unit(ItemNamed(name));
        unit.flags = flags;
        unit.movementUsed = used;
        EXPECT_EQ(engine.HasPointsForFormationChange(unit), possible) << name << " used " << used;
    }
}

TEST_F(CountMovementTest, ChargingCostsToTheSelectionTiresIt)
{
    // The charges write to the records in the stack, and these references read them there.
    // Positions 1 to 4 follow the order of placing.
    UnitState& line = Put("1er Ligne", 1, 1);
    UnitState& skirmishers = Put("Voltigeurs", 1, 1, UnitFlag::Skirmishers);
    UnitState& leader = Put("Col. Premier", 1, 1);
    UnitState& cavalry = Put("1er Cuirassiers", 1, 1, Travel);
    cavalry.movementUsed = 6;
    const int all[] = {1, 2, 3, 4};
    // Skirmishers and leaders face about for nothing, while the line pays 2 and the mounted
    // cavalry 3 on top of its 6.
    engine.ChargeAboutFaceCost(1, 1, all, 4);
    EXPECT_EQ(line.movementUsed, 2);
    EXPECT_EQ(skirmishers.movementUsed, 0);
    EXPECT_EQ(leader.movementUsed, 0);
    EXPECT_EQ(cavalry.movementUsed, 9);
    // Only a unit that paid is marked Active; the skirmishers in the same selection stay unmarked.
    EXPECT_NE(line.flags & UnitFlag::Active, 0u);
    EXPECT_EQ(skirmishers.flags & UnitFlag::Active, 0u);

    // The cavalry has just mounted: 9 points on foot are 4 on horseback, then 3 more.
    const int horse[] = {4};
    engine.ChargeFormationCost(1, 1, horse, 1);
    EXPECT_EQ(cavalry.movementUsed, 4 + 3);
    // Without Travel the conversion goes the other way before the 3 is added: the 7 from the last
    // charge becomes 14, then 17.
    cavalry.flags &= ~Travel;
    engine.ChargeFormationCost(1, 1, horse, 1);
    EXPECT_EQ(cavalry.movementUsed, 14 + 3);

    const int first[] = {1};
    // A unit whose Square flag is set at the time of the call pays nothing, so the 2 from facing
    // about stays. With the flag cleared the same call costs 3.
    line.flags |= UnitFlag::Square;
    engine.ChargeSquareCost(1, 1, first, 1);
    EXPECT_EQ(line.movementUsed, 2);
    line.flags &= ~UnitFlag::Square;
    engine.ChargeSquareCost(1, 1, first, 1);
    engine.ChargeExtendedLineCost(1, 1, first, 1);
    engine.ChargeFacingCost(1, 1, first, 1);
    // The charges add up without a cap: 2 for facing about, 3 for the square, 4 for the extended
    // line and 1 for the turn make 10.
    EXPECT_EQ(line.movementUsed, 2 + 3 + 4 + 1);
}

TEST_F(CountMovementTest, ExtraMovementOfACharge)
{
    UnitState& cavalry = Put("1er Cuirassiers", FromX, FromY, Travel | UnitFlag::Charging, Direction::UpLeft);
    cavalry.movementUsed = 15;
    // The leader takes position 2. He has no extra movement to give, yet must not spoil the answer
    // for the cavalry he rides with.
    Put("Col. Premier", FromX, FromY);
    EXPECT_EQ(engine.ExtraMovement(cavalry), 3);
    const int both[] = {1, 2};
    EXPECT_EQ(engine.SelectionExtraMovement(FromX, FromY, both, 2), 3);
    // Up is the hexside clockwise of Up-Left.
    EXPECT_TRUE(engine.SelectionAllExtraMove(FromX, FromY, both, 2, ToX, ToY));
    // Facing Down puts the hex above behind the cavalry, and the extra move is refused although
    // the points are still there.
    cavalry.facing = Direction::Down;
    EXPECT_FALSE(engine.SelectionAllExtraMove(FromX, FromY, both, 2, ToX, ToY));
    // Once the unit has fought in melee its extra movement is gone, though it is still charging.
    cavalry.flags |= UnitFlag::Meleed;
    EXPECT_EQ(engine.ExtraMovement(cavalry), 0);
    // Leaders are passed over in these questions, so a selection of leaders alone has nobody left
    // to qualify and the answer is false, not true by default.
    const int leaderOnly[] = {2};
    EXPECT_FALSE(engine.SelectionAllExtraMove(FromX, FromY, leaderOnly, 1, ToX, ToY));
    EXPECT_FALSE(engine.SelectionAllFlagged(FromX, FromY, leaderOnly, 1));
    // The flag is set on the cavalry only. The answer for both is still true, because the leader
    // without boats is passed over.
    cavalry.flags |= UnitFlag::CarriesBoats;
    EXPECT_TRUE(engine.SelectionAllFlagged(FromX, FromY, both, 2));
    EXPECT_FALSE(engine.SelectionAllShips(FromX, FromY, both, 2));
}

TEST_F(CountMovementTest, TimeOfDayWindows)
{
    // Twilight lies inside the day: dawn runs from 6:00 to 6:59, full day from 7:00 to 16:59, dusk
    // from 17:00 to 17:59. Night begins at 18:00 sharp and lasts over midnight until 5:59.
    // Daylight spans dawn, full day and dusk.
    engine._parameters._dawnHour = 6;
    engine._parameters._duskHour = 18;
    engine._parameters._twilightHours = 1;
    // hour, minute, dawn, dusk, daylight, full day, night
    const std::vector<std::tuple<int, int, bool, bool, bool, bool, bool>> cases = {
        {5, 59, false, false, false, false, true}, {6, 0, true, false, true, false, false},
        {6, 59, true, false, true, false, false},  {7, 0, false, false, true, true, false},
        {16, 59, false, false, true, true, false}, {17, 0, false, true, true, false, false},
        {17, 59, false, true, true, false, false}, {18, 0, false, false, false, false, true},
        {0, 0, false, false, false, false, true},
    };
    // The names must keep the order of the tuple: the five answers are all bool, so the compiler
    // would accept a swapped pair.
    for (const auto& [hour, minute, dawn, dusk, daylight, fullDay, night] : cases) {
        SetTime(hour, minute);
        EXPECT_EQ(engine.IsDawn(), dawn) << hour << ":" << minute;
        EXPECT_EQ(engine.IsDusk(), dusk) << hour << ":" << minute;
        EXPECT_EQ(engine.IsDaylight(), daylight) << hour << ":" << minute;
        EXPECT_EQ(engine.IsFullDay(), fullDay) << hour << ":" << minute;
        EXPECT_EQ(engine.IsNight(), night) << hour << ":" << minute;
    }
    // With no twilight hours dawn and dusk vanish: 6:00 is full day at once, and 17:30 is no
    // longer dusk.
    engine._parameters._twilightHours = 0;
    SetTime(6, 0);
    EXPECT_FALSE(engine.IsDawn());
    EXPECT_TRUE(engine.IsFullDay());
    SetTime(17, 30);
    EXPECT_FALSE(engine.IsDusk());
}

} // namespace
