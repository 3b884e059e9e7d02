// Tests of the fire checks: every refusal of a unit, of a target and of a selection with its
// exact text, reached in the order the checks test; the weapon range texts; silent checks
// that leave no text.
#include "FireBattle.h"

#include "OptionalRule.h"

#include <functional>

namespace {

using rulesbattle::FireEngine;

enum class Check {
    Unit,      // CanFireAt for the first unit placed with U
    Selection, // CheckFireSelection of every unit placed with U
};

class TargetChecksTest;

struct CheckCase {
    const char* name;
    Check check;
    std::function<void(TargetChecksTest&)> setUp;
    const char* refusal; // "" when allowed
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class TargetChecksTest : public rulesbattle::RulesBattle<FireEngine>, public ::testing::WithParamInterface<CheckCase> {
public:
    // A firer placed at the bottom of the firer hex, selected.
    UnitState& U(const std::string& name, unsigned flags = 0, Direction facing = Direction::Up)
    {
        UnitState& record = Put(name, fx, fy, flags, facing);
        positions.push_back(static_cast<int>(Stack(fx, fy).Count()));
        return record;
    }
    // A unit of the firer hex that is not selected.
    UnitState& Other(const std::string& name, unsigned flags = 0) { return Put(name, fx, fy, flags); }
    UnitState& There(const std::string& name, unsigned flags = 0, Direction facing = Direction::Down)
    {
        return Put(name, tx, ty, flags, facing);
    }

    int fx = 3, fy = 3, tx = 3, ty = 1;
    std::vector<int> positions;

protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetFireBattle(engine);
    }

    std::string Run(Check check)
    {
        engine.FireRefusal() = "before";
        bool allowed = false;
        if (check == Check::Unit)
            allowed = engine.CanFireAt(At(fx, fy, positions.at(0)), fx, fy, tx, ty, true);
        else
            allowed =
                engine.CheckFireSelection(fx, fy, tx, ty, positions.data(), static_cast<int>(positions.size()), true);
        if (allowed) {
            EXPECT_STREQ(engine.FireRefusal().Text(), "before") << "an allowed fire leaves the refusal alone";
            return "";
        }
        return engine.FireRefusal().Text();
    }
};

TEST_P(TargetChecksTest, Refusal)
{
    const CheckCase& c = GetParam();
    c.setUp(*this);
    EXPECT_EQ(Run(c.check), c.refusal);
}

using Fixture = TargetChecksTest;
const auto Name = [](const auto& info) { return std::string(info.param.name); };

void PhaseBased(Fixture& t, int phase)
{
    t.engine._rules |= OptionalRule::ManualDefensiveFire;
    t.engine._phase = phase;
}
void Enemy(Fixture& t) { t.There("Foot Regiment"); }
void EnemyTurn(Fixture& t) { t.engine._side = 1; }
void RainStopsMuskets(Fixture& t)
{
    ParameterData::WeatherEntry rain;
    rain.fire = 0;
    t.engine._parameters.Weather().Append(rain);
    t.engine.SetWeather(1);
}
void BridgeAtTarget(Fixture& t) { t.engine._bridges[t.tx][t.ty] = Bridge{DirectionSet(Direction::Up), 100}; }
// A line retreated out of an enemy zone, in the Movement Phase of phase-based play.
void RetreatedLineInMovementPhase(Fixture& t)
{
    t.U("1er Ligne").flags2 |= UnitFlag2::RetreatedFromZone;
    Enemy(t);
    PhaseBased(t, MovementPhase);
}
// A line in the melee phase of turn-based play with melee resolution.
void LineInMeleePhase(Fixture& t)
{
    t.U("1er Ligne");
    Enemy(t);
    t.engine._rules |= OptionalRule::OptionalMeleeResolution;
    t.engine._phase = MeleePhase;
}

INSTANTIATE_TEST_SUITE_P(
    FiringUnit, TargetChecksTest,
    ::testing::Values(CheckCase{"LineFiresAhead", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne");
                                    Enemy(t);
                                },
                                ""},
                      CheckCase{"OwnHexBeforeAnything", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::OutOfAmmunition | UnitFlag::Routed);
                                    t.ty = t.fy;
                                },
                                "Cannot fire at own hex"},
                      CheckCase{"OutsideFirePhases", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne");
                                    Enemy(t);
                                    PhaseBased(t, MovementPhase);
                                },
                                "Cannot fire on units except in fire phases"},
                      CheckCase{"RetreatedUnitFiresInAnyPhase", Check::Unit, RetreatedLineInMovementPhase, ""},
                      CheckCase{"MeleePhase", Check::Unit, LineInMeleePhase, "Cannot fire on units in melee Phase"},
                      CheckCase{"UncrewedBeforeRouted", Check::Unit,
                                [](Fixture& t) {
                                    t.U("Batterie a pied", UnitFlag::Uncrewed | UnitFlag::Routed);
                                    Enemy(t);
                                },
                                "Uncrewed artillery unit cannot fire"},
                      CheckCase{"NoWeapon", Check::Unit,
                                [](Fixture& t) {
                                    t.U("Voltigeurs");
                                    Enemy(t);
                                    rulesbattle::SetWeapon(t.engine._parameters, 'R', {});
                                },
                                "Unit is not capable of firing"},
                      CheckCase{"LowAmmunitionOnOwnTurn", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::LowAmmunition);
                                    Enemy(t);
                                },
                                "Units low on ammo cannot fire during their turn"},
                      CheckCase{"LowAmmunitionOnEnemyTurn", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::LowAmmunition);
                                    Enemy(t);
                                    EnemyTurn(t);
                                },
                                ""},
                      CheckCase{"LowAmmunitionInDefensiveFire", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::LowAmmunition);
                                    Enemy(t);
                                    PhaseBased(t, DefensiveFirePhase);
                                },
                                ""},
                      CheckCase{"NoAmmunition", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::OutOfAmmunition);
                                    Enemy(t);
                                    EnemyTurn(t);
                                },
                                "Units with no ammo cannot fire"},
                      CheckCase{"FiredOnOwnTurn", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::Fired);
                                    Enemy(t);
                                },
                                "Cannot fire using unit that has already fired"},
                      CheckCase{"FiredFiresAgainOnEnemyTurn", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::Fired);
                                    Enemy(t);
                                    EnemyTurn(t);
                                },
                                ""},
                      CheckCase{"Meleed", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::Meleed);
                                    Enemy(t);
                                },
                                "Cannot fire using unit that has meleed"},
                      CheckCase{"Routed", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne", UnitFlag::Routed);
                                    Enemy(t);
                                },
                                "Routed units cannot fire"},
                      CheckCase{"Limbered", Check::Unit,
                                [](Fixture& t) {
                                    t.U("Batterie a pied", UnitFlag::Travel);
                                    Enemy(t);
                                },
                                "Limbered artillery cannot fire"},
                      CheckCase{"FootGunMoved", Check::Unit,
                                [](Fixture& t) {
                                    t.U("Batterie a pied").movementUsed = 2;
                                    Enemy(t);
                                },
                                "Only horse artillery and ships can move and fire in the same turn"},
                      CheckCase{"HorseGunMoved", Check::Unit,
                                [](Fixture& t) {
                                    t.U("Batterie a cheval").movementUsed = 2;
                                    Enemy(t);
                                },
                                ""},
                      CheckCase{"NoArtilleryAmmunition", Check::Unit,
                                [](Fixture& t) {
                                    t.U("Batterie a pied");
                                    Enemy(t);
                                    t.engine.SetArtilleryAmmo(rulesbattle::FrenchSlot, 0);
                                },
                                "No artillery ammunition"},
                      CheckCase{"MountedCavalry", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Cuirassiers", UnitFlag::Travel);
                                    Enemy(t);
                                },
                                "Mounted cavalry cannot fire"},
                      CheckCase{"MountedCavalryWithCarbines", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Cuirassiers", UnitFlag::Travel);
                                    Enemy(t);
                                    rulesbattle::SetWeapon(t.engine._parameters, 'S', {0.05, 0.05}, false, true);
                                },
                                ""},
                      CheckCase{"ChargingCavalry", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Cuirassiers", UnitFlag::Travel | UnitFlag::Charging);
                                    Enemy(t);
                                    rulesbattle::SetWeapon(t.engine._parameters, 'S', {0.05, 0.05}, false, true);
                                },
                                "Charging cavalry cannot fire"},
                      CheckCase{"BehindTheFront", Check::Unit,
                                [](Fixture& t) {
                                    t.Other("1er Ligne");
                                    t.Other("2e Ligne");
                                    t.U("3e Ligne");
                                    Enemy(t);
                                },
                                "No part of unit is in front"},
                      CheckCase{"OverStacked", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne");
                                    Enemy(t);
                                    t.engine._parameters._maxCounters = 0;
                                },
                                "Cannot fire from over-stacked hex"},
                      CheckCase{"OverStackedSingleCounter", Check::Unit,
                                [](Fixture& t) {
                                    t.U("1er Ligne");
                                    Enemy(t);
                                    t.engine._parameters._maxStacking = 500;
                                },
                                ""}),
    Name);

INSTANTIATE_TEST_SUITE_P(Targets, TargetChecksTest,
                         ::testing::Values(CheckCase{"LineFacingAway", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne", 0, Direction::Down);
                                                         Enemy(t);
                                                     },
                                                     "Firing unit is not facing target"},
                                           CheckCase{"SkirmishersFireEveryWay", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("Voltigeurs", UnitFlag::Skirmishers, Direction::Down);
                                                         Enemy(t);
                                                     },
                                                     ""},
                                           CheckCase{"SquareFiresEveryWay", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne", UnitFlag::Square, Direction::Down);
                                                         Enemy(t);
                                                     },
                                                     ""},
                                           CheckCase{"RangeExceeded", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.fy = 4;
                                                         t.ty = 0;
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                     },
                                                     "Range of weapon exceeded by 1 hex"},
                                           CheckCase{"WeatherStopsMuskets", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         RainStopsMuskets(t);
                                                     },
                                                     "Weather prevents firing by non-artillery units"},
                                           CheckCase{"WeatherSparesGuns", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("Batterie a pied");
                                                         Enemy(t);
                                                         RainStopsMuskets(t);
                                                     },
                                                     ""},
                                           CheckCase{"MusketsAtAnEmptyBridge", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         BridgeAtTarget(t);
                                                     },
                                                     "Only artillery may fire at bridges"},
                                           CheckCase{"GunsAtAnEmptyBridge", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("Batterie a pied");
                                                         BridgeAtTarget(t);
                                                     },
                                                     ""},
                                           CheckCase{"MusketsAtAHiddenHexWithABridge", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         t.engine.hidden.insert({t.tx, t.ty});
                                                         BridgeAtTarget(t);
                                                     },
                                                     "Only artillery may fire at bridges"},
                                           CheckCase{"MusketsAtAFullySpottedHexWithABridge", Check::Unit,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         t.engine.hidden.insert({t.tx, t.ty});
                                                         t.engine._spotted[0][t.tx][t.ty] = 2;
                                                         BridgeAtTarget(t);
                                                     },
                                                     ""}),
                         Name);

INSTANTIATE_TEST_SUITE_P(Selection, TargetChecksTest,
                         ::testing::Values(CheckCase{"Allowed", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         t.U("Col. Premier");
                                                         Enemy(t);
                                                     },
                                                     ""},
                                           CheckCase{"NothingSelected", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.Other("1er Ligne");
                                                         Enemy(t);
                                                     },
                                                     "No units have been selected to fire"},
                                           CheckCase{"OutsideFirePhases", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         PhaseBased(t, MeleePhase);
                                                     },
                                                     "Cannot fire on units except in fire phases"},
                                           CheckCase{"RetreatMarkDoesNotHelpASelection", Check::Selection,
                                                     RetreatedLineInMovementPhase,
                                                     "Cannot fire on units except in fire phases"},
                                           CheckCase{"MeleePhase", Check::Selection, LineInMeleePhase,
                                                     "Cannot fire on units in melee Phase"},
                                           CheckCase{"OtherSide", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         EnemyTurn(t);
                                                     },
                                                     "Cannot fire using units from other side"},
                                           CheckCase{"EmptyHex", Check::Selection, [](Fixture& t) { t.U("1er Ligne"); },
                                                     "Target hex is empty"},
                                           CheckCase{"HiddenUnitsLookLikeAnEmptyHex", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         t.engine.hidden.insert({t.tx, t.ty});
                                                     },
                                                     "Target hex is empty"},
                                           CheckCase{"OverStacked", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         Enemy(t);
                                                         t.engine._parameters._maxCounters = 0;
                                                     },
                                                     "Cannot fire from over-stacked hex"},
                                           CheckCase{"FirstFailingUnitDecides", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("1er Ligne");
                                                         t.U("Voltigeurs", UnitFlag::Skirmishers | UnitFlag::Fired);
                                                         t.U("Batterie a pied", UnitFlag::Travel);
                                                         Enemy(t);
                                                     },
                                                     "Cannot fire using unit that has already fired"},
                                           CheckCase{"LeadersOnly", Check::Selection,
                                                     [](Fixture& t) {
                                                         t.U("Col. Premier");
                                                         Enemy(t);
                                                     },
                                                     "No valid firing units have been selected"}),
                         Name);

class TargetTextsTest : public rulesbattle::RulesBattle<FireEngine> {
protected:
    void SetUp() override
    {
        RulesBattle::SetUp();
        rulesbattle::SetFireBattle(engine);
        rulesbattle::SetWeapon(engine._parameters, 'Z', {0.0, 0.0, 0.3, 0.3, 0.0, 0.3});
    }
};

TEST_F(TargetTextsTest, WeaponRangeTexts)
{
    struct Case {
        char letter;
        int range;
        const char* text;
    };
    const Case cases[] = {
        {'M', 3, ""},
        {'M', 4, "Range of weapon exceeded by 1 hex"},
        {'M', 6, "Range of weapon exceeded by 3 hexes"},
        {'Z', 1, "Range of weapon lacking by 2 hexes"},
        {'Z', 2, "Range of weapon lacking by 1 hex"},
        {'Z', 3, ""},
        {'Z', 5, ""},
        {'Q', 1, "Unit is not capable of firing"},
        {' ', 1, "Unit is not capable of firing"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(engine.WeaponRangeText(c.letter, c.range).Text(), c.text) << c.letter << " at " << c.range;
    EXPECT_EQ(engine.MinWeaponRange('Z'), 3);
    EXPECT_EQ(engine.MinWeaponRange('Q'), 100);
}

TEST_F(TargetTextsTest, AGapInTheWeaponTableRefusesWithAReason)
{
    engine._side = 1;
    UnitState& firer = Put("Foot Battery", 3, 4);
    Put("1er Ligne", 3, 0, 0, Direction::Down);
    rulesbattle::SetWeapon(engine._parameters, 'C', {0.5, 0.5, 0.5, 0.0, 0.5});
    engine.FireRefusal() = "";
    EXPECT_FALSE(engine.CanFireAt(firer, 3, 4, 3, 0, true));
    EXPECT_STREQ(engine.FireRefusal().Text(), "Unit is not capable of firing");
    XCString refusal;
    int positions[] = {1};
    int count = 1;
    EXPECT_STREQ(engine.TryFireSelection(refusal, 3, 4, 3, 0, positions, count).Text(),
                 "Unit is not capable of firing");
}

TEST_F(TargetTextsTest, SilentChecksLeaveNoText)
{
    UnitState& firer = Put("1er Ligne", 3, 3, UnitFlag::Fired);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    int positions[] = {1};
    engine.FireRefusal() = "before";
    EXPECT_FALSE(engine.CanFireAt(firer, 3, 3, 3, 1, false));
    EXPECT_FALSE(engine.CheckFireSelection(3, 3, 3, 1, positions, 1, false));
    EXPECT_FALSE(engine.CheckFiringUnit(firer, 3, 3, false, false));
    EXPECT_STREQ(engine.FireRefusal().Text(), "before");
    EXPECT_FALSE(engine.CanUnitFire(firer));
}

TEST_F(TargetTextsTest, TryFireSelectionAnswersTheRefusalOrNothing)
{
    Put("Col. Premier", 3, 3);
    Put("1er Ligne", 3, 3);
    Put("Foot Regiment", 3, 1, 0, Direction::Down);
    int positions[] = {1, 2};
    int count = 2;
    XCString refusal("before");
    EXPECT_STREQ(engine.TryFireSelection(refusal, 3, 3, 3, 1, positions, count).Text(), "");
    EXPECT_EQ(count, 2) << "leaders and units with a share keep their places";
    engine._side = 1;
    EXPECT_STREQ(engine.TryFireSelection(refusal, 3, 3, 3, 1, positions, count).Text(),
                 "Cannot fire using units from other side");
}

TEST_F(TargetTextsTest, QuickFireTest)
{
    struct Case {
        const char* name;
        unsigned flags;
        bool fires;
    };
    const Case cases[] = {
        {"1er Ligne", 0, true},
        {"1er Ligne", UnitFlag::Routed, false},
        {"1er Ligne", UnitFlag::Fired, false},
        {"1er Ligne", UnitFlag::OutOfAmmunition, false},
        {"1er Ligne", UnitFlag::LowAmmunition, true},
        {"1er Ligne", UnitFlag::Disordered, true},
        {"Batterie a pied", 0, true},
        {"Batterie a pied", UnitFlag::Travel, false},
        {"Batterie a pied", UnitFlag::Uncrewed, false},
        {"1er Cuirassiers", UnitFlag::Travel, false},
        {"1er Cuirassiers", 0, true},
        {"1er Cuirassiers", UnitFlag::Charging, false},
        {"Col. Premier", 0, false},
        {"HMS Example", 0, false},
    };
    for (const Case& c : cases) {
        UnitState unit(ItemNamed(c.name));
        unit.flags = c.flags;
        EXPECT_EQ(engine.CanUnitFire(unit), c.fires) << c.name << " flags " << std::hex << c.flags;
    }
}

} // namespace
