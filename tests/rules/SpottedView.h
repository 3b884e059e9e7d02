// The tests' view of the spotting layer: the helpers and the state that the layer keeps to
// itself or to the layers above it, published for the tests of an engine of that layer or above,
// and the recompute that weighs every watched hex from every own hex, as a measure of the
// layer's, which weighs only those near each own hex.
#pragma once

#include "Spotted.h"

#include <algorithm>

template <typename Engine> class SpottedView : public Engine {
public:
    using Spotted::_changed;
    using Spotted::_previous;
    using Spotted::IsHexSpotted;
    using Spotted::NearestVisibleDistance;
    using Spotted::NeighbourOfSide;
    using Spotted::RecomputeAll;
    using Spotted::RecomputeAndListChanges;
    using Spotted::SpotFrom;

    // RecomputeAll with every watched hex weighed from every own hex, in the same order.
    void RecomputeAllOverEveryWatchedHex()
    {
        const int side = this->_side;
        if (side != 0 && side != 1)
            return;
        const bool spotting = this->SetSpottingPass(true);
        typename Spotted::RecomputeHexes hexes = this->GatherRecomputeHexes(side);
        const int radius = std::max(Spotted::RecomputeRadius, this->CurrentVisibility());
        SightBlockers blockers;
        for (const HexPos& hex : hexes.own) {
            typename Spotted::OwnHex own = this->BeginOwnHex(hex, side, blockers);
            for (typename Spotted::Watched& w : hexes.watched)
                this->SpotPair(own, w, radius, blockers);
        }
        this->SetSpottingPass(spotting);
    }
};
