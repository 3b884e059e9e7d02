// The row texts of the unit icon lists and their fog-of-war rules, as tables over the rule
// tests' small battle.
#include "Control.h"
#include "RulesBattle.h"
#include "UndoView.h"
#include "UnitRowTexts.h"

#include <gtest/gtest.h>

namespace {

using rulesbattle::RulesBattle;

// Compares the strings that the unit lists show with literals, table by table. Record makes loose
// unit records from item names, so the leader, selection, gun and marking cases need no unit on
// the map. The target rows are different: their function reads a whole stack, so that test first
// places four units on one hex. The loops put the case's inputs into the failure message, which
// tells one row from its neighbours.
class UnitRowTexts : public RulesBattle<UndoView<Control>> {
protected:
    UnitState Record(const std::string& name, unsigned flags = 0)
    {
        UnitState record(ItemNamed(name));
        record.flags |= flags;
        return record;
    }
};

TEST_F(UnitRowTexts, LeaderRowsNameTheParentIndentedByItsDepth)
{
    // The spaces after the comma grow by two per level: one before Ier Corps, three before 1re
    // Division, five before 1re Brigade. Line Brigade gets one, so its depth in the tree sets the
    // indent and not its being a brigade.
    const struct {
        const char* leader;
        const char* row;
    } cases[] = {
        {"Gen. Corps", "Gen. Corps, Ier Corps"},           {"Gen. Premier", "Gen. Premier,   1re Division"},
        {"Col. Premier", "Col. Premier,     1re Brigade"}, {"Maj. Second", "Maj. Second,     1re Brigade"},
        {"Col. Test", "Col. Test, Line Brigade"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeaderRowText(Record(c.leader)).toStdString(), c.row) << c.leader;
}

TEST_F(UnitRowTexts, SelectionRowsShowStrengthWeaponAndFormationUnlessFogged)
{
    UnitState weakened = Record("1er Ligne");
    weakened.strength = 350;
    const struct {
        UnitState unit;
        bool fogged;
        bool inZoc;
        const char* row;
    } cases[] = {
        {Record("1er Ligne"), false, false, "[600M] 1er Ligne, 1re Brigade"},
        {weakened, false, false, "[350M] 1er Ligne, 1re Brigade"},
        {Record("1er Ligne"), false, true, "[600M] 1er Ligne, 1re Brigade"},
        {Record("1er Ligne"), true, false, "Unknown"},
        {Record("1er Ligne"), true, true, "[???] 1er Ligne, 1re Brigade"},
        {Record("Col. Premier"), false, false, "Col. Premier, 1re Brigade"},
        {Record("Col. Premier"), true, true, "Col. Premier, 1re Brigade"},
        {Record("Col. Premier"), true, false, "Unknown"},
        {Record("Parc"), false, false, "[500] Parc"},
        {Record("Col. Premier", UnitFlag::AnonymousLeader), false, false, "Col. Anonymous, 1re Brigade"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectionRowText(c.unit, c.fogged, c.inZoc).toStdString(), c.row)
            << c.unit.DisplayName().Text() << " fogged " << c.fogged << " zoc " << c.inZoc;
}

TEST_F(UnitRowTexts, GunRowsGiveTheHex)
{
    // The record stands on no hex, so the (2, 3) in the row can only come from the arguments.
    EXPECT_EQ(GunRowText(Record("Batterie a pied"), 2, 3).toStdString(), "Batterie a pied at (2, 3)");
    EXPECT_EQ(CounterRowText(Record("Col. Premier", UnitFlag::AnonymousLeader)).toStdString(), "Col. Anonymous");
}

TEST_F(UnitRowTexts, TargetsAreMarkedWhenUncrewedOrShortOfAmmunitionUnlessFogged)
{
    // Uncrewed marks a target even through fog, while both ammunition flags need a clear view. The
    // last case shows that other flags do not mark.
    const struct {
        unsigned flags;
        bool fogged;
        bool marked;
    } cases[] = {
        {0, false, false},
        {UnitFlag::LowAmmunition, false, true},
        {UnitFlag::OutOfAmmunition, false, true},
        {UnitFlag::LowAmmunition, true, false},
        {UnitFlag::OutOfAmmunition, true, false},
        {UnitFlag::Uncrewed, false, true},
        {UnitFlag::Uncrewed, true, true},
        {UnitFlag::Disordered | UnitFlag::Fired, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsMarkedTarget(Record("Foot Battery", c.flags), c.fogged), c.marked)
            << std::hex << c.flags << " fogged " << c.fogged;
}

TEST_F(UnitRowTexts, TargetRowsSkipLeadersAndEndAtTheFrontUnit)
{
    // The order of placing gives the positions 1 to 4, and the front values below count the leader
    // at 1 too. Front 2 therefore ends at Foot Regiment.
    Put("Col. Test", 3, 3);
    Put("Foot Regiment", 3, 3);
    Put("Horse Regiment", 3, 3);
    Put("Foot Battery", 3, 3);
    const auto hideHorse = [](const UnitState& unit) {
        return unit.DisplayName().Text() == std::string("Horse Regiment");
    };
    const auto none = [](const UnitState&) { return false; };
    // Front 0 and a front past the stack's end, such as 9, both list the whole stack. A hidden
    // unit keeps its place as "Unknown".
    const struct {
        int front;
        bool hideHorse;
        std::vector<std::string> rows;
    } cases[] = {
        {0, false, {"Foot Regiment", "Horse Regiment", "Foot Battery"}},
        {1, false, {}},
        {2, false, {"Foot Regiment"}},
        {3, false, {"Foot Regiment", "Horse Regiment"}},
        {4, false, {"Foot Regiment", "Horse Regiment", "Foot Battery"}},
        {9, true, {"Foot Regiment", "Unknown", "Foot Battery"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> rows;
        // The two lambdas have different types; wrapping both in std::function gives the
        // conditional operator one common type.
        for (const QString& row :
             TargetRowTexts(Stack(3, 3), c.front, c.hideHorse ? std::function(hideHorse) : std::function(none)))
            rows.push_back(row.toStdString());
        EXPECT_EQ(rows, c.rows) << "front " << c.front;
    }
}

} // namespace
