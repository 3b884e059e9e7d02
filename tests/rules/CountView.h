// The tests' view of the counting layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Count.h"

// Changes only access: using-declarations in a public section lift names of Count to public, and
// there is no code or state of its own. A test instantiates it over Count or a class derived from
// it and then calls the lifted names directly on its engine object. The names must exist in Count
// and be at least protected there, or the header stops compiling; a using-declaration takes in the
// whole overload set. Because Count is named and not Engine, a member of the same name declared in
// a layer between is hidden here, though virtual calls still reach the final overrider.
template <typename Engine> class CountView : public Engine {
public:
    using Count::AboutFaceCost;
    using Count::ArtilleryAmmoPlentiful;
    using Count::ArtilleryInRangeCount;
    using Count::AutoFireThreshold;
    using Count::BridgeWeightClass;
    using Count::CanChangeFacingInLine;
    using Count::CanThreaten;
    using Count::ChangeFacingCost;
    using Count::ChargeAboutFaceCost;
    using Count::ChargeExtendedLineCost;
    using Count::ChargeFacingCost;
    using Count::ChargeFormationCost;
    using Count::ChargeSquareCost;
    using Count::DistanceToParentUnit;
    using Count::DropUnitsWithoutFireShare;
    using Count::EntryCostByRoad;
    using Count::ExertsZocToward;
    using Count::ExtendedLineChangeCost;
    using Count::FiredStrength;
    using Count::FireShares;
    using Count::FlankCovered;
    using Count::FormationChangeBase;
    using Count::FormationChangeCost;
    using Count::HasEngagedUnit;
    using Count::HasFireShare;
    using Count::HasPointsForFormationChange;
    using Count::HasRoad;
    using Count::HasShip;
    using Count::HexArtilleryStrength;
    using Count::HexCannotFire;
    using Count::HexCavalryStrength;
    using Count::HexCounterPoints;
    using Count::HexFightingUnitCount;
    using Count::HexHoldsParentOf;
    using Count::HexLineStrength;
    using Count::HexMountedCavalryStrength;
    using Count::InKnownEnemyZoc;
    using Count::IsDawn;
    using Count::IsDaylight;
    using Count::IsDusk;
    using Count::IsFrontOfStack;
    using Count::IsFullDay;
    using Count::IsInfantryColumn;
    using Count::IsModerateUnit;
    using Count::IsNight;
    using Count::IsOpenTerrain;
    using Count::LeaderRatingNear;
    using Count::MoveCost;
    using Count::NationOfSideInSelection;
    using Count::RepairableBridgeAdjacent;
    using Count::RepairableBridgeAhead;
    using Count::RoadRateAllowed;
    using Count::SameHexSelectionComplete;
    using Count::ScreensFire;
    using Count::SelectionAllFlagged;
    using Count::SelectionAllShips;
    using Count::SelectionArtilleryStrength;
    using Count::SelectionBridgeWeight;
    using Count::SelectionCounterPoints;
    using Count::SelectionExtraMovement;
    using Count::SelectionNonLeaderCount;
    using Count::SelectionStackStrength;
    using Count::SkirmisherNearParent;
    using Count::SquareChangeCost;
    using Count::ThreatPercent;
    using Count::UnitThreat;
    using Count::WeatherScaledCost;
    using Count::ZocMemo;
};
