// The optional rules of a battle: one bit each in the battle's 32-bit rule mask.
// Bit k is the rule of check box 101 + k of the optional rules dialog; bit 0 and
// bits 28 to 31 carry no rule.
#pragma once

#include <cstdint>

namespace OptionalRule {

// Victory points for enemy leaders killed, wounded or captured.
inline constexpr std::uint32_t VictoryPointsForLeaderCasualties = 0x2;
// Each round of secondary morale checks next to a failed unit gets a growing modifier.
inline constexpr std::uint32_t RoutLimiting = 0x4;
// Isolated units defend melee at half strength, isolated leaders get no help from their
// commanders, isolated artillery may run low on ammunition when firing.
inline constexpr std::uint32_t IsolationRules = 0x8;
// Phase-based play: a turn is made of phases instead of two player turns.
inline constexpr std::uint32_t ManualDefensiveFire = 0x10;
// Some units may retreat from a lost melee even when not all of them have room.
inline constexpr std::uint32_t PartialRetreats = 0x20;
// Infantry moving in line formation may become disordered.
inline constexpr std::uint32_t LineMovementRestriction = 0x40;
// Morale +1 against rout and disorder for formed units with friendly formed units on both flanks.
inline constexpr std::uint32_t FlankMoraleModifier = 0x80;
// The terrain modifier of the defending hex applies to melee results.
inline constexpr std::uint32_t MeleeTerrainModifiers = 0x100;
// Fire casualties are the average of two fire calculations.
inline constexpr std::uint32_t OptionalFireResults = 0x200;
// Melee casualties are the average of two melee calculations.
inline constexpr std::uint32_t OptionalMeleeResults = 0x400;
// Fire against a hex holding more than 2/3 of the stacking limit grows with its men.
inline constexpr std::uint32_t TargetDensityModifier = 0x800;
// Artillery pass-through fire also hits infantry in column and square.
inline constexpr std::uint32_t ColumnPassThroughFire = 0x1000;
// Units may move and retreat one hex through an enemy zone of control per turn.
inline constexpr std::uint32_t WeakZoneOfControl = 0x2000;
// Cavalry may melee units that have all been meleed already.
inline constexpr std::uint32_t MultipleCavalryMelees = 0x4000;
// Infantry may melee units that have all been meleed already.
inline constexpr std::uint32_t MultipleInfantryMelees = 0x8000;
// No opportunity fire at hexes holding only weak skirmishers (at most 1/8 of the stacking limit).
inline constexpr std::uint32_t NoOpportunityFireAgainstSkirmishers = 0x10000;
// Melee defenders may not retreat into hexes holding only enemy skirmishers.
inline constexpr std::uint32_t NoRetreatOverruns = 0x20000;
// Melee defenders without a retreat hex are not eliminated.
inline constexpr std::uint32_t NoMeleeEliminations = 0x40000;
// Moving units face a threat disorder check as when changing formation.
inline constexpr std::uint32_t MovementThreatDisorder = 0x80000;
// Detached non-cavalry units may not start melees nor take objective hexes.
inline constexpr std::uint32_t NoDetachedMelee = 0x100000;
// The computer conducts the defensive fire phase of play-by-e-mail games.
inline constexpr std::uint32_t AutoDefensiveFire = 0x200000;
// Morale -1 for units sharing a hex with units of other brigades.
inline constexpr std::uint32_t MixedOrganizationPenalty = 0x400000;
// Units active in night turns gain 50 fatigue points per turn.
inline constexpr std::uint32_t NightMovementFatigue = 0x800000;
// Turn-based play gets a separate melee phase after each side's movement and fire.
inline constexpr std::uint32_t OptionalMeleeResolution = 0x1000000;
// Infantry in column entering obstructed terrain (forest, towns, marsh) become disordered.
inline constexpr std::uint32_t ColumnMovementRestriction = 0x2000000;
// Visible hexes are shaded only from hexes that friendly forces occupy.
inline constexpr std::uint32_t StrictLineOfSight = 0x4000000;
// Formed infantry of enough strength may push skirmishers out of their hex.
inline constexpr std::uint32_t PushSkirmishers = 0x8000000;

} // namespace OptionalRule
