// The tests' view of the hex-changes layer: the hex and selection tests, the changes and the
// searches that the layer keeps to itself or to the rule layers above it, published for the
// tests of an engine of that layer or above. The changes that the layers above answer under
// the same names (AboutFace, TurnClockwise, MoveUnits, Rally, Rout, DeploySkirmishers) are
// left out, so that the view never hides theirs; ChangesLayerView adds them for an engine
// below those layers.
#pragma once

#include "Changes.h"

template <typename Engine> class ChangesView : public Engine {
public:
    using Changes::CanHoldHex;
    using Changes::ChangePosition;
    using Changes::DeclareCharge;
    using Changes::Disorder;
    using Changes::DisorderOnClash;
    using Changes::EnemyCavalryAdjacent;
    using Changes::ExitUnits;
    using Changes::FindExtendedPartner;
    using Changes::FormedInSquare;
    using Changes::FormedInSquareOrMounted;
    using Changes::HasGunsOfSide;
    using Changes::HasLineInfantry;
    using Changes::HasMountedCavalry;
    using Changes::HasSkirmishers;
    using Changes::HasUnlimberedGuns;
    using Changes::HexFormations;
    using Changes::HexHasClash;
    using Changes::LineFacing;
    using Changes::MoveClashesWithHex;
    using Changes::MoveToBottom;
    using Changes::MoveToTop;
    using Changes::NoGunsSkirmishersOrRouted;
    using Changes::NoUnitInGoodOrder;
    using Changes::OnlyGuns;
    using Changes::OnlyLeadersAndWagons;
    using Changes::OnlyLeadersSkirmishersOrGuns;
    using Changes::OnlySkirmishers;
    using Changes::OnlySkirmishersOutsideChateau;
    using Changes::OnlySupportUnits;
    using Changes::OnlyUncrewedGuns;
    using Changes::OnlyWagons;
    using Changes::PlaceArrivalGroup;
    using Changes::PositionOf;
    using Changes::ReassignPositions;
    using Changes::RecordFormations;
    using Changes::Recrew;
    using Changes::RenumberPositions;
    using Changes::SelectionAllInColumn;
    using Changes::SelectionAllInSquare;
    using Changes::SelectionClashesWithHex;
    using Changes::SelectionFormations;
    using Changes::SelectionHasCavalry;
    using Changes::SelectionHasDisorderedInfantry;
    using Changes::SelectionHasGuns;
    using Changes::SelectionHasHorseArtillery;
    using Changes::SelectionHasMountedCavalry;
    using Changes::SelectionHasWagons;
    using Changes::SelectionLeadersCavalryWagons;
    using Changes::SelectionNoneInColumn;
    using Changes::SelectionNoneInGoodOrder;
    using Changes::SelectionOnlySupportUnits;
    using Changes::SkirmishersWithMountedCavalry;
    using Changes::ToggleColumn;
    using Changes::ToggleExtendedLine;
    using Changes::ToggleSquare;
    using Changes::TurnCounterClockwise;
    using Changes::Uncrew;
    using Changes::Undisorder;
    using Changes::UnitList;
    using Changes::UpdateObjectiveHolder;
    using Engine::Engine;
};

// The view of an engine no higher than the undo layer, with the hex changes that the layers
// above answer under the same names.
template <typename Engine> class ChangesLayerView : public ChangesView<Engine> {
public:
    using ChangesView<Engine>::ChangesView;
    using Changes::AboutFace;
    using Changes::DeploySkirmishers;
    using Changes::MoveUnits;
    using Changes::Rally;
    using Changes::Rout;
    using Changes::TurnClockwise;
};
