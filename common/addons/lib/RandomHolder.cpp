// The tie-break chooser.
#include "RandomHolder.h"

#include "RandomMTW.h"

// Carries one generator and a running count from offer to offer; _owns records whether the
// destructor deletes the generator.
RandomHolder::RandomHolder(int seed) : _generator(new RandomMTW(seed)), _owns(true) {}

RandomHolder::RandomHolder(Random* generator)
    : _generator(generator != nullptr ? generator : new RandomMTW()), _owns(generator == nullptr)
{
}

RandomHolder::RandomHolder() : _generator(new RandomMTW()), _owns(true) {}

RandomHolder::~RandomHolder()
{
    if (_owns) {
        delete _generator;
    }
}

bool RandomHolder::Offer(Rank rank)
{
    switch (rank) {
    case Rank::Better: _count = 2; return true;
    case Rank::Equal: {
        // After a better candidate, the next equal one needs a draw below 1/2, the one after below
        // 1/3.
        const double chance = 1.0 / _count;
        const double draw = _generator->Next();
        ++_count;
        return chance > draw;
    }
    case Rank::Worse: break;
    }
    return false;
}
