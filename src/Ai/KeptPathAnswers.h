// The answers of the path queries whose steps read the map alone, kept while the map, its
// bridges and works, the season, the weather's movement cost and the tables stay as they
// were (the basis of the kept step costs): asked again, such a query has the same answer.
#pragma once

#include "HexPos.h"
#include "ParameterFields.h"
#include "StepCostMemo.h"

#include <astar/PathResult.h>

#include <cstddef>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

class KeptPathAnswers {
public:
    // All that a query of the solver reads besides its steps: a search that reached the end
    // of its time budget is never kept.
    struct Query {
        HexPos from;
        HexPos goal;
        int kind = 0;
        int mode = 0;
        int cap = 0;
        int budgetMs = 0;

        friend bool operator<(const Query& a, const Query& b)
        {
            return std::tie(a.from.x, a.from.y, a.goal.x, a.goal.y, a.kind, a.mode, a.cap, a.budgetMs) <
                   std::tie(b.from.x, b.from.y, b.goal.x, b.goal.y, b.kind, b.mode, b.cap, b.budgetMs);
        }
    };
    struct Answer {
        int steps = -1;
        int cost = 0;
        astar::PathResult result = astar::PathResult::NoSolution;
        std::vector<HexPos> hexes;
    };

    // The answer kept for the query on this basis, null when none; the answers kept on
    // another basis are dropped first.
    const Answer* Find(const StepCostMemo::Basis& basis, const ParameterFields& parameters, const Query& query);
    // Keeps the answer of a query made on the basis last given to Find.
    void Keep(const Query& query, Answer answer);
    void Forget();

private:
    // The answers of so many queries at most are kept; one more drops them all.
    static constexpr std::size_t MaxAnswers = 4096;

    StepCostMemo::Basis _basis;
    std::optional<ParameterFields> _parameters;
    std::map<Query, Answer> _answers;
};
