// The tests' view of the battle-state layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above,
// on the views of the map, the calendar and the turn phase.
#pragma once

#include "DateView.h"
#include "Forces.h"
#include "MapLayerView.h"
#include "PhaseView.h"

template <typename Engine> class ForcesView : public MapLayerView<PhaseView<DateView<Engine>>> {
public:
    using Forces::_aiFlags;
    using Forces::_aiPosture;
    using Forces::_aiScripts;
    using Forces::_arrivals;
    using Forces::_breastworks;
    using Forces::_eliminated;
    using Forces::_fortifications;
    using Forces::_hexState;
    using Forces::_loadedVersion;
    using Forces::_losses;
    using Forces::_lossGrids;
    using Forces::_lossValues;
    using Forces::_newFormat;
    using Forces::_oobFile;
    using Forces::_parameterFile;
    using Forces::_selectedAIScript;
    using Forces::_spotted;
    using Forces::_storedUnits;
    using Forces::AddBreastworks;
    using Forces::AddLoss;
    using Forces::AllocateGrids;
    using Forces::ArrivalMovementUsed;
    using Forces::ChooseArrivalHex;
    using Forces::ClearFortification;
    using Forces::ClearKnownOccupied;
    using Forces::ClearSpotted;
    using Forces::ConvertOldFile;
    using Forces::CountUnits;
    using Forces::EliminateUnit;
    using Forces::FacingTowards;
    using Forces::GetLossValues;
    using Forces::HasEnemyAdjacent;
    using Forces::IsHexRevealed;
    using Forces::LeaderCasualtyPoints;
    using Forces::LossValue;
    using Forces::MarkKnownOccupied;
    using Forces::MarkMeleed;
    using Forces::OwnerUnit;
    using Forces::PassParentMark;
    using Forces::ReadSpotted;
    using Forces::ReinforcementArrivals;
    using Forces::ReleaseOrganisation;
    using Forces::ReleaseSpottedFixedUnits;
    using Forces::ReleaseUnits;
    using Forces::ResizeAIScripts;
    using Forces::RestoreHex;
    using Forces::SelectedAIScript;
    using Forces::SetArrivalMovementUsed;
    using Forces::ShiftPositions;
    using Forces::SwapHexUnits;
    using Forces::TransferUnits;
    using Forces::TurnStartReport;
    using Forces::UseAmmunition;
    using Forces::UsedPositionSlots;
    using Forces::WasMeleed;
    using Forces::Withdrawals;
    using Forces::WriteHeader;
};
