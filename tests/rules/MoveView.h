// The tests' view of the movement checks and commands layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Move.h"

template <typename Engine> class MoveView : public Engine {
public:
    // The movement layer's refusal text; Target keeps a refusal of its own under the same name.
    XCString& MoveRefusal() { return Move::_refusal; }
    const XCString& MoveRefusal() const { return Move::_refusal; }
    using Move::StepCost;
    using Move::CostScale;
    using Move::RetreatHex;
    using Move::ShortPath;
    using Move::EstimateCost;
    using Move::AdjacentStates;
    using Move::DescribeState;
    using Move::StateOf;
    using Move::HexOf;
    using Move::CanMove;
    using Move::CanUnitEnter;
    using Move::CanChangeStackOrder;
    using Move::CanRemoveFromMap;
    using Move::CanMoveBoats;
    using Move::CanPlace;
    using Move::CanTurn;
    using Move::CanTurnTwice;
    using Move::CanAboutFace;
    using Move::CanChangeFormation;
    using Move::CanChangeSquare;
    using Move::CanChangeExtendedLine;
    using Move::CanExtendInto;
    using Move::CanChangeSkirmishers;
    using Move::CanCharge;
    using Move::CanMakeBreastworks;
    using Move::CanRepairBridge;
    using Move::TrimSelectionToLimits;
    using Move::CompactSelection;
    using Move::DropLeaders;
    using Move::MayDeployMultiple;
    using Move::LeavesOnlyLeaders;
    using Move::IsOverrunnableHex;
    using Move::SelectionCanChargeOverrun;
    using Move::CanOverrun;
    using Move::IsExitHex;
    using Move::NearestUnitOfSide;
    using Move::HasRetreatHex;
    using Move::TurnClockwise;
    using Move::TurnTwiceCounterclockwise;
    using Move::AboutFace;
    using Move::Charge;
    using Move::ChangeSkirmishers;
    using Move::MoveUnits;
    using Move::TryToggleBreastworks;
    using Move::ThreatCheckAfterChange;
    using Move::Overrun;
    using Move::CaptureWagon;
    using Move::EliminateStack;
    using Move::UnitStepDisorders;
    using Move::LineMovementRoll;
    using Move::StepProfile;
    using Move::PlainStepCost;
    using Move::AIStepCost;
    using Move::GuidedStepCost;
    using Move::StepKeepsOrder;
    using Move::IsObstructedHex;
    using Move::IsObstructedStep;
    using Move::_moveWatch;
    using Move::Allowance;
    using Move::BreastworksAllowed;
    using Move::RepairAllowed;
    using Move::Answer;
    using Move::Turn;
    using Move::DeployAll;
    using Move::OrderKind;
    using Move::OrderColumn;
    using Move::OrderLine;
    using Move::OrderBoats;
    using Move::OrderCavalry;
    using Move::OrderArtillery;
    using Move::OrderWagons;
    using Move::OrderLeaders;
};
