// The tests' view of the lowest rule layer: the phase step, the advantage, the hex lookups and
// the flag helpers that the layer keeps to itself or to the layers above it, published for the
// tests of an engine of that layer or above.
#pragma once

#include "Units.h"

template <typename Engine> class UnitsView : public Engine {
public:
    using Engine::Engine;
    // The layer's phase step under a name of its own, beside the scenario layer's AdvancePhase.
    bool AdvanceUnitsPhase(int firstSide, int minutesPerTurn) { return Units::AdvancePhase(firstSide, minutesPerTurn); }
    using Units::AdvantageChance;
    using Units::AdvantageLower;
    using Units::AdvantageRaise;
    using Units::AIArtilleryDistance;
    using Units::AICavalryDistance;
    using Units::AIEnemyDistance;
    using Units::AIFormedDistance;
    using Units::AIInfantryDistance;
    using Units::ApplyAdvantage;
    using Units::BattleContinues;
    using Units::ClearSideUnitFlags;
    using Units::ClearUnitFlags;
    using Units::ClearUnitFlagsInHex;
    using Units::DrawWagonSupply;
    using Units::FirstUnitOfClass;
    using Units::HasInfantry;
    using Units::HasSupplyWagon;
    using Units::LoadedSupplyWagon;
    using Units::NthNonLeader;
    using Units::StartMovementPhase;
};
