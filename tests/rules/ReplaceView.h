// The tests' view of the leader-replacement layer: the casualties, the eliminations and the
// replacement of fallen commanders, published for the tests of an engine of that layer or above.
#pragma once

#include "Replace.h"

template <typename Engine> class ReplaceView : public Engine {
public:
    using Engine::Engine;
    using Replace::AddCasualty;
    using Replace::EliminateHex;
    using Replace::EliminateSelection;
    using Replace::ReplacedHeader;
    using Replace::ReplaceLeaders;
};
