// One hex reached by the path-finder's own searches, and the list the searches grow.
#pragma once

#include "HexPos.h"

#include <list>

struct PathNode {
    HexPos hex;
    int cost = 0;                     // movement spent from the start
    const PathNode* parent = nullptr; // null for the start
    bool penalized = false;           // a disorder or formation penalty was charged on the way
};

// Nodes in the order they were reached; a node's parent always comes before it.
using PathNodes = std::list<PathNode>;
