// The tests' view of the counting layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Count.h"

template <typename Engine> class CountView : public Engine {
public:
    using Count::MoveCost;
    using Count::BridgeWeightClass;
    using Count::SelectionBridgeWeight;
    using Count::RoadRateAllowed;
    using Count::HasRoad;
    using Count::EntryCostByRoad;
    using Count::IsOpenTerrain;
    using Count::RepairableBridgeAhead;
    using Count::RepairableBridgeAdjacent;
    using Count::WeatherScaledCost;
    using Count::AboutFaceCost;
    using Count::ChangeFacingCost;
    using Count::FormationChangeBase;
    using Count::FormationChangeCost;
    using Count::SquareChangeCost;
    using Count::ExtendedLineChangeCost;
    using Count::HasPointsForFormationChange;
    using Count::ChargeAboutFaceCost;
    using Count::ChargeFacingCost;
    using Count::ChargeFormationCost;
    using Count::ChargeSquareCost;
    using Count::ChargeExtendedLineCost;
    using Count::SelectionExtraMovement;
    using Count::SelectionAllFlagged;
    using Count::SelectionAllShips;
    using Count::IsDawn;
    using Count::IsDusk;
    using Count::IsDaylight;
    using Count::IsFullDay;
    using Count::IsNight;
    using Count::IsModerateUnit;
    using Count::SelectionCounterPoints;
    using Count::HexCounterPoints;
    using Count::SelectionStackStrength;
    using Count::SelectionNonLeaderCount;
    using Count::HexFightingUnitCount;
    using Count::SelectionArtilleryStrength;
    using Count::HexArtilleryStrength;
    using Count::HexLineStrength;
    using Count::HexCavalryStrength;
    using Count::HexMountedCavalryStrength;
    using Count::FiredStrength;
    using Count::HasShip;
    using Count::HasEngagedUnit;
    using Count::IsInfantryColumn;
    using Count::CanChangeFacingInLine;
    using Count::SameHexSelectionComplete;
    using Count::NationOfSideInSelection;
    using Count::IsFrontOfStack;
    using Count::HexHoldsParentOf;
    using Count::DistanceToParentUnit;
    using Count::SkirmisherNearParent;
    using Count::HexCannotFire;
    using Count::ArtilleryAmmoPlentiful;
    using Count::ArtilleryInRangeCount;
    using Count::FireShares;
    using Count::ScreensFire;
    using Count::HasFireShare;
    using Count::DropUnitsWithoutFireShare;
    using Count::ExertsZocToward;
    using Count::InKnownEnemyZoc;
    using Count::CanThreaten;
    using Count::UnitThreat;
    using Count::ThreatPercent;
    using Count::FlankCovered;
    using Count::LeaderRatingNear;
    using Count::AutoFireThreshold;
};
