// Tests of the move checks: every refusal of every check with its exact text, reached in
// the order the checks test, on small maps built here; and the selection helpers.
#include "RulesBattle.h"
#include "RulesView.h"

#include "Move.h"
#include "MovementTable.h"
#include "OptionalRule.h"

#include <functional>
#include <map>

namespace {

// An engine that sees the enemy at the distances a test gives.
class MoveEngine : public RulesView<Move> {
public:
    // Looks up the distance that a test gave for this hex and ignores the last two arguments. A
    // hex without an entry yields 0, so tests that set no distances run with no enemy in sight.
    int NearestVisibleDistance(int x, int y, int, int) override
    {
        const auto found = visible.find({x, y});
        return found == visible.end() ? 0 : found->second;
    }
    // Reports the computer as player only for the side a test names, which lets a test switch off
    // the checks that spare the computer's units.
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }

    // Keyed by the x and y of the hex asked about. Tests of threats fill in both the hex left and
    // the hex entered, as the checks compare the two.
    std::map<std::pair<int, int>, int> visible;
    // -1 matches neither side 0 nor side 1, so nobody is played by the computer unless a test says
    // so.
    int computerSide = -1;
};

// Names the engine call that a case exercises. A new value needs its own branch in Run, or its
// cases compare their refusal with the question mark returned there.
enum class Check {
    Move,
    UnitEnter,
    Turn,
    TurnTwice,
    AboutFace,
    Formation,
    Square,
    ExtendedLine,
    ExtendInto,
    Skirmishers,
    DeployAll,
    Charge,
    Breastworks,
    Repair,
    StackOrder,
    Remove,
    Boats,
    Place,
};

// Declared early because CheckCase holds a function that takes the fixture, while the fixture
// takes CheckCase as its parameter.
class MoveChecksTest;

// One row of the tables below: build a position, run one check, compare its text. The fields are
// filled by position in braces, so their order must stay as it is.
struct CheckCase {
    // Becomes part of the test's name, so GoogleTest requires letters, digits or underscores only,
    // and no repeats within one table.
    const char* name;
    Check check;
    // Runs after SetUp on a fresh fixture. It may change the hexes fx, fy, tx and ty, but must do
    // so before it places a record, because U, Other and There read them at once.
    std::function<void(MoveChecksTest&)> setUp;
    const char* refusal; // "" when allowed
};

// The case by its name in test listings.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

// Holds the position a case builds and turns the different signatures of the checks into one text.
// By default side 0 moves from (3, 3) up to (3, 2). Its members are public because the cases are
// plain functions outside the class.
class MoveChecksTest : public rulesbattle::RulesBattle<MoveEngine>, public ::testing::WithParamInterface<CheckCase> {
public:
    // The record at the bottom of the from hex, selected.
    UnitState& U(const std::string& name, unsigned flags = 0, Direction facing = Direction::Up)
    {
        UnitState& record = Put(name, fx, fy, flags, facing);
        // Positions count from 1 and the new record is the last, so the size of the stack after
        // Put is its position. Repeated calls select several units in the order they were placed.
        positions.push_back(static_cast<int>(Stack(fx, fy).Count()));
        return record;
    }
    // The same, not selected.
    UnitState& Other(const std::string& name, unsigned flags = 0) { return Put(name, fx, fy, flags); }
    // Places a record in the destination hex, friend or enemy according to its name. It is never
    // added to the selection, which only concerns the from hex.
    UnitState& There(const std::string& name, unsigned flags = 0, Direction facing = Direction::Up)
    {
        return Put(name, tx, ty, flags, facing);
    }
    void Select(std::vector<int> p) { positions = std::move(p); }

    // The hex left and the hex entered. (3, 2) is the neighbour of (3, 3) in direction Up, which
    // is also the default facing of U, so a unit placed without further arguments faces where it
    // moves.
    int fx = 3, fy = 3, tx = 3, ty = 2;
    // The second hex of an extended line. SetUp replaces these values with the neighbour that the
    // map gives.
    int flankX = 4, flankY = 3;
    // The selected positions in the from hex. It stays empty when a case uses only Other, which is
    // how the refusals for an empty selection are reached.
    std::vector<int> positions;
    // The record for Check::Place, which tests a unit that is not yet on the map and therefore has
    // no position in a stack.
    UnitState placed;

protected:
    // The base set-up must come first, as it creates the battle that the movement data is then
    // written into. GoogleTest calls this before the test body, so a case can still override any
    // of it.
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetMovementBattle(engine);
        // Asked from the map instead of written down, because the row of a diagonal neighbour
        // depends on the column. It is worked out from the default hex, so a case that moves fx or
        // fy would have to set the flank itself.
        HexPos flank = Next(fx, fy, Direction::DownRight);
        flankX = flank.x;
        flankY = flank.y;
    }

    // Calls the engine's check for the given value and returns its refusal, or an empty string
    // when it allows the action. Checks that answer true or false are followed by reading
    // MoveRefusal.
    std::string Run(Check check)
    {
        int* p = positions.data();
        // A copy, because a check may lower the count it is given: CanMove trims a selection to
        // the stacking limits. The vector itself keeps its size.
        int count = static_cast<int>(positions.size());
        // Reads the stored refusal only after a false answer. On success the engine leaves the old
        // text in place, so reading it then would report a refusal that was never made.
        const auto text = [&](bool allowed) {
            return allowed ? std::string() : std::string(engine.MoveRefusal().Text());
        };
        switch (check) {
        case Check::Move: return text(engine.CanMove(fx, fy, tx, ty, p, count));
        case Check::UnitEnter:
            // This check takes a direction instead of a target hex. When the two hexes are not
            // neighbours there is no hexside between them, and Up stands in so that the call still
            // gets a valid one.
            return text(engine.CanUnitEnter(fx, fy,
                                            Direction::FromAdjacent(fx, fy, tx, ty).IsHexside()
                                                ? Direction::FromAdjacent(fx, fy, tx, ty)
                                                : Direction(Direction::Up),
                                            p, count));
        case Check::Turn: return text(engine.CanTurn(fx, fy, p, count));
        case Check::TurnTwice: return text(engine.CanTurnTwice(fx, fy, p, count));
        case Check::AboutFace: return text(engine.CanAboutFace(fx, fy, p, count));
        case Check::Formation: return text(engine.CanChangeFormation(fx, fy, p, count));
        case Check::Square: return text(engine.CanChangeSquare(fx, fy, p, count));
        case Check::ExtendedLine: return text(engine.CanChangeExtendedLine(fx, fy, p, count));
        // The only check that also needs the flank hex, where the second part of the line would
        // go.
        case Check::ExtendInto: return text(engine.CanExtendInto(fx, fy, p, count, flankX, flankY));
        // The same engine call serves two checks; the last argument is false for one detachment or
        // a recall and true for deploying everything.
        case Check::Skirmishers: return text(engine.CanChangeSkirmishers(fx, fy, p, count, false));
        case Check::DeployAll: return text(engine.CanChangeSkirmishers(fx, fy, p, count, true));
        case Check::Charge: return text(engine.CanCharge(fx, fy, p, count));
        case Check::Breastworks: return text(engine.CanMakeBreastworks(fx, fy, p, count));
        case Check::Repair: return text(engine.CanRepairBridge(fx, fy, p, count));
        // This check returns its text directly, with no true or false and without the stored
        // refusal, so the helper above does not fit. Check::Place works the same way.
        case Check::StackOrder: return engine.CanChangeStackOrder(fx, fy, p, count).Text();
        case Check::Remove: return text(engine.CanRemoveFromMap(fx, fy, p, count));
        case Check::Boats: return text(engine.CanMoveBoats(fx, fy, tx, ty, p, count));
        case Check::Place: return engine.CanPlace(placed, tx, ty).Text();
        }
        // Reached only by a value without a branch. The question mark matches no expected text, so
        // such a case fails instead of passing as allowed.
        return "?";
    }
};

// The one body behind all the tables: set up, run, compare.
TEST_P(MoveChecksTest, Refusal)
{
    const CheckCase& c = GetParam();
    c.setUp(*this);
    // A marker that no check produces. If it is still there after an allowed check, the check has
    // not touched the stored refusal.
    engine.MoveRefusal() = "before";
    EXPECT_EQ(Run(c.check), c.refusal);
    // The two checks left out return their text directly, so the marker would prove nothing about
    // them.
    if (std::string(c.refusal).empty() && c.check != Check::StackOrder && c.check != Check::Place) {
        EXPECT_STREQ(engine.MoveRefusal().Text(), "before") << "an allowed check leaves the refusal alone";
    }
}

using T = MoveChecksTest;
// One flag with three meanings: infantry in column, guns limbered, cavalry mounted. New cavalry
// records already carry it, so a case that needs them on foot has to clear it.
constexpr unsigned Travel = UnitFlag::Travel;
// Gives the tests readable names instead of numbers, which lets a single case be picked by a
// filter.
const auto Name = [](const auto& info) { return std::string(info.param.name); };

// Makes a hex open water. Most checks treat it as a special place, and a frozen season turns it
// back into land.
void Water(T& t, int x, int y) { t.engine.SetTerrain(x, y, TerrainType::Water); }

// Moves from one hex to the next. The selection is judged first as a whole, then unit by unit.
// Some cases show the limit of a rule by pairing it: a wagon may enter a forest as its first step
// whatever the cost, yet a unit with an allowance of 0 may not move at all. The parts placed at
// (3, 6) are 3 hexes away and would be 4 away after the move, which is refused except for light
// skirmishers.
INSTANTIATE_TEST_SUITE_P(
    Move, MoveChecksTest,
    ::testing::Values(
        CheckCase{"Allowed", Check::Move, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"NothingSelected", Check::Move, [](T& t) { t.Other("1er Ligne"); }, "No units have been selected to move"},
        CheckCase{"NotMovementPhase", Check::Move, [](T& t) { t.U("1er Ligne"); t.engine._phase = OffensiveFirePhase; },
                  "Cannot move units unless in Movement Phase"},
        CheckCase{"OtherSide", Check::Move, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot move units from other side"},
        CheckCase{"NotAdjacent", Check::Move, [](T& t) { t.U("1er Ligne"); t.ty = 0; },
                  "Cannot move units to non-adjacent hex"},
        CheckCase{"EnemyInTheWay", Check::Move, [](T& t) { t.U("1er Ligne"); t.There("Foot Regiment"); },
                  "Cannot overrun or pushback enemy units in destination hex"},
        CheckCase{"EnemyLeaderOverrun", Check::Move, [](T& t) { t.U("1er Ligne"); t.There("Col. Test"); }, ""},
        CheckCase{"OtherNation", Check::Move,
                  [](T& t) { t.engine._side = 1; t.U("Foot Regiment"); t.There("Fusiliers"); },
                  "Cannot move into hex containing units from other nations"},
        CheckCase{"Blocked", Check::Move,
                  [](T& t) { t.U("1er Ligne"); t.engine.SetTerrain(t.tx, t.ty, TerrainType::Blocked); },
                  "Cannot move units into blocked hex"},
        CheckCase{"WeakBridge", Check::Move,
                  [](T& t) { t.U("1er Ligne"); t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 40}; },
                  "Bridge too weak to support movement"},
        CheckCase{"WaterWithoutRoad", Check::Move, [](T& t) { t.U("1er Ligne", Travel); Water(t, t.tx, t.ty); },
                  "Crossing water without boats only possible by road movement across bridges or fords"},
        CheckCase{"WaterByFord", Check::Move,
                  [](T& t) {
                      // Crossing needs both halves of road movement: the unit is in column, and a
                      // path runs over the hexside it crosses. The same column without the path is
                      // refused in the case before the last lines of this pair.
                      t.U("1er Ligne", Travel);
                      Water(t, t.tx, t.ty);
                      // Set on the hexside between the two hexes, seen from the hex being left. A
                      // path in the destination alone would not join them.
                      t.engine.SetHexside(t.fx, t.fy, Direction::Up, HexsideLayer::Path);
                      // Gives infantry in column a usable cost for this step, since a step without
                      // a cost is refused later as a move the unit is not allowed to make.
                      t.engine._parameters._terrainMoveCost[MoverColumnInfantry][2] = 4;
                  },
                  ""},
        CheckCase{"FrozenWaterIsLand", Check::Move,
                  [](T& t) { t.U("1er Ligne"); Water(t, t.tx, t.ty); t.engine._season = SeasonFrozen; }, ""},
        CheckCase{"CreekOffTheRoad", Check::Move,
                  [](T& t) {
                      // In line, without the column flag. The road over the creek is there, but
                      // only a unit in column uses it, so the creek still stops this one.
                      t.U("1er Ligne");
                      t.engine.SetHexside(t.fx, t.fy, Direction::Up, HexsideLayer::Road);
                      // Layers on one hexside add up: the creek joins the road and does not
                      // replace it.
                      t.engine.SetHexside(t.fx, t.fy, Direction::Up, HexsideLayer::Creek);
                  },
                  "Cannot cross creek except by road movement"},
        CheckCase{"Stacking", Check::Move,
                  [](T& t) { t.U("1er Ligne"); t.There("3e Ligne"); t.engine._parameters._maxStacking = 1000; },
                  "Movement exceeds maximum stacking limitation"},
        CheckCase{"Counters", Check::Move,
                  [](T& t) { t.U("1er Ligne"); t.There("3e Ligne"); t.There("4e Ligne"); t.engine._parameters._maxCounters = 2; },
                  "Movement exceeds maximum counter limitation"},
        CheckCase{"ZoneToZone", Check::Move,
                  [](T& t) {
                      t.U("1er Ligne");
                      // The neighbour to the upper right touches both the hex being left and the
                      // hex above it, so a single enemy unit holds both in its zone of control.
                      const HexPos e = t.Next(t.fx, t.fy, Direction::UpRight);
                      // The enemy stands in square, and its zone covers both hexes here, as the
                      // refusal shows.
                      t.Put("Foot Regiment", e.x, e.y, UnitFlag::Square);
                  },
                  "Cannot move units from enemy ZOC to enemy ZOC"},
        CheckCase{"ZoneToZoneUnderWeakZones", Check::Move,
                  [](T& t) {
                      // The same position as in the case before, so that the optional rule is the
                      // only difference between refused and allowed.
                      t.U("1er Ligne");
                      const HexPos e = t.Next(t.fx, t.fy, Direction::UpRight);
                      t.Put("Foot Regiment", e.x, e.y, UnitFlag::Square);
                      t.engine._rules = OptionalRule::WeakZoneOfControl;
                  },
                  ""},
        CheckCase{"LeadersLeftInWater", Check::Move,
                  [](T& t) {
                      // The rule protects leaders in the hex being left, so that hex is the one
                      // under water.
                      Water(t, t.fx, t.fy);
                      // Present but not selected: he would stay behind alone once the infantry
                      // goes.
                      t.Other("Col. Premier");
                      // In column and with boats, which gets the infantry past the rules on
                      // leaving water, so that the leader left behind is what refuses the move.
                      t.U("1er Ligne", Travel | UnitFlag::CarriesBoats);
                  },
                  "Cannot leave leaders behind in water hexes"},
        CheckCase{"LeaderThreatened", Check::Move,
                  [](T& t) {
                      // The leader would go from 2 hexes to 1 hex from the nearest visible enemy.
                      // Coming closer is what makes the move a threat.
                      t.U("Col. Premier");
                      t.engine.visible[{t.fx, t.fy}] = 2;
                      t.engine.visible[{t.tx, t.ty}] = 1;
                  },
                  "Leader movement prevent by enemy threat"},
        CheckCase{"LeaderOfTheComputerIsNotThreatened", Check::Move,
                  [](T& t) {
                      t.U("Col. Premier");
                      t.engine.visible[{t.fx, t.fy}] = 2;
                      t.engine.visible[{t.tx, t.ty}] = 1;
                      // The moving side is now played by the computer, whose leaders are exempt.
                      // The distances are those of the refused case.
                      t.engine.computerSide = 0;
                  },
                  ""},
        // The per-unit part.
        CheckCase{"OffTheMap", Check::UnitEnter, [](T& t) { t.fy = 0; t.ty = -1; t.U("1er Ligne"); }, "Cannot move off map"},
        CheckCase{"UnlimberedGuns", Check::Move, [](T& t) { t.U("Batterie a pied"); }, "Artillery must be limbered to move"},
        CheckCase{"ExtendedPartLeaves", Check::Move,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", 3, 6, UnitFlag::ExtendedLine); },
                  "Cannot move part of extended unit further away from other part"},
        CheckCase{"SkirmishersLeaveTheirParent", Check::Move,
                  [](T& t) { t.U("1er Ligne", UnitFlag::Skirmishers); t.Put("1er Ligne", 3, 6); },
                  "Cannot move skirmishers further away from parent unit"},
        CheckCase{"LightSkirmishersRoam", Check::Move,
                  [](T& t) { t.U("Voltigeurs", UnitFlag::Skirmishers); t.Put("Voltigeurs", 3, 6); }, ""},
        CheckCase{"Fired", Check::Move, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); }, "Unit that has fired cannot move"},
        CheckCase{"Meleed", Check::Move, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); }, "Unit that has meleed cannot move"},
        CheckCase{"Fixed", Check::Move, [](T& t) { t.U("1er Ligne", UnitFlag::Fixed); }, "Fixed unit cannot move"},
        CheckCase{"Uncrewed", Check::Move, [](T& t) { t.U("Batterie a pied", Travel | UnitFlag::Uncrewed); },
                  "Uncrewed unit cannot move"},
        CheckCase{"MakingBreastworks", Check::Move, [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks); },
                  "Units making breastworks cannot move"},
        CheckCase{"CavalryIntoChateau", Check::Move,
                  [](T& t) { t.U("1er Cuirassiers"); t.engine.SetTerrain(t.tx, t.ty, TerrainType::Chateau); },
                  "Cavalry is not allowed to enter Chateau hexes"},
        CheckCase{"GunsIntoChateau", Check::Move,
                  [](T& t) { t.U("Batterie a pied", Travel); t.engine.SetTerrain(t.tx, t.ty, TerrainType::Chateau); },
                  "Artillery is not allowed to enter Chateau hexes"},
        CheckCase{"NoCost", Check::Move,
                  [](T& t) { t.U("1er Cuirassiers"); t.engine.SetTerrain(t.tx, t.ty, TerrainType::Building); },
                  "Unit is not allowed to make requested move"},
        CheckCase{"FirstStepAlwaysAllowed", Check::Move,
                  [](T& t) { t.U("Parc"); t.engine.SetTerrain(t.tx, t.ty, TerrainType::Forest); }, ""},
        CheckCase{"AllowanceExceeded", Check::Move,
                  [](T& t) { t.U("1er Ligne").movementUsed = 6; }, "Movement allowance exceeded"},
        CheckCase{"NoAllowanceAtAll", Check::Move,
                  [](T& t) { t.U("1er Ligne"); t.engine._parameters._allowance[AllowInfantry] = 0; },
                  "Movement allowance exceeded"},
        CheckCase{"RoutedTowardTheEnemy", Check::Move,
                  [](T& t) {
                      // The distance falls from 3 to 2, so the routed unit would come nearer to
                      // the enemy.
                      t.U("1er Ligne", UnitFlag::Routed);
                      t.engine.visible[{t.fx, t.fy}] = 3;
                      t.engine.visible[{t.tx, t.ty}] = 2;
                  },
                  "Routed units can only increase distance to nearby enemies"},
        CheckCase{"RoutedAwayFromTheEnemy", Check::Move,
                  [](T& t) {
                      // The same numbers the other way round: from 2 to 3 the distance grows, and
                      // the rout may continue.
                      t.U("1er Ligne", UnitFlag::Routed);
                      t.engine.visible[{t.fx, t.fy}] = 2;
                      t.engine.visible[{t.tx, t.ty}] = 3;
                  },
                  ""},
        CheckCase{"SecondWagon", Check::Move, [](T& t) { t.U("Parc"); t.There("Parc"); },
                  "Cannot move supply unit into hex with another supply unit"},
        CheckCase{"ChargeTurns", Check::Move,
                  [](T& t) { t.U("1er Cuirassiers", UnitFlag::Charging, Direction::Down); },
                  "Cavalry cannot change facing during charge"}),
    Name);

// Three checks that turn units and look much alike but differ in detail, which these cases keep
// apart. Water forbids one turn and two turns but not an about face. A leader who has fired may
// turn once, because that check passes over its remaining tests for leaders, while turning twice
// refuses him.
INSTANTIATE_TEST_SUITE_P(
    Facing, MoveChecksTest,
    ::testing::Values(
        CheckCase{"TurnAllowed", Check::Turn, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"TurnNothingSelected", Check::Turn, [](T&) {}, "No units have been selected to change facing"},
        CheckCase{"TurnNotMovementPhase", Check::Turn,
                  [](T& t) {
                      t.U("1er Ligne");
                      // Facing belongs to the Movement Phase. The unit itself is in order, so the
                      // phase alone is at fault.
                      t.engine._phase = MeleePhase;
                  },
                  "Units can change facing only in their Movement Phase"},
        CheckCase{"TurnOtherSide", Check::Turn,
                  [](T& t) {
                      t.U("1er Ligne");
                      // The units placed are side 0, so making side 1 the active one turns them
                      // into units of the other side.
                      t.engine._side = 1;
                  },
                  "Cannot change facing of units from other side"},
        CheckCase{"TurnPartOfTheLine", Check::Turn,
                  [](T& t) {
                      // Two regiments share the hex and only this one is selected. Units in line
                      // must turn together, so the selection is refused although the selected unit
                      // could turn.
                      t.U("1er Ligne");
                      t.Other("2e Ligne");
                  },
                  "All in-line units in hex must be turned at same time"},
        CheckCase{"TurnInWater", Check::Turn,
                  [](T& t) {
                      t.U("1er Ligne");
                      Water(t, t.fx, t.fy);
                  },
                  "Cannot change facing in water hex"},
        CheckCase{"TurnUncrewed", Check::Turn, [](T& t) { t.U("Batterie a pied", UnitFlag::Uncrewed); },
                  "Uncrewed unit cannot change facing"},
        CheckCase{"TurnBreastworks", Check::Turn, [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks); },
                  "Units making breastworks cannot change facing"},
        CheckCase{"TurnSquare", Check::Turn, [](T& t) { t.U("1er Ligne", UnitFlag::Square); },
                  "Units in square cannot change facing"},
        CheckCase{"TurnCharging", Check::Turn, [](T& t) { t.U("1er Cuirassiers", UnitFlag::Charging); },
                  "Charging cavalry cannot change facing"},
        CheckCase{"TurnAllowance", Check::Turn, [](T& t) { t.U("1er Ligne").movementUsed = 6; },
                  "Movement allowance exceeded"},
        CheckCase{"TurnFired", Check::Turn, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"TurnMeleed", Check::Turn, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"},
        CheckCase{"TurnLeaderSkipsTheRest", Check::Turn, [](T& t) { t.U("Col. Premier", UnitFlag::Fired); }, ""},
        CheckCase{"TurnTwiceNothingSelected", Check::TurnTwice, [](T&) {},
                  "No units have been selected to change facing"},
        CheckCase{"TurnTwiceInWater", Check::TurnTwice,
                  [](T& t) {
                      t.U("1er Ligne");
                      Water(t, t.fx, t.fy);
                  },
                  "Cannot change facing in water hex"},
        CheckCase{"TurnTwiceAllowanceEvenUnmoved", Check::TurnTwice,
                  [](T& t) {
                      t.U("1er Ligne");
                      // At 4 points a turn, two turns cost more than the unit has even though it
                      // has not moved. The first step of a move is allowed whatever it costs;
                      // turning twice has no such exception.
                      t.engine._parameters._facingCost[FacingInfantry] = 4;
                  },
                  "Movement allowance exceeded"},
        CheckCase{"TurnTwiceLeaderFired", Check::TurnTwice, [](T& t) { t.U("Col. Premier", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"TurnTwiceCharging", Check::TurnTwice, [](T& t) { t.U("1er Cuirassiers", UnitFlag::Charging); },
                  "Charging cavalry cannot change facing"},
        CheckCase{"AboutFaceAllowedInWater", Check::AboutFace,
                  [](T& t) {
                      // Reversing in place is allowed where both kinds of turn are refused.
                      // Merging the checks would lose this difference.
                      t.U("1er Ligne");
                      Water(t, t.fx, t.fy);
                  },
                  ""},
        CheckCase{"AboutFaceNothingSelected", Check::AboutFace, [](T&) {}, "No units have been selected to about face"},
        CheckCase{"AboutFaceNotMovementPhase", Check::AboutFace,
                  [](T& t) {
                      t.U("1er Ligne");
                      t.engine._phase = DefensiveFirePhase;
                  },
                  "Units can change facing only in their Movement Phase"},
        CheckCase{"AboutFaceOtherSide", Check::AboutFace,
                  [](T& t) {
                      t.U("1er Ligne");
                      t.engine._side = 1;
                  },
                  "Cannot change facing of units from other side"},
        CheckCase{"AboutFacePartOfTheLine", Check::AboutFace,
                  [](T& t) {
                      // The rule of turning a whole line together holds for an about face as well,
                      // with the same text.
                      t.U("1er Ligne");
                      t.Other("2e Ligne");
                  },
                  "All in-line units in hex must be turned at same time"},
        CheckCase{"AboutFaceUncrewed", Check::AboutFace, [](T& t) { t.U("Batterie a pied", UnitFlag::Uncrewed); },
                  "Uncrewed unit cannot change facing"},
        CheckCase{"AboutFaceBreastworks", Check::AboutFace, [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks); },
                  "Units making breastworks cannot change facing"},
        CheckCase{"AboutFaceSquare", Check::AboutFace, [](T& t) { t.U("1er Ligne", UnitFlag::Square); },
                  "Units in square cannot change facing"},
        CheckCase{"AboutFaceAllowance", Check::AboutFace, [](T& t) { t.U("1er Ligne").movementUsed = 5; },
                  "Movement allowance exceeded"},
        CheckCase{"AboutFaceFired", Check::AboutFace, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"AboutFaceMeleed", Check::AboutFace, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"},
        CheckCase{"AboutFaceCharging", Check::AboutFace, [](T& t) { t.U("1er Cuirassiers", UnitFlag::Charging); },
                  "Charging cavalry cannot change facing"}),
    Name);

// Changing between line and column, and forming square. Emplaced guns, ships, pioneers and militia
// belong to side 1, so their cases switch the active side first; otherwise the refusal for the
// other side would come instead. Forming square has its own text for units that have fired but
// shares the general one for units that have meleed. 99 men are one short of the 100 a square
// needs.
INSTANTIATE_TEST_SUITE_P(
    Formation, MoveChecksTest,
    ::testing::Values(
        CheckCase{"FormationAllowed", Check::Formation, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"FormationNothingSelected", Check::Formation, [](T&) {}, "No units have been selected to change formation"},
        CheckCase{"FormationOtherSide", Check::Formation, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot change formation of units from other side"},
        CheckCase{"FormationNotMovementPhase", Check::Formation,
                  [](T& t) { t.U("1er Ligne"); t.engine._phase = OffensiveFirePhase; },
                  "Formation changes are only possible in Movement Phase"},
        CheckCase{"FormationInWater", Check::Formation, [](T& t) { t.U("1er Ligne"); Water(t, t.fx, t.fy); },
                  "Cannot change formation in water hex"},
        CheckCase{"FormationDisordered", Check::Formation, [](T& t) { t.U("1er Ligne", UnitFlag::Disordered); },
                  "Cannot change formation of routed or disordered unit"},
        CheckCase{"FormationUncrewed", Check::Formation, [](T& t) { t.U("Batterie a pied", UnitFlag::Uncrewed); },
                  "Uncrewed unit cannot change formation"},
        CheckCase{"FormationEmplaced", Check::Formation, [](T& t) { t.engine._side = 1; t.U("Schanze"); },
                  "Emplaced units cannot change formation"},
        CheckCase{"FormationWagon", Check::Formation, [](T& t) { t.U("Parc"); }, "Supply wagons cannot change formation"},
        CheckCase{"FormationShip", Check::Formation, [](T& t) { t.engine._side = 1; t.U("HMS Example"); },
                  "Ships cannot change formation"},
        CheckCase{"FormationCavalry", Check::Formation, [](T& t) { t.U("1er Cuirassiers"); },
                  "Non-Dragoon Cavalry units cannot change formation"},
        CheckCase{"FormationCharging", Check::Formation, [](T& t) { t.U("1er Ligne", UnitFlag::Charging); },
                  "Charging cavalry units cannot change formation"},
        CheckCase{"FormationSkirmishers", Check::Formation, [](T& t) { t.U("Voltigeurs", UnitFlag::Skirmishers); },
                  "Skirmishers cannot change formation"},
        CheckCase{"FormationBreastworks", Check::Formation, [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks); },
                  "Units making breastworks cannot change formation"},
        CheckCase{"FormationUnlimberInForest", Check::Formation,
                  [](T& t) {
                      // The guns are limbered, so changing formation means unlimbering, which is
                      // the direction the forest forbids.
                      t.U("Batterie a pied", Travel);
                      // Covers the hex (3, 3) and its six neighbours, which all lie between 2 and
                      // 4 in both coordinates. No clear hex is left in or beside the guns'
                      // position.
                      for (int x = 2; x <= 4; ++x)
                          for (int y = 2; y <= 4; ++y)
                              t.engine.SetTerrain(x, y, TerrainType::Forest);
                  },
                  "Artillery cannot unlimber within forests and villages"},
        CheckCase{"FormationAllowance", Check::Formation, [](T& t) { t.U("1er Ligne").movementUsed = 4; },
                  "Movement allowance exceeded"},
        CheckCase{"FormationFired", Check::Formation, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"FormationMeleed", Check::Formation, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"},
        CheckCase{"SquareAllowed", Check::Square, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"SquareNothingSelected", Check::Square, [](T&) {}, "No units have been selected to change square"},
        CheckCase{"SquareNotMovementPhase", Check::Square, [](T& t) { t.U("1er Ligne"); t.engine._phase = MeleePhase; },
                  "Cannot change square unless in Movement Phase"},
        CheckCase{"SquareOtherSide", Check::Square, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot change square of units from other side"},
        CheckCase{"SquareInForest", Check::Square,
                  [](T& t) { t.U("1er Ligne"); t.engine.SetTerrain(t.fx, t.fy, TerrainType::Forest); },
                  "Units cannot form square in obstructed terrain"},
        CheckCase{"SquareInWater", Check::Square, [](T& t) { t.U("1er Ligne"); Water(t, t.fx, t.fy); },
                  "Cannot change square in water hex"},
        CheckCase{"SquareTooSmall", Check::Square, [](T& t) { t.U("1er Ligne").strength = 99; },
                  "Units smaller than 100 men cannot form square"},
        CheckCase{"SquareBreastworks", Check::Square, [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks); },
                  "Units making breastworks cannot change square"},
        CheckCase{"SquarePioneers", Check::Square, [](T& t) { t.engine._side = 1; t.U("Pioniere"); },
                  "Pioneer units cannot change square"},
        CheckCase{"SquareFired", Check::Square, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
                  "Units that have fired cannot change square"},
        CheckCase{"SquareCavalry", Check::Square, [](T& t) { t.U("1er Cuirassiers"); }, "Only infantry units can form square"},
        CheckCase{"SquareMilitia", Check::Square, [](T& t) { t.engine._side = 1; t.U("Fusiliers"); },
                  "Militia units cannot form squares"},
        CheckCase{"SquareSkirmishers", Check::Square, [](T& t) { t.U("Voltigeurs", UnitFlag::Skirmishers); },
                  "Skirmishers cannot form square"},
        CheckCase{"SquareDisordered", Check::Square, [](T& t) { t.U("1er Ligne", UnitFlag::Disordered); },
                  "Routed or disordered units cannot form square"},
        CheckCase{"SquareAgainstInfantryAllow", Check::Square,
                  [](T& t) { t.U("1er Ligne").movementUsed = 4; },
                  "Movement allowance exceeded"},
        CheckCase{"SquareMeleed", Check::Square, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"}),
    Name);

// Going into extended line, joining its two parts again, and entering the flank hex. The same
// check does the first two: the flag ExtendedLine on the selected unit makes it a merge, which
// looks for a partner of the same name. That partner must pass the tests too, with a text of its
// own for its movement. The number of units is tested before the phase, and a line needs more men
// than the regiment normally has, hence the 950.
INSTANTIATE_TEST_SUITE_P(
    ExtendedLine, MoveChecksTest,
    ::testing::Values(
        CheckCase{"ExtendAllowed", Check::ExtendedLine, [](T& t) { t.U("1er Ligne").strength = 950; }, ""},
        CheckCase{"ExtendNothingSelected", Check::ExtendedLine, [](T&) {},
                  "No units have been selected to change extended line"},
        CheckCase{"ExtendTwoUnitsEvenOutOfPhase", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne"); t.U("2e Ligne"); t.engine._phase = OffensiveFirePhase; },
                  "Only one unit can been selected to change extended line at the same time"},
        CheckCase{"ExtendNotMovementPhase", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne"); t.engine._phase = OffensiveFirePhase; },
                  "Cannot change extended line of units unless in Movement Phase"},
        CheckCase{"ExtendOtherSide", Check::ExtendedLine, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot change extended line of units from other side"},
        CheckCase{"ExtendInWater", Check::ExtendedLine, [](T& t) { t.U("1er Ligne"); Water(t, t.fx, t.fy); },
                  "Cannot change extended line in water hex"},
        CheckCase{"ExtendCavalry", Check::ExtendedLine, [](T& t) { t.U("1er Cuirassiers"); },
                  "Only infantry and artillery can form extended line"},
        CheckCase{"ExtendFired", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"ExtendMeleed", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"},
        CheckCase{"ExtendRouted", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", UnitFlag::Routed); },
                  "Cannot change extended line of routed or disordered unit"},
        CheckCase{"ExtendFixed", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", UnitFlag::Fixed); },
                  "Fixed units cannot go into extended line"},
        CheckCase{"ExtendSkirmishers", Check::ExtendedLine, [](T& t) { t.U("Voltigeurs", UnitFlag::Skirmishers); },
                  "Skirmishers cannot go into extended line"},
        CheckCase{"ExtendColumn", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", Travel); },
                  "Infantry in column cannot go into extended line"},
        CheckCase{"ExtendSquare", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", UnitFlag::Square); },
                  "Units in square cannot go into extended line"},
        CheckCase{"ExtendFewGuns", Check::ExtendedLine, [](T& t) { t.U("Batterie a pied"); },
                  "Unit does not have enough guns to go into extended formation"},
        CheckCase{"ExtendFewMen", Check::ExtendedLine, [](T& t) { t.U("1er Ligne"); },
                  "Unit does not have enough men to go into extended line"},
        CheckCase{"ExtendBreastworks", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks).strength = 950; },
                  "Units making breastworks cannot change extended line"},
        CheckCase{"ExtendAllowance", Check::ExtendedLine,
                  [](T& t) { UnitState& u = t.U("1er Ligne"); u.strength = 950; u.movementUsed = 3; },
                  "Movement allowance exceeded"},
        CheckCase{"MergeWithoutPartner", Check::ExtendedLine, [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); },
                  "Other part of extended line is not in same or adjacent hex"},
        CheckCase{"MergePartnerFired", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine | UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"MergePartnerMeleed", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine | UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"},
        CheckCase{"MergePartnerDisordered", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine | UnitFlag::Disordered); },
                  "Cannot change extended line of routed or disordered unit"},
        CheckCase{"MergePartnerInSquare", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine | UnitFlag::Square); },
                  "Units in square cannot go into extended line"},
        CheckCase{"MergePartnerAllowance", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine).movementUsed = 3; },
                  "Movement allowance of other part exceeded"},
        CheckCase{"MergeAcrossAWall", Check::ExtendedLine,
                  [](T& t) {
                      t.U("1er Ligne", UnitFlag::ExtendedLine);
                      // The other part is a second record of the same unit carrying the same flag,
                      // and it stands in the flank hex. Without it the merge would be refused for
                      // lack of a partner.
                      t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine);
                      // The wall stands on the hexside between the two parts. Take it away and the
                      // position is that of the allowed merge.
                      t.engine.SetHexside(t.fx, t.fy, Direction::DownRight, HexsideLayer::Wall);
                  },
                  "Cannot combine extended line across obstructed hexside"},
        CheckCase{"MergeAllowed", Check::ExtendedLine,
                  [](T& t) { t.U("1er Ligne", UnitFlag::ExtendedLine); t.Put("1er Ligne", t.flankX, t.flankY, UnitFlag::ExtendedLine); },
                  ""},
        CheckCase{"IntoFlankAllowed", Check::ExtendInto, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"IntoEnemy", Check::ExtendInto, [](T& t) { t.U("1er Ligne"); t.Put("Foot Regiment", t.flankX, t.flankY); },
                  "Cannot form extended line into enemy units"},
        CheckCase{"IntoWater", Check::ExtendInto, [](T& t) { t.U("1er Ligne"); Water(t, t.flankX, t.flankY); },
                  "Cannot extend line into a water hex"},
        CheckCase{"IntoAcrossHedge", Check::ExtendInto,
                  [](T& t) { t.U("1er Ligne"); t.engine.SetHexside(t.fx, t.fy, Direction::DownRight, HexsideLayer::Hedge); },
                  "Cannot form extended line across obstructed hexside"},
        CheckCase{"IntoZoneToZone", Check::ExtendInto,
                  [](T& t) {
                      t.U("1er Ligne");
                      // The neighbour below touches both the unit's hex and the flank hex at the
                      // lower right, so one enemy controls both ends of the extension.
                      const HexPos e = t.Next(t.fx, t.fy, Direction::Down);
                      t.Put("Foot Regiment", e.x, e.y, UnitFlag::Square);
                  },
                  "Cannot extend unit from enemy ZOC to enemy ZOC"},
        CheckCase{"IntoStacking", Check::ExtendInto,
                  [](T& t) { t.U("1er Ligne"); t.Put("3e Ligne", t.flankX, t.flankY); t.engine._parameters._maxStacking = 700; },
                  "Change exceeds maximum stacking limitation in flank hex"},
        CheckCase{"IntoCounters", Check::ExtendInto,
                  [](T& t) { t.U("1er Ligne"); t.Put("Batterie a pied", t.flankX, t.flankY); t.engine._parameters._maxCounters = 4; },
                  "Change exceeds maximum counter limitation in flank hex"}),
    Name);

// One check with two directions: a selected unit with the flag Skirmishers is recalled to its
// parent, any other infantry sends skirmishers out, and cavalry detaches a squadron. Here the
// phase is tested before the selection, so an empty selection in the wrong phase gets the text
// about the phase.
INSTANTIATE_TEST_SUITE_P(Skirmishers, MoveChecksTest,
    ::testing::Values(CheckCase{"DeployAllowed", Check::Skirmishers, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"OutOfPhaseBeforeTheCount", Check::Skirmishers, [](T& t) { t.engine._phase = OffensiveFirePhase; },
            "Cannot change skirmishers/squadron unless in Movement Phase"},
        CheckCase{"OtherSide", Check::Skirmishers,
            [](T& t) {
                t.U("1er Ligne");
                // Side 1 becomes active while the regiment is side 0.
                t.engine._side = 1;
            },
            "Cannot change skirmishers/squadron of units from other side"},
        CheckCase{"NothingSelected", Check::Skirmishers, [](T& t) { t.Other("1er Ligne"); },
            "No units have been selected to change skirmishers/squadron"},
        CheckCase{"RecallWhenDeployingAll", Check::DeployAll,
            [](T& t) {
                // The parent is placed first and left out of the selection; it has to be in the
                // hex for a recall. Deploying everything refuses a unit that is already out, where
                // the plain check would recall it.
                t.Other("1er Ligne", UnitFlag::DetachmentParent);
                t.U("1er Ligne", UnitFlag::Skirmishers).strength = 75;
            },
            "Unit is already deployed"},
        CheckCase{"RecallWithoutParent", Check::Skirmishers, [](T& t) { t.U("1er Ligne", UnitFlag::Skirmishers); },
            "Parent unit of skirmishers/squadron is not in hex"},
        CheckCase{"RecallDisordered", Check::Skirmishers,
            [](T& t) {
                t.Other("1er Ligne", UnitFlag::DetachmentParent);
                // The condition of the skirmishers counts here, not that of the parent, which is
                // in good order.
                t.U("1er Ligne", UnitFlag::Skirmishers | UnitFlag::Disordered).strength = 75;
            },
            "Disordered or routed units cannot change skirmishers/squadron"},
        CheckCase{"RecallFired", Check::Skirmishers,
            [](T& t) {
                t.Other("1er Ligne", UnitFlag::DetachmentParent);
                // Having fired blocks the recall with a text of its own, different from the one
                // for a unit that fired and then wants to send skirmishers out.
                t.U("1er Ligne", UnitFlag::Skirmishers | UnitFlag::Fired).strength = 75;
            },
            "Skirmishers which have fired cannot join parent in same turn"},
        CheckCase{"RecallStacking", Check::Skirmishers,
            [](T& t) {
                // Parent and skirmishers are the same pair as in the allowed recall. Only the
                // limit below makes the difference.
                t.Other("1er Ligne", UnitFlag::DetachmentParent);
                t.U("1er Ligne", UnitFlag::Skirmishers).strength = 75;
                // The parent's 600 men and the 75 joining it make 675, above 650.
                t.engine._parameters._maxStacking = 650;
            },
            "Change exceeds maximum stacking limitation"},
        CheckCase{"RecallAllowed", Check::Skirmishers,
            [](T& t) {
                // The skirmishers are in order, the parent is in the hex and the limits are wide
                // enough, so the recall goes through.
                t.Other("1er Ligne", UnitFlag::DetachmentParent);
                t.U("1er Ligne", UnitFlag::Skirmishers).strength = 75;
            },
            ""},
        CheckCase{"DeployAllTwoUnits", Check::DeployAll,
            [](T& t) {
                // Light infantry, which alone may deploy everything. The second unit is what makes
                // the selection invalid.
                t.U("Voltigeurs");
                t.U("3e Ligne");
            },
            "Only one unit can been selected to deploy at the same time"},
        CheckCase{"DeployAllLineInfantry", Check::DeployAll, [](T& t) { t.U("1er Ligne"); },
            "Only light/guard and pioneer units can send out multiple skirmisher units"},
        CheckCase{"DeployAllLight", Check::DeployAll, [](T& t) { t.U("Voltigeurs"); }, ""},
        CheckCase{"SquadronDisordered", Check::Skirmishers, [](T& t) { t.U("1er Cuirassiers", UnitFlag::Disordered); },
            "Disordered or routed units cannot change skirmishers/squadron"},
        CheckCase{"SquadronFixed", Check::Skirmishers, [](T& t) { t.U("1er Cuirassiers", UnitFlag::Fixed); },
            "Fixed units cannot change skirmishers/squadron"},
        CheckCase{"SquadronDeployAllTwoUnits", Check::DeployAll,
            [](T& t) {
                // A squadron and light infantry in one selection: the limit of one unit covers
                // mixed arms as well.
                t.U("1er Cuirassiers");
                t.U("Voltigeurs");
            },
            "Only one unit can been selected to deploy at the same time"},
        CheckCase{"GunsAreInvalid", Check::Skirmishers, [](T& t) { t.U("Batterie a pied"); },
            "Invalid unit selected for changing skirmishers/squadron"},
        CheckCase{"LeaderAloneIsInvalid", Check::Skirmishers, [](T& t) { t.U("Col. Premier"); },
            "Invalid unit selected for changing skirmishers/squadron"},
        CheckCase{"LeaderAmongOthersIsPassedOver", Check::Skirmishers,
            [](T& t) {
                // A leader selected alone is invalid, but beside a unit that can deploy he is
                // passed over. Selecting a whole stack therefore still works.
                t.U("Col. Premier");
                t.U("1er Ligne");
            },
            ""},
        CheckCase{"CountersInHex", Check::Skirmishers,
            [](T& t) {
                // The detachment becomes a counter of its own in this hex, beside the regiment and
                // the battery, and it is this sum that passes the limit of 5.
                t.U("1er Ligne");
                t.Other("Batterie a pied");
                t.engine._parameters._maxCounters = 5;
            },
            "Maximum counter limits exceeded in hex"},
        CheckCase{"SkirmishRestricted", Check::Skirmishers, [](T& t) { t.U("Gardes Nationaux"); },
            "Restricted units cannot form skirmishers"},
        CheckCase{"SkirmishBreastworks", Check::Skirmishers,
            [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks); },
            "Units making breastworks cannot send out skirmishers"},
        CheckCase{"SkirmishFixed", Check::Skirmishers, [](T& t) { t.U("1er Ligne", UnitFlag::Fixed); },
            "Fixed units cannot change skirmishers/squadron"},
        CheckCase{"SkirmishSecondTime", Check::Skirmishers, [](T& t) { t.U("1er Ligne", UnitFlag::DetachmentParent); },
            "Only light/guard and pioneer units can send out multiple skirmisher units"},
        CheckCase{"SkirmishDisordered", Check::Skirmishers, [](T& t) { t.U("1er Ligne", UnitFlag::Disordered); },
            "Disordered or routed units cannot change skirmishers/squadron"},
        CheckCase{"SkirmishMilitia", Check::Skirmishers,
            [](T& t) {
                // The Fusiliers are a unit of side 1, so that side has to be active before the
                // refusal for militia can be reached.
                t.engine._side = 1;
                t.U("Fusiliers");
            },
            "Militia units cannot form skirmishers"},
        CheckCase{"SkirmishBelowStrengthPoint", Check::Skirmishers,
            [](T& t) {
                t.U("1er Ligne");
                // The larger strength point puts the detachment below the least size allowed,
                // while the regiment itself is unchanged.
                t.engine._parameters._strengthPoint = 100;
            },
            "Unit strength is too low to deploy skirmishers"},
        CheckCase{"SkirmishRemnantTooSmall", Check::Skirmishers, [](T& t) { t.U("1er Ligne").strength = 99; },
            "Unit strength is too low to deploy skirmishers"},
        CheckCase{"SkirmishWithoutFraction", Check::Skirmishers,
            [](T& t) {
                t.U("1er Ligne");
                // A fraction of 0 must end in the same ordinary refusal as a unit that is too
                // weak. Any change to the arithmetic has to keep 0 from being used as a divisor.
                t.engine._parameters._skirmisherFraction = 0;
            },
            "Unit strength is too low to deploy skirmishers"},
        CheckCase{"SkirmishFired", Check::Skirmishers, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
            "Unit that has fired cannot move"},
        CheckCase{"SkirmishMeleed", Check::Skirmishers, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
            "Unit that has meleed cannot move"}),
    Name);

// Charging, making breastworks and repairing bridges. A leader may be selected along with charging
// cavalry, but one among the infantry spoils the making of breastworks. For units already at work
// the breastworks check means stopping, which is allowed even after they have fired. Repairs need
// pioneers who face a damaged bridge and have not moved.
INSTANTIATE_TEST_SUITE_P(
    ChargeAndWork, MoveChecksTest,
    ::testing::Values(
        CheckCase{"ChargeAllowed", Check::Charge, [](T& t) { t.U("1er Cuirassiers"); t.U("Col. Premier"); }, ""},
        CheckCase{"ChargeNothingSelected", Check::Charge, [](T&) {}, "No units have been selected to charge"},
        CheckCase{"ChargeNotMovementPhase", Check::Charge,
                  [](T& t) { t.U("1er Cuirassiers"); t.engine._phase = MeleePhase; }, "Cannot charge unless in Movement Phase"},
        CheckCase{"ChargeOtherSide", Check::Charge, [](T& t) { t.U("1er Cuirassiers"); t.engine._side = 1; },
                  "Cannot charge with units from other side"},
        CheckCase{"ChargeInForest", Check::Charge,
                  [](T& t) { t.U("1er Cuirassiers"); t.engine.SetTerrain(t.fx, t.fy, TerrainType::Forest); },
                  "Units cannot charge in obstructed terrain"},
        CheckCase{"ChargeInWater", Check::Charge, [](T& t) { t.U("1er Cuirassiers"); Water(t, t.fx, t.fy); },
                  "Cannot charge in water hex"},
        CheckCase{"ChargeInBadWeather", Check::Charge,
                  [](T& t) {
                      t.U("1er Cuirassiers");
                      // The weather that forbids charges is added by the case itself.
                      ParameterData::WeatherEntry mud;
                      mud.flags = ParameterData::NoChargesFlag;
                      t.engine._parameters.Weather().Append(mud);
                      // Selects the appended entry by its index, which relies on the battle's
                      // weather table holding one entry before.
                      t.engine._weather = 1;
                  },
                  "Cannot perform cavalry charges in this weather"},
        CheckCase{"ChargeInfantry", Check::Charge, [](T& t) { t.U("1er Ligne"); }, "Only cavalry units can charge"},
        CheckCase{"ChargeOnFoot", Check::Charge, [](T& t) { t.U("1er Cuirassiers").flags &= ~Travel; },
                  "Cavalry units must be mounted to charge"},
        CheckCase{"ChargeDisordered", Check::Charge, [](T& t) { t.U("1er Cuirassiers", UnitFlag::Disordered); },
                  "Routed or disordered units cannot charge"},
        CheckCase{"ChargeAfterMoving", Check::Charge, [](T& t) { t.U("1er Cuirassiers").movementUsed = 1; },
                  "Units can only charge before moving that turn"},
        CheckCase{"BreastworksAllowed", Check::Breastworks, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"BreastworksNothingSelected", Check::Breastworks, [](T&) {}, "No units have been selected to make breastworks"},
        CheckCase{"BreastworksNotMovementPhase", Check::Breastworks,
                  [](T& t) { t.U("1er Ligne"); t.engine._phase = OffensiveFirePhase; },
                  "Can only start or stop making breastworks in Movement Phase"},
        CheckCase{"BreastworksOtherSide", Check::Breastworks, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot make breastworks with units from other side"},
        CheckCase{"BreastworksInWater", Check::Breastworks, [](T& t) { t.U("1er Ligne"); Water(t, t.fx, t.fy); },
                  "Cannot create breastworks in water hex"},
        CheckCase{"BreastworksWithALeader", Check::Breastworks, [](T& t) { t.U("Col. Premier"); t.U("1er Ligne"); },
                  "Only infantry in-line can make breastworks"},
        CheckCase{"BreastworksInColumn", Check::Breastworks, [](T& t) { t.U("1er Ligne", Travel); },
                  "Only infantry in-line can make breastworks"},
        CheckCase{"BreastworksDisordered", Check::Breastworks, [](T& t) { t.U("1er Ligne", UnitFlag::Disordered); },
                  "Disordered and routed units cannot make breastworks"},
        CheckCase{"BreastworksAfterMoving", Check::Breastworks, [](T& t) { t.U("1er Ligne").movementUsed = 1; },
                  "Units that have moved cannot make breastworks"},
        CheckCase{"BreastworksExist", Check::Breastworks,
                  [](T& t) { t.U("1er Ligne"); t.engine.SetBreastworks(t.fx, t.fy, DirectionSet(Direction::Up)); },
                  "Breastworks already exist on facing side"},
        CheckCase{"BreastworksFired", Check::Breastworks, [](T& t) { t.U("1er Ligne", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"BreastworksMeleed", Check::Breastworks, [](T& t) { t.U("1er Ligne", UnitFlag::Meleed); },
                  "Unit that has meleed cannot move"},
        CheckCase{"BreastworksStop", Check::Breastworks,
                  [](T& t) { t.U("1er Ligne", UnitFlag::MakingBreastworks | UnitFlag::Fired); }, ""},
        CheckCase{"RepairAllowed", Check::Repair,
                  [](T& t) { t.engine._side = 1; t.U("Pioniere"); t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 100}; },
                  ""},
        CheckCase{"RepairNothingSelected", Check::Repair, [](T&) {}, "No units have been selected to repair"},
        CheckCase{"RepairNotMovementPhase", Check::Repair,
                  [](T& t) { t.U("1er Ligne"); t.engine._phase = MeleePhase; }, "Can only toggle repairing in Movement Phase"},
        CheckCase{"RepairOtherSide", Check::Repair, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot toggle repairing with units from other side"},
        CheckCase{"RepairNotPioneers", Check::Repair, [](T& t) { t.U("1er Ligne"); }, "Only pioneer units can repair bridges"},
        CheckCase{"RepairNoBridge", Check::Repair, [](T& t) { t.engine._side = 1; t.U("Pioniere"); },
                  "Repairing can only occur when facing hex containing damaged bridge"},
        CheckCase{"RepairEnemyBridge", Check::Repair,
                  [](T& t) {
                      t.engine._side = 1;
                      t.U("Pioniere");
                      // The bridge is in the hex above, with its end on the hexside towards the
                      // pioneers. They face Up by default, so they look straight at it.
                      t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 100};
                      // An enemy unit on the bridge. Everything else matches the allowed repair.
                      t.There("1er Ligne");
                  },
                  "Cannot repair bridge occupied by other side"},
        CheckCase{"RepairDisordered", Check::Repair,
                  [](T& t) { t.engine._side = 1; t.U("Pioniere", UnitFlag::Disordered); t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 100}; },
                  "Disordered and routed units cannot repair bridges"},
        CheckCase{"RepairAfterMoving", Check::Repair,
                  [](T& t) { t.engine._side = 1; t.U("Pioniere").movementUsed = 2; t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 100}; },
                  "Units that have moved cannot repair bridges in same turn"},
        CheckCase{"RepairFired", Check::Repair,
                  [](T& t) { t.engine._side = 1; t.U("Pioniere", UnitFlag::Fired); t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 100}; },
                  "Unit that has fired cannot move"},
        CheckCase{"RepairMeleed", Check::Repair,
                  [](T& t) { t.engine._side = 1; t.U("Pioniere", UnitFlag::Meleed); t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Down), 100}; },
                  "Unit that has meleed cannot move"}),
    Name);

// Stacking order, leaving the map, boats and placing new units. Leaders may be reordered after
// another unit in the hex has fired, but not after firing themselves. Units leave from the edge of
// the map, hence fx = 0, or from beside a blocked hex. Boats need water at both ends, and frost
// does not give them land to cross. A unit placed on an exit hex may exceed the stacking limit
// that holds elsewhere.
INSTANTIATE_TEST_SUITE_P(
    StackRemovalBoatsPlacement, MoveChecksTest,
    ::testing::Values(
        CheckCase{"OrderAllowed", Check::StackOrder, [](T& t) { t.U("1er Ligne"); }, ""},
        CheckCase{"OrderNothingSelected", Check::StackOrder, [](T&) {}, "No units have been selected to change position"},
        CheckCase{"OrderOtherSide", Check::StackOrder, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot change units from other side"},
        CheckCase{"OrderNotMovementPhase", Check::StackOrder,
                  [](T& t) { t.U("1er Ligne"); t.engine._phase = OffensiveFirePhase; },
                  "Cannot change stacking order except in Movement Phase"},
        CheckCase{"OrderAfterFireInTheHex", Check::StackOrder,
                  [](T& t) { t.U("1er Ligne"); t.Other("Voltigeurs", UnitFlag::Skirmishers | UnitFlag::Fired); },
                  "Cannot change stacking order if a unit has already fired"},
        CheckCase{"OrderOfLeadersAfterFire", Check::StackOrder,
                  [](T& t) { t.U("Col. Premier"); t.Other("Voltigeurs", UnitFlag::Skirmishers | UnitFlag::Fired); }, ""},
        CheckCase{"OrderOfUnlimberedGuns", Check::StackOrder, [](T& t) { t.U("Batterie a pied"); },
                  "Cannot change stacking order of unlimbered or uncrewed artillery"},
        CheckCase{"OrderOfSquares", Check::StackOrder, [](T& t) { t.U("1er Ligne", UnitFlag::Square); },
                  "Cannot change stacking order of square formations"},
        CheckCase{"OrderOfAFiredLeader", Check::StackOrder,
                  [](T& t) { t.U("Col. Premier", UnitFlag::Fired); },
                  "Cannot change stacking order if a unit has already fired"},
        CheckCase{"OrderWithoutMovementLeft", Check::StackOrder, [](T& t) { t.U("1er Ligne").movementUsed = 5; },
                  "Cannot change stacking order - not enough movement left"},
        CheckCase{"RemoveAllowed", Check::Remove, [](T& t) { t.fx = 0; t.U("1er Ligne"); }, ""},
        CheckCase{"RemoveNothingSelected", Check::Remove, [](T&) {}, "No units have been selected to remove"},
        CheckCase{"RemoveNotMovementPhase", Check::Remove,
                  [](T& t) { t.U("1er Ligne"); t.engine._phase = MeleePhase; }, "Cannot remove units unless in Movement Phase"},
        CheckCase{"RemoveOtherSide", Check::Remove, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot remove units from other side"},
        CheckCase{"RemoveInsideTheMap", Check::Remove, [](T& t) { t.U("1er Ligne"); }, "Units are not on a valid exit hex"},
        CheckCase{"RemoveNextToBlocked", Check::Remove,
                  [](T& t) { t.U("1er Ligne"); t.engine.SetTerrain(t.tx, t.ty, TerrainType::Blocked); }, ""},
        CheckCase{"RemoveFixed", Check::Remove, [](T& t) { t.fx = 0; t.U("1er Ligne", UnitFlag::Fixed); },
                  "Fixed unit cannot be removed"},
        CheckCase{"RemoveUncrewed", Check::Remove, [](T& t) { t.fx = 0; t.U("Batterie a pied", UnitFlag::Uncrewed); },
                  "Uncrewed unit cannot be removed"},
        CheckCase{"RemoveBreastworks", Check::Remove, [](T& t) { t.fx = 0; t.U("1er Ligne", UnitFlag::MakingBreastworks); },
                  "Units making breastworks cannot be removed"},
        CheckCase{"BoatsAllowed", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); Water(t, t.tx, t.ty); t.U("HMS Example"); }, ""},
        CheckCase{"BoatsNothingSelected", Check::Boats, [](T&) {}, "Unit is not allowed to make requested move"},
        CheckCase{"BoatsNotMovementPhase", Check::Boats,
                  [](T& t) { t.engine._side = 1; t.U("HMS Example"); t.engine._phase = MeleePhase; },
                  "Cannot move units unless in Movement Phase"},
        CheckCase{"BoatsOtherSide", Check::Boats, [](T& t) { t.U("1er Ligne"); t.engine._side = 1; },
                  "Cannot move units from other side"},
        CheckCase{"BoatsNotAdjacent", Check::Boats, [](T& t) { t.engine._side = 1; t.U("HMS Example"); t.ty = 0; },
                  "Cannot move units to non-adjacent hex"},
        CheckCase{"BoatsOnLand", Check::Boats, [](T& t) { t.engine._side = 1; t.U("HMS Example"); }, "Unit cannot move"},
        CheckCase{"BoatsOntoLand", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); t.U("HMS Example"); },
                  "Must move boat units from one water hex to another"},
        CheckCase{"BoatsEvenOnFrozenWater", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); t.engine._season = SeasonFrozen; t.U("HMS Example"); },
                  "Must move boat units from one water hex to another"},
        CheckCase{"BoatsUnderABridge", Check::Boats,
                  [](T& t) {
                      t.engine._side = 1;
                      // Both hexes must be water, or the move would be refused for that before the
                      // bridge is looked at.
                      Water(t, t.fx, t.fy);
                      Water(t, t.tx, t.ty);
                      t.U("HMS Example");
                      // Boats are stopped by the bridge itself. Its capacity matters to units
                      // crossing over it, and 200 is no help here.
                      t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Up), 200};
                  },
                  "Boats cannot move under bridges"},
        CheckCase{"BoatsIntoTheEnemy", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); Water(t, t.tx, t.ty); t.U("HMS Example"); t.There("1er Ligne"); },
                  "Cannot overrun or pushback enemy units in destination hex"},
        CheckCase{"BoatsFired", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); Water(t, t.tx, t.ty); t.U("HMS Example", UnitFlag::Fired); },
                  "Unit that has fired cannot move"},
        CheckCase{"BoatsOutOfMovement", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); Water(t, t.tx, t.ty); t.U("HMS Example").movementUsed = 99; },
                  "Movement allowance exceeded"},
        CheckCase{"BoatsIntoAShip", Check::Boats,
                  [](T& t) { t.engine._side = 1; Water(t, t.fx, t.fy); Water(t, t.tx, t.ty); t.U("HMS Example"); t.There("HMS Example"); },
                  "Cannot move ship into hex with another ship"},
        CheckCase{"PlaceAllowed", Check::Place, [](T& t) { t.placed = UnitState(t.ItemNamed("1er Ligne")); t.There("2e Ligne"); }, ""},
        CheckCase{"PlaceAmongTheEnemy", Check::Place,
                  [](T& t) { t.placed = UnitState(t.ItemNamed("1er Ligne")); t.There("Foot Regiment"); },
                  "Cannot mix units from different sides in same hex"},
        CheckCase{"PlaceBeyondCounters", Check::Place,
                  [](T& t) { t.placed = UnitState(t.ItemNamed("1er Ligne")); t.There("2e Ligne"); t.engine._parameters._maxCounters = 1; },
                  "Placement exceeds maximum stack limitation"},
        CheckCase{"PlaceBeyondStacking", Check::Place,
                  [](T& t) { t.placed = UnitState(t.ItemNamed("1er Ligne")); t.There("2e Ligne"); t.engine._parameters._maxStacking = 900; },
                  "Placement exceeds maximum stack limitation"},
        CheckCase{"PlaceOnExitHexIgnoresStacking", Check::Place,
                  [](T& t) { t.ty = 0; t.placed = UnitState(t.ItemNamed("1er Ligne")); t.There("2e Ligne"); t.engine._parameters._maxStacking = 900; },
                  ""},
        CheckCase{"PlaceOnAWeakBridge", Check::Place,
                  [](T& t) { t.placed = UnitState(t.ItemNamed("1er Cuirassiers")); t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Up), 60}; },
                  "Bridge is too weak to support unit"}),
    Name);

// Calls the selection and path helpers directly, with wide stacking limits and without the
// movement costs that the table of checks uses. Tests that need allowances or a phase set them on
// their own.
class MoveSelectionTest : public rulesbattle::RulesBattle<MoveEngine> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        // Fixed here because the expected counts below are worked out from 2000 men and 8
        // counters.
        engine._parameters._maxStacking = 2000;
        engine._parameters._maxCounters = 8;
        // Side 0 is the side whose units these tests select.
        engine._side = 0;
    }
};

// Trimming shortens the count and leaves the positions alone, so what remains is always the front
// part of the selection.
TEST_F(MoveSelectionTest, TrimmingKeepsTheFirstAndCountsEachUnitsCounters)
{
    // 1500 and 600 men exceed 2000 at the second unit. The third would fit beside the first, at
    // 1800, but trimming stops at the first unit that does not fit and keeps 1.
    Put("1er Ligne", 1, 1).strength = 1500;
    Put("2e Ligne", 1, 1).strength = 600;
    Put("3e Ligne", 1, 1).strength = 300;
    const int all[] = {1, 2, 3};
    int count = 3;
    engine.TrimSelectionToLimits(1, 1, all, count);
    EXPECT_EQ(count, 1);

    Stack(1, 1).Clear();
    // A single unit above the limit on its own is kept, so trimming never empties a selection that
    // had something in it.
    Put("1er Ligne", 1, 1).strength = 2500;
    count = 1;
    engine.TrimSelectionToLimits(1, 1, all, count);
    EXPECT_EQ(count, 1);

    // Infantry (1) and two cavalry units (4 each) are 9 counters: the second cavalry stays.
    Stack(2, 2).Clear();
    // The strengths are made small, 200 men together, so that the limit on counters decides and
    // not the one on men.
    Put("1er Ligne", 2, 2).strength = 100;
    Put("1er Cuirassiers", 2, 2).strength = 50;
    Put("1er Cuirassiers", 2, 2).strength = 50;
    count = 3;
    engine.TrimSelectionToLimits(2, 2, all, count);
    EXPECT_EQ(count, 2);

    // Only one of two wagons stays selected, in keeping with the rule that a supply unit cannot
    // enter a hex that has another.
    Put("Parc", 3, 3);
    Put("Parc", 3, 3);
    count = 2;
    engine.TrimSelectionToLimits(3, 3, all, count);
    EXPECT_EQ(count, 1);
}

// CanMove trims the selection before it tests anything else and hands the lower count back even
// when it refuses. A caller has to treat the count as changed after any call.
TEST_F(MoveSelectionTest, CanMoveKeepsTheTrimmedCountWhenItRefuses)
{
    // Nine units of 100 men are far below the limit of men, but they are one counter too many for
    // 8.
    for (int i = 0; i < 9; ++i)
        Put("1er Ligne", 3, 3).strength = 100;
    int positions[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    int count = 9;
    // The wrong phase makes the call fail after the trimming is done.
    engine._phase = MeleePhase;
    EXPECT_FALSE(engine.CanMove(3, 3, 3, 2, positions, count));
    EXPECT_EQ(count, 8);
    EXPECT_STREQ(engine.MoveRefusal().Text(), "Cannot move units unless in Movement Phase");
}

// The stack is two leaders, an infantry unit and a wagon, positions 1 to 4. The expected lists
// below all refer to it.
TEST_F(MoveSelectionTest, SelectionHelpers)
{
    Put("Col. Premier", 1, 1);
    Put("Maj. Second", 1, 1);
    Put("1er Ligne", 1, 1);
    Put("Parc", 1, 1);
    int positions[8] = {};
    int count = 0;
    // With false as the last argument the wagon is left out; with true the whole stack is
    // selected.
    engine.SelectStack(1, 1, positions, count, false);
    EXPECT_EQ(std::vector<int>(positions, positions + count), (std::vector<int>{1, 2, 3}));
    // The count is set back before the array is used again, so the second selection starts from
    // nothing.
    count = 0;
    engine.SelectStack(1, 1, positions, count, true);
    EXPECT_EQ(count, 4);
    // The top unit is the last record of the stack, not the first. For a selection it is the last
    // one selected, here position 3.
    EXPECT_EQ(engine.TopUnitOfHex(1, 1), &At(1, 1, 4));
    const int firstTwo[] = {1, 3};
    EXPECT_EQ(engine.TopUnitOfSelection(1, 1, firstTwo, 2), &At(1, 1, 3));
    // An empty hex gives a null pointer, which callers have to test for.
    EXPECT_EQ(engine.TopUnitOfHex(5, 5), nullptr);
    // Works on the selection of all four and removes both leaders, keeping the order of the others
    // and lowering the count.
    engine.DropLeaders(1, 1, positions, count);
    EXPECT_EQ(std::vector<int>(positions, positions + count), (std::vector<int>{3, 4}));
    // 9 lies beyond the stack, and 0 is no position because they start at 1. Both are dropped, and
    // the order of the valid ones, 4 before 1, is kept.
    int stale[] = {4, 9, 1, 0};
    int staleCount = 4;
    engine.CompactSelection(1, 1, stale, staleCount);
    EXPECT_EQ(std::vector<int>(stale, stale + staleCount), (std::vector<int>{4, 1}));
    // Taking the infantry and the wagon leaves the two leaders behind. Taking only the infantry
    // leaves the wagon as well, so the answer changes to false.
    const int units[] = {3, 4};
    EXPECT_TRUE(engine.LeavesOnlyLeaders(1, 1, units, 2));
    const int one[] = {3};
    EXPECT_FALSE(engine.LeavesOnlyLeaders(1, 1, one, 1));
    // Needs no engine: whether a unit may send out several detachments depends on its record
    // alone. Light infantry may, line infantry may not.
    EXPECT_TRUE(MoveView<Move>::MayDeployMultiple(UnitState(ItemNamed("Voltigeurs"))));
    EXPECT_FALSE(MoveView<Move>::MayDeployMultiple(UnitState(ItemNamed("1er Ligne"))));
}

// A hex can be overrun when it holds only what cannot resist. Charging cavalry has a wider rule,
// which ends where the terrain is obstructed.
TEST_F(MoveSelectionTest, OverrunnableHexes)
{
    Put("1er Ligne", 3, 3);
    Put("1er Cuirassiers", 3, 3, UnitFlag::Charging);
    Put("Col. Test", 3, 2);
    Put("Supply Wagon", 3, 2);
    // The first argument is the side of the units to be overrun. A leader and a wagon of side 1
    // qualify; asked for side 0, the same hex does not.
    EXPECT_TRUE(engine.IsOverrunnableHex(1, 3, 2));
    EXPECT_FALSE(engine.IsOverrunnableHex(0, 3, 2));
    // Guns without a crew change nothing, while the crewed battery added next is enough to protect
    // the whole hex.
    Put("Foot Battery", 3, 2, UnitFlag::Uncrewed);
    EXPECT_TRUE(engine.IsOverrunnableHex(1, 3, 2));
    Put("Foot Battery", 3, 2);
    EXPECT_FALSE(engine.IsOverrunnableHex(1, 3, 2));
    // Charging cavalry overruns leaders and guns in the open.
    Stack(3, 2).Clear();
    Put("Col. Test", 3, 2);
    Put("Foot Battery", 3, 2);
    // Position 2 is the charging cavalry and position 1 the infantry. The crewed guns that stop
    // the infantry do not stop the charge.
    const int cavalry[] = {2};
    EXPECT_TRUE(engine.SelectionCanChargeOverrun(3, 3, 3, 2, cavalry, 1));
    const int line[] = {1};
    EXPECT_FALSE(engine.CanOverrun(3, 3, 3, 2, line, 1));
    // The same charge fails as soon as the target is a forest.
    engine.SetTerrain(3, 2, TerrainType::Forest);
    EXPECT_FALSE(engine.SelectionCanChargeOverrun(3, 3, 3, 2, cavalry, 1));
}

// Tests where units may leave the map, and the search for the nearest friendly unit.
TEST_F(MoveSelectionTest, ExitHexesAndTheNearestUnit)
{
    EXPECT_TRUE(engine.IsExitHex(0, 3));
    EXPECT_FALSE(engine.IsExitHex(3, 3));
    // A blocked neighbour makes an inner hex an exit, as if the map ended there.
    engine.SetTerrain(3, 2, TerrainType::Blocked);
    EXPECT_TRUE(engine.IsExitHex(3, 3));
    // The creek runs along the very hexside that leads out, so the exit is closed. The road added
    // to the same hexside opens it again without removing the creek.
    engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Creek);
    EXPECT_FALSE(engine.IsExitHex(3, 3));
    engine.SetHexside(3, 3, Direction::Up, HexsideLayer::Road);
    EXPECT_TRUE(engine.IsExitHex(3, 3));

    Put("1er Ligne", 1, 3);
    // As near as the first unit, 2 hexes away, but routed. It has to be passed over for the second
    // result below to be 3.
    Put("2e Ligne", 3, 5, UnitFlag::Routed);
    Put("3e Ligne", 6, 3);
    // The regiment at (1, 3) is nearest, 2 hexes away. The last two arguments name a hex to leave
    // out, and -1 leaves out none.
    EXPECT_EQ(engine.NearestUnitOfSide(3, 3, 0, 4, -1, -1), 2);
    // Without (1, 3), and with the routed unit passed over, the one at (6, 3) remains, 3 hexes
    // away.
    EXPECT_EQ(engine.NearestUnitOfSide(3, 3, 0, 4, 1, 3), 3);
    // Side 1 has no units, and the search returns the limit it was given. A result of 4 therefore
    // does not prove that a unit was found.
    EXPECT_EQ(engine.NearestUnitOfSide(3, 3, 1, 4, -1, -1), 4);
}

// Despite its name the check also spends movement when it allows the change, so it must not be
// called just to ask.
TEST_F(MoveSelectionTest, StackOrderChargesAThirdOfTheAllowance)
{
    // The infantry's allowance is 6, and a third of it is the 2 points expected below. The leader
    // in the same selection pays nothing.
    engine._parameters._allowance = {6, 12, 8, 4};
    engine._phase = MovementPhase;
    UnitState& line = Put("1er Ligne", 3, 3);
    UnitState& leader = Put("Col. Premier", 3, 3);
    const int both[] = {1, 2};
    EXPECT_STREQ(engine.CanChangeStackOrder(3, 3, both, 2).Text(), "");
    EXPECT_EQ(line.movementUsed, 2);
    EXPECT_EQ(leader.movementUsed, 0);
}

// Checks the link between the map and the path finder at this layer, where no step has a usable
// cost yet.
TEST_F(MoveSelectionTest, ThePathFindersGraphAsksTheStepCost)
{
    std::vector<astar::StateCost> out;
    engine.AdjacentStates(engine.StateOf(0, 0), out);
    // (0, 0) has three neighbours on the map; the layer's step cost is 0: impassable.
    ASSERT_EQ(out.size(), 3u);
    // A step cost of 0 means that the step is not possible. It must be turned into the path
    // finder's own value for impassable, because passed on as 0 it would make the step free.
    for (const auto& step : out)
        EXPECT_EQ(step.cost, astar::kImpassable);
    // A hex turned into a state and back must be the same hex, since found paths are translated
    // this way.
    EXPECT_EQ(engine.HexOf(engine.StateOf(5, 4)), HexPos(5, 4));
    // The estimate is the plain distance in hexes, 5 from (0, 0) to (0, 5). With a cost scale of 1
    // it stays a lower bound as long as no step costs less than 1.
    EXPECT_EQ(engine.EstimateCost(engine.StateOf(0, 0), engine.StateOf(0, 5)), 5.0f);
    // (-1, -1) stands for no hex to retreat to.
    EXPECT_EQ(engine.RetreatHex(0, 0, nullptr, 0, false, false), HexPos(-1, -1));
    XCList<HexPos> hexes;
    int cost = 0;
    // With every step impassable the search cannot leave its starting hex, and -1 reports that
    // there is no path.
    EXPECT_EQ(engine.ShortPath(0, 0, 1, 1, hexes, cost, true, MoveView<Move>::OrderColumn, 1, 0), -1);
    EXPECT_EQ(engine.CostScale(), 1);
}

} // namespace
