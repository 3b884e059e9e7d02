// The answer of a path search.
#pragma once

namespace astar {

enum class PathResult : int {
    Solved = 0,      // a path was found; it and its cost are returned
    NoSolution = 1,  // no path leads from the start to the end
    StartIsEnd = 2,  // start and end are the same state; the path is empty
    TimedOut = 3,    // the time budget was used up before a path was found
    OverCostCap = 4, // every path left costs more than the cap
};

} // namespace astar
