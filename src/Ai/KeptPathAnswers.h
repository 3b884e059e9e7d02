// The answers of plain path queries, kept while the map, its bridges and works, the season,
// the weather's movement cost and the tables stay as they were (the basis of the kept step
// costs), each with what its steps read of the units: asked again while the units give the
// same answers, such a query has the same answer, whatever cap it carries then: the answers
// kept are those of searches without a cap. A search that ran out of its time budget is kept
// as well: asked again, it would take the same nodes in the same order, so on a clock that
// advances with its readings it runs out again at the same node, and on the steady clock it
// is not made again while what it read holds (it found nothing within its time once).
#pragma once

#include "HexPos.h"
#include "ParameterFields.h"
#include "StepCostMemo.h"

#include <astar/PathResult.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class KeptPathAnswers {
public:
    // All that a query of the solver reads besides its steps, its cap and the clock (the
    // answers are forgotten when the clock is replaced).
    struct Query {
        HexPos from;
        HexPos goal;
        int kind = 0;
        int mode = 0;
        int budgetMs = 0;

        friend bool operator<(const Query& a, const Query& b)
        {
            return std::tie(a.from.x, a.from.y, a.goal.x, a.goal.y, a.kind, a.mode, a.budgetMs) <
                   std::tie(b.from.x, b.from.y, b.goal.x, b.goal.y, b.kind, b.mode, b.budgetMs);
        }
    };
    struct Answer {
        int steps = -1;
        int cost = 0;
        // Of a search without a cap: Solved, StartIsEnd, NoSolution or TimedOut.
        astar::PathResult result = astar::PathResult::NoSolution;
        std::vector<HexPos> hexes;
        // What its steps read of the units (Move::RoadReads), each once.
        std::vector<std::uint32_t> roadReads;
    };
    // What an answer tells of the same query under a cap.
    enum class Told {
        Nothing, // the search must be made (an answer of no search without a cap)
        Path,    // the kept path and its cost
        NoPath,  // no path within the cap
    };

    // The answer kept for the query on this basis, null when none; the answers kept on
    // another basis are dropped first.
    const Answer* Find(const StepCostMemo::Basis& basis, const ParameterFields& parameters, const Query& query);
    // The search takes the same nodes in the same order whatever its cap, which only ends it
    // at the first node whose estimated total exceeds it; the estimate never exceeds a path's
    // cost and no node taken before the goal's total exceeds the path's. Under a cap, a
    // search that ran out of time without one ends there too, or sooner past the cap.
    static Told Tell(const Answer& answer, int cap);
    // Keeps the answer of a query made on the basis last given to Find.
    void Keep(const Query& query, Answer answer);
    void Forget();

private:
    // The answers of so many queries at most are kept; one more drops them all.
    static constexpr std::size_t MaxAnswers = 8192;

    StepCostMemo::Basis _basis;
    std::optional<ParameterFields> _parameters;
    std::map<Query, Answer> _answers;
};
