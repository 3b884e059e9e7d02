// The tests' view of the computer opponent's shared layer: the helpers and the state that the
// layer keeps to itself or to the steps above it, published for the tests of an engine of
// that layer or above.
#pragma once

#include "AI.h"

template <typename Engine> class AIView : public Engine {
public:
    using AI::Claim;
    using AI::SetClaim;
    using AI::OrderKindOf;
    using AI::FindUnitOrder;
    using AI::IsUnitOrderDefend;
    using AI::IsOwnExitHex;
    using AI::RebuildOrderArea;
    using AI::RebuildAreas;
    using AI::StartCursor;
    using AI::NextAreaHex;
    using AI::NextRasterHex;
    using AI::StartRasterCursor;
    using AI::NextCursorOrder;
    using AI::FirstCursorOrder;
    using AI::TieSeed;
    using AI::HasFortToward;
    using AI::Log;
    using AI::_modes;
    using AI::_fog;
    using AI::_orders;
    using AI::_cursorOrder;
    using AI::_cursorHex;
    using AI::_scanCode;
    using AI::_tuning;
    using AI::RecordFormationUnitsAt;
    using AI::RecordArrivals;
    using AI::MeasureEnemyRange;
    using AI::ScanCode;
    using AI::LogLine;
    using AI::Distance;
    using AI::_nearestEnemy;
    using AI::_farthestEnemy;
};
