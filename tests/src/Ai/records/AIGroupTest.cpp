// Tests of a formation's strength summary: what each kind of piece adds and how lower
// groups' totals are taken in.
#include "AIGroup.h"

#include "RecordsFixture.h"

#include <gtest/gtest.h>

namespace {

using airecords::Records;

TEST_F(Records, EachPieceAddsItsStrengthAsItsStateAllows)
{
    const unsigned fixed = UnitFlag::Fixed;
    const struct {
        const char* name;
        unsigned flags;
        int fatigue;
        int strength; // 0: the item's
        int added, effective;
    } cases[] = {
        {"Line One", fixed, 0, 0, 600, 600},
        {"Line One", fixed, 299, 500, 500, 500},
        {"Line One", fixed | UnitFlag::Disordered, 299, 500, 500, 250},
        {"Line One", fixed | UnitFlag::Disordered, 300, 500, 500, 125},
        {"Line One", fixed, 599, 501, 501, 250},
        {"Line One", fixed, 600, 500, 500, 0},
        {"Line One", fixed | UnitFlag::Routed, 0, 500, 500, 0},
        {"Battery One", fixed, 0, 4, 100, 100},
        {"Battery One", fixed | UnitFlag::Uncrewed, 0, 4, 100, 0},
        {"Battery One", fixed | UnitFlag::Disordered, 0, 3, 75, 37},
    };
    for (const auto& c : cases) {
        AIGroup group(Named("Brigade One"));
        UnitState record = Piece(c.name, c.flags, c.fatigue);
        if (c.strength)
            record.strength = c.strength;
        group.AddUnit(record, 3, 4, false);
        const std::string where = std::string(c.name) + " strength " + std::to_string(record.strength) + " fatigue " +
                                  std::to_string(c.fatigue) + " flags " + std::to_string(c.flags);
        EXPECT_EQ(group.strength, c.added) << where;
        EXPECT_EQ(group.effective, c.effective) << where;
        EXPECT_EQ(group.count, 1) << where;
        EXPECT_EQ(group.area, (HexBox{3, 3, 4, 4})) << where;
        EXPECT_FALSE(group.notOnMap) << where;
    }
}

TEST_F(Records, WagonsLeadersAndArrivalsCountAsTheyShould)
{
    AIGroup group(Named("Brigade One"));
    group.AddUnit(Piece("Parc"), 5, 5, false);
    EXPECT_TRUE(group.area.IsEmpty());
    EXPECT_EQ(group.count, 0);

    // The commanding leader widens the area, becomes the group's leader and counts nothing.
    group.AddUnit(Piece("Col. One"), 2, 8, false);
    EXPECT_EQ(group.area, (HexBox{2, 2, 8, 8}));
    EXPECT_EQ(group.strength, 0);
    EXPECT_EQ(group.count, 0);
    EXPECT_EQ(group.leader.item, Named("Col. One"));
    EXPECT_EQ(group.leaderHex, HexPos(2, 8));
    EXPECT_TRUE(group.notOnMap);
    EXPECT_TRUE(group.allGuns);
    EXPECT_TRUE(group.allMounted);
    EXPECT_EQ(group.Centre(), HexPos(-1, -1));

    // Horse artillery is mounted and a gun; an arriving piece leaves the group off the map.
    group.AddUnit(Piece("Horse Two"), 4, 3, true);
    EXPECT_TRUE(group.arriving);
    EXPECT_TRUE(group.notOnMap);
    EXPECT_TRUE(group.allGuns && group.allMounted && group.allFixed);
    group.AddUnit(Piece("Hussars Two", 0), 7, 6, false);
    EXPECT_FALSE(group.notOnMap);
    EXPECT_FALSE(group.allGuns);
    EXPECT_TRUE(group.allMounted);
    EXPECT_FALSE(group.allFixed);
    // (4 + 7) / 2 and (3 + 6) / 2, truncated.
    EXPECT_EQ(group.Centre(), HexPos(5, 4));
    EXPECT_EQ(group.area, (HexBox{2, 7, 3, 8}));

    // A leader who does not command clears both kinds.
    AIGroup other(Named("Brigade One"));
    other.AddUnit(Piece("Maj. Spare"), 1, 1, false);
    EXPECT_FALSE(other.allGuns);
    EXPECT_FALSE(other.allMounted);
    EXPECT_EQ(other.leader.item, nullptr);
    EXPECT_EQ(other.strength, 0);
}

TEST_F(Records, AbsorbingTakesOnlyTheOthersOwnTotals)
{
    AIGroup brigade(Named("Brigade One"));
    brigade.AddUnit(Piece("Line One"), 2, 2, false);
    AIGroup division(Named("Division Alpha"));
    division.AddUnit(Piece("Hussars Two"), 10, 4, true);
    division.Absorb(brigade);
    AIGroup corps(nullptr);
    corps.Absorb(division);
    corps.Absorb(brigade);

    EXPECT_EQ(division.subStrength, 600);
    EXPECT_EQ(division.subEffective, 600);
    EXPECT_EQ(division.count, 2);
    EXPECT_EQ(division.Centre(), HexPos(6, 3));
    EXPECT_FALSE(division.allMounted);
    EXPECT_FALSE(division.notOnMap);
    EXPECT_TRUE(division.arriving);
    // The division's own hussars once, the brigade's line once: never the division's
    // subordinate totals, not in strength nor in the centre.
    EXPECT_EQ(corps.subStrength, 900);
    EXPECT_EQ(corps.count, 2);
    EXPECT_EQ(corps.Centre(), HexPos(6, 3));
    EXPECT_FALSE(corps.arriving);
}

} // namespace
