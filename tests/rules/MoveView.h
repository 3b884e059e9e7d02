// The tests' view of the movement checks and commands layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Move.h"

template <typename Engine> class MoveView : public Engine {
public:
    // The movement layer's refusal text; Target keeps a refusal of its own under the same name.
    XCString& MoveRefusal() { return Move::_refusal; }
    const XCString& MoveRefusal() const { return Move::_refusal; }
    using Move::_moveWatch;
    using Move::AboutFace;
    using Move::AdjacentStates;
    using Move::AIStepCost;
    using Move::Allowance;
    using Move::Answer;
    using Move::BreastworksAllowed;
    using Move::CanAboutFace;
    using Move::CanChangeExtendedLine;
    using Move::CanChangeFormation;
    using Move::CanChangeSkirmishers;
    using Move::CanChangeSquare;
    using Move::CanChangeStackOrder;
    using Move::CanCharge;
    using Move::CanExtendInto;
    using Move::CanMakeBreastworks;
    using Move::CanMove;
    using Move::CanMoveBoats;
    using Move::CanOverrun;
    using Move::CanPlace;
    using Move::CanRemoveFromMap;
    using Move::CanRepairBridge;
    using Move::CanTurn;
    using Move::CanTurnTwice;
    using Move::CanUnitEnter;
    using Move::CaptureWagon;
    using Move::ChangeSkirmishers;
    using Move::Charge;
    using Move::CompactSelection;
    using Move::CostScale;
    using Move::DeployAll;
    using Move::DescribeState;
    using Move::DropLeaders;
    using Move::EliminateStack;
    using Move::EstimateCost;
    using Move::GuidedStepCost;
    using Move::HasRetreatHex;
    using Move::HexOf;
    using Move::IsExitHex;
    using Move::IsObstructedHex;
    using Move::IsObstructedStep;
    using Move::IsOverrunnableHex;
    using Move::LeavesOnlyLeaders;
    using Move::LineMovementRoll;
    using Move::MayDeployMultiple;
    using Move::MoveUnits;
    using Move::NearestUnitOfSide;
    using Move::OrderArtillery;
    using Move::OrderBoats;
    using Move::OrderCavalry;
    using Move::OrderColumn;
    using Move::OrderKind;
    using Move::OrderLeaders;
    using Move::OrderLine;
    using Move::OrderWagons;
    using Move::Overrun;
    using Move::PlainStepCost;
    using Move::RepairAllowed;
    using Move::RetreatHex;
    using Move::SelectionCanChargeOverrun;
    using Move::ShortPath;
    using Move::StateOf;
    using Move::StepCost;
    using Move::StepCostsKept;
    using Move::StepKeepsOrder;
    using Move::StepProfile;
    using Move::ThreatCheckAfterChange;
    using Move::TrimSelectionToLimits;
    using Move::TryToggleBreastworks;
    using Move::Turn;
    using Move::TurnClockwise;
    using Move::TurnTwiceCounterclockwise;
    using Move::UnitStepDisorders;
};
