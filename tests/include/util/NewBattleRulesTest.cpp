// The rule set that new battles start with is the default of the "rules" setting.
#include "GameOptions.h"

// The rule bits are plain constants of the battle model; only the header is needed.
#include "../../../src/Base/OptionalRule.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(NewBattleRules, AreTheDefaultOfTheRulesSetting)
{
    using namespace OptionalRule;
    const std::uint32_t newBattleRules = VictoryPointsForLeaderCasualties | IsolationRules | FlankMoraleModifier |
                                         MeleeTerrainModifiers | TargetDensityModifier | ColumnPassThroughFire |
                                         WeakZoneOfControl | MultipleCavalryMelees |
                                         NoOpportunityFireAgainstSkirmishers | NoDetachedMelee | AutoDefensiveFire |
                                         MixedOrganizationPenalty | OptionalMeleeResolution | StrictLineOfSight;
    EXPECT_EQ(static_cast<std::uint32_t>(GameOptions::Rules.DefaultValue()), newBattleRules);
}
