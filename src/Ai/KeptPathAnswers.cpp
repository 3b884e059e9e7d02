// The kept answers of path queries over the bare map.
#include "KeptPathAnswers.h"

#include <utility>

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

void KeptPathAnswers::Keep(const Query& query, Answer answer)
{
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
