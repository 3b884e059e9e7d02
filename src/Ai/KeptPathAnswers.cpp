// The kept answers of plain path queries.
#include "KeptPathAnswers.h"

#include <algorithm>
#include <utility>

// Holds whole path answers for one basis and one set of parameters at a time, so that an equal
// query can skip its search. Find empties the store when either differs, so it has to run before
// Keep, which files its answer under whatever Find last took. Tell fits an uncapped answer to the
// cap of the query at hand.
const KeptPathAnswers::Answer* KeptPathAnswers::Find(const StepCostMemo::Basis& basis,
                                                     const ParameterFields& parameters, const Query& query)
{
    if (!(basis == _basis) || !_parameters || !(*_parameters == parameters)) {
        _answers.clear();
        _basis = basis;
        _parameters = parameters;
        return nullptr;
    }
    const auto kept = _answers.find(query);
    return kept == _answers.end() ? nullptr : &kept->second;
}

KeptPathAnswers::Told KeptPathAnswers::Tell(const Answer& answer, int cap)
{
    using astar::PathResult;
    switch (answer.result) {
    case PathResult::StartIsEnd: return Told::Path;
    // A kept cost of 40 fits a cap of 40, or of 0, which means no cap, but not one of 39.
    case PathResult::Solved: return cap <= 0 || cap >= answer.cost ? Told::Path : Told::NoPath;
    // The open set runs out, under a cap before or after a total passes it.
    case PathResult::NoSolution:
    case PathResult::TimedOut: return Told::NoPath;
    default: return Told::Nothing;
    }
}

void KeptPathAnswers::Keep(const Query& query, Answer answer)
{
    std::sort(answer.roadReads.begin(), answer.roadReads.end());
    answer.roadReads.erase(std::unique(answer.roadReads.begin(), answer.roadReads.end()), answer.roadReads.end());
    if (_answers.size() >= MaxAnswers)
        _answers.clear();
    _answers.insert_or_assign(query, std::move(answer));
}

void KeptPathAnswers::Forget()
{
    _answers.clear();
    _parameters.reset();
    _basis = StepCostMemo::Basis();
}
