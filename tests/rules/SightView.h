// The tests' view of the line-of-sight layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above.
#pragma once

#include "Sight.h"

template <typename Engine> class SightView : public Engine {
public:
    using Sight::_spottingPass;
    using Sight::_text;
    using Sight::_throughSkirmishers;
    using Sight::CurrentVisibility;
    using Sight::HexBlocksSight;
    using Sight::LineOfSight;
    using Sight::ObstacleAt;
    using Sight::ObstacleBlocksPassingLine;
    using Sight::ObstacleTopAbove;
    using Sight::SegmentBetween;
};
