// The tests' view of the undo layer: the snapshots, the trail and the helpers that the layer
// keeps to itself or to the layers above it, published for the tests of an engine of that
// layer or above.
#pragma once

#include "HexGrid.h"
#include "Undo.h"

#include <cstdint>

template <typename Engine> class UndoView : public Engine {
public:
    using Engine::Engine;
    // The trail grid under a name of its own, beside the column layer's trail of hexes.
    HexGrid<std::uint8_t>& Trail() { return Undo::_trail; }
    using Undo::_snapshots;
    using Undo::_trailOnly;
    using Undo::AllocateTrail;
    using Undo::ClearAll;
    using Undo::FarStepMark;
    using Undo::FreeTrail;
    using Undo::MarkStep;
    using Undo::RecordStep;
    using Undo::SaveHex;
};
