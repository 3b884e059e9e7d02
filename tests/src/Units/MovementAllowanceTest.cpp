// Tests of the movement allowances by kind, arm and state.
#include "MovementAllowance.h"

#include "Item.h"

#include <gtest/gtest.h>

namespace {

// An item of a given kind and arm, for the allowance rules.
class FakeItem : public Item {
public:
    FakeItem(ItemKind kind, ArmType arm, bool light = false)
        : Item(NationFrench, 1, nullptr, false), _kind(kind), _arm(arm), _light(light)
    {
    }
    ItemKind Kind() const override { return _kind; }
    bool Read(ItemReader&) override { return false; }
    void Write(std::ostream&, int) const override {}
    ArmType Arm() const override { return _arm; }
    // The light flag counts only together with ArmCavalry, so an item of another arm made with
    // light set still reports false.
    bool IsLightCavalry() const override { return _light && _arm == ArmCavalry; }

private:
    ItemKind _kind;
    ArmType _arm;
    bool _light;
};

UnitState StateOf(Item& item, unsigned flags, int movementUsed = 0)
{
    UnitState unit(&item);
    unit.flags = flags;
    unit.movementUsed = movementUsed;
    return unit;
}

TEST(MovementAllowance, AllowanceByKindArmAndState)
{
    ParameterData table;
    // The four differing figures show which entry a case used: 6 for infantry, 8 for mounted heavy
    // cavalry, 5 for artillery and 4 for the supply wagon.
    table._allowance = {6, 8, 5, 4};
    // One half, with fractions dropped: disordered infantry gets 6 * 1 / 2 = 3, and a reduced
    // leader 9 * 1 / 2 = 4.
    table._disorderMoveNumerator = 1;
    table._disorderMoveDenominator = 2;
    table._cavalryChargeMultiple = 4;

    FakeItem infantry(KindUnit, ArmInfantry);
    FakeItem artillery(KindUnit, ArmArtillery);
    FakeItem heavyCavalry(KindUnit, ArmCavalry);
    FakeItem lightCavalry(KindUnit, ArmCavalry, true);
    FakeItem horseArtillery(KindUnit, ArmHorseArtillery);
    FakeItem leader(KindLeader, ArmNone);
    FakeItem wagon(KindSupply, ArmNone);
    FakeItem ship(KindShip, ArmNone);
    FakeItem brigade(KindBrigade, ArmNone);

    // Cavalry needs the Travel flag to get its own 8 or 9; without it the same item moves at the
    // infantry's 6.
    const unsigned mounted = UnitFlag::Travel;
    const unsigned charging = UnitFlag::Travel | UnitFlag::Charging;
    // Movement already used separates the charging cases: 9 used of 9 still gives 9, while 10 used
    // gives 13, disordered or not. A square's 1 is not halved to 0, and disorder leaves a leader
    // at 9 although the reduced argument halves it.
    const struct {
        const char* what;
        UnitState unit;
        bool reduced;
        int allowance;
    } cases[] = {
        {"infantry", StateOf(infantry, 0), false, 6},
        {"infantry in square", StateOf(infantry, UnitFlag::Square), false, 1},
        {"disordered square stays 1", StateOf(infantry, UnitFlag::Square | UnitFlag::Disordered), false, 1},
        {"disordered infantry", StateOf(infantry, UnitFlag::Disordered), false, 3},
        {"reduced infantry", StateOf(infantry, 0), true, 3},
        {"artillery", StateOf(artillery, 0), false, 5},
        {"heavy cavalry mounted", StateOf(heavyCavalry, mounted), false, 8},
        {"light cavalry mounted", StateOf(lightCavalry, mounted), false, 9},
        {"dismounted cavalry", StateOf(lightCavalry, 0), false, 6},
        {"charging within its allowance", StateOf(lightCavalry, charging, 9), false, 9},
        {"charging beyond its allowance", StateOf(lightCavalry, charging, 10), false, 13},
        {"charging beyond, disordered, not halved", StateOf(lightCavalry, charging | UnitFlag::Disordered, 10), false,
         13},
        {"horse artillery", StateOf(horseArtillery, UnitFlag::Travel), false, 8},
        {"leader", StateOf(leader, UnitFlag::Travel), false, 9},
        {"disordered leader is no unit item", StateOf(leader, UnitFlag::Travel | UnitFlag::Disordered), false, 9},
        {"reduced leader", StateOf(leader, UnitFlag::Travel), true, 4},
        {"supply wagon", StateOf(wagon, UnitFlag::Travel), false, 4},
        {"ship", StateOf(ship, 0), false, 6},
        {"formation", StateOf(brigade, 0), false, 0},
        {"no item", UnitState(), false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MovementAllowance(table, c.unit, c.reduced), c.allowance) << c.what;

    // Changed only after the loop, whose cases rely on the 8. The light figure is no fixed step
    // above the heavy one: 8 gave 9, but 12 gives 14, and the leader rises with it.
    table._allowance[AllowHeavyCavalry] = 12;
    EXPECT_EQ(MovementAllowance(table, StateOf(leader, UnitFlag::Travel), false), 14);
    EXPECT_EQ(CavalryAllowance(table, StateOf(lightCavalry, mounted)), 14);
    EXPECT_EQ(CavalryAllowance(table, StateOf(heavyCavalry, mounted)), 12);
    // In whole numbers 1 * 1 / 2 would be 0, so the expected 1 shows that halving stops at one.
    table._allowance[AllowInfantry] = 1;
    EXPECT_EQ(MovementAllowance(table, StateOf(infantry, UnitFlag::Disordered), false), 1);
}

} // namespace
