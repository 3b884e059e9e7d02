// The optional-rule bits: one distinct bit per rule, in check-box order. The rule set
// that new battles start with is checked against the settings' default beside them.
#include "OptionalRule.h"

#include <gtest/gtest.h>

#include <cstdint>

// Holds each rule constant against its place in the list below, so that a rule that is moved,
// inserted or given another's bit fails under its own number. The first rule must be 1 << 1 = 2
// and the last 1 << 27 = 134217728; bit 0 belongs to none of them. A new rule needs an entry at
// its place here and a higher count.
TEST(OptionalRule, RulesHoldBitsOneToTwentySevenInOrder)
{
    using namespace OptionalRule;
    const std::uint32_t rules[] = {VictoryPointsForLeaderCasualties,
                                   RoutLimiting,
                                   IsolationRules,
                                   ManualDefensiveFire,
                                   PartialRetreats,
                                   LineMovementRestriction,
                                   FlankMoraleModifier,
                                   MeleeTerrainModifiers,
                                   OptionalFireResults,
                                   OptionalMeleeResults,
                                   TargetDensityModifier,
                                   ColumnPassThroughFire,
                                   WeakZoneOfControl,
                                   MultipleCavalryMelees,
                                   MultipleInfantryMelees,
                                   NoOpportunityFireAgainstSkirmishers,
                                   NoRetreatOverruns,
                                   NoMeleeEliminations,
                                   MovementThreatDisorder,
                                   NoDetachedMelee,
                                   AutoDefensiveFire,
                                   MixedOrganizationPenalty,
                                   NightMovementFatigue,
                                   OptionalMeleeResolution,
                                   ColumnMovementRestriction,
                                   StrictLineOfSight,
                                   PushSkirmishers};
    // The loop takes its length from the array, so an entry lost from the end would go unnoticed
    // without this count.
    ASSERT_EQ(std::size(rules), 27u);
    // k counts from 0 and the bits from 1, so the number in the message is also the bit.
    for (std::size_t k = 0; k < std::size(rules); ++k)
        EXPECT_EQ(rules[k], std::uint32_t{1} << (k + 1)) << "rule " << k + 1;
}
