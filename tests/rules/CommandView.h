// The tests' view of the command layer: the chain-of-command steps and the state that the layer
// keeps to itself or to the layers above it, published for the tests of an engine of that layer
// or above.
#pragma once

#include "Command.h"

template <typename Engine> class CommandView : public Engine {
public:
    // The command layer's leader entries; the top layer keeps its own leader lists as _leaders.
    auto& CommandLeaders() { return Command::_leaders; }
    using Command::CommandPhase;
    using Command::DuplicateCommanders;
    using Command::DuplicateHeader;
    using Command::InCommand;
    using Command::RebuildLeaders;
    using Command::UncommandedSecondLeaders;
};
