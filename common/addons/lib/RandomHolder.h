// A chooser among a stream of candidates for tie-breaks: the best candidate wins,
// and among equal best ones the holder's generator decides (reservoir choice).
// Over a RandomSC the choice is uniform; over a RandomMTW every draw gives the same
// value x, so among equal candidates 1..N the highest k with 1/k > x is taken and
// the choice is fixed by the seed.
#pragma once

#include "Random.h"

class RandomHolder {
public:
    // How an offered candidate compares with the best one taken so far.
    enum class Rank {
        Worse,  // worse than the best so far: never taken
        Equal,  // as good as the best so far: the tie-break decides
        Better, // strictly better than the best so far, or the first candidate: always taken
    };

    // Owns a new RandomMTW with that seed.
    explicit RandomHolder(int seed);
    // Borrows the generator; a null generator makes the holder own a new clock-seeded RandomMTW.
    explicit RandomHolder(Random* generator);
    // Owns a new clock-seeded RandomMTW.
    RandomHolder();
    ~RandomHolder();

    RandomHolder(const RandomHolder&) = delete;
    RandomHolder& operator=(const RandomHolder&) = delete;

    // Whether the caller takes this candidate as its new choice. A better candidate
    // is taken and makes the next equal one number 2; the k-th equal candidate
    // draws once and is taken when 1/k is above the draw.
    bool Offer(Rank rank);

    Random& Generator() const { return *_generator; }
    // Number of the next equal candidate; 1 when made.
    int Count() const { return _count; }

private:
    Random* _generator;
    int _count = 1;
    bool _owns;
};
