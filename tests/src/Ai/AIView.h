// The tests' view of the computer opponent's shared layer: the helpers and the state that the
// layer keeps to itself or to the steps above it, published for the tests of an engine of
// that layer or above.
#pragma once

#include "AI.h"

template <typename Engine> class AIView : public Engine {
public:
    using AI::_cursorHex;
    using AI::_cursorOrder;
    using AI::_farthestEnemy;
    using AI::_fog;
    using AI::_modes;
    using AI::_nearestEnemy;
    using AI::_orders;
    using AI::_scanCode;
    using AI::_tuning;
    using AI::Claim;
    using AI::Distance;
    using AI::FindUnitOrder;
    using AI::FirstCursorOrder;
    using AI::HasFortToward;
    using AI::IsOwnExitHex;
    using AI::IsUnitOrderDefend;
    using AI::Log;
    using AI::LogLine;
    using AI::MeasureEnemyRange;
    using AI::NextAreaHex;
    using AI::NextCursorOrder;
    using AI::NextRasterHex;
    using AI::OrderKindOf;
    using AI::RebuildAreas;
    using AI::RebuildOrderArea;
    using AI::RecordArrivals;
    using AI::RecordFormationUnitsAt;
    using AI::ScanCode;
    using AI::SetClaim;
    using AI::StartCursor;
    using AI::StartRasterCursor;
    using AI::TieSeed;
};
