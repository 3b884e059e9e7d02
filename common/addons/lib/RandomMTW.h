// A generator keyed by its seed: every draw gives the value that a fresh Mersenne
// Twister seeded with that seed gives, so equal seeds always give equal values.
#pragma once

#include "Random.h"

class RandomMTW : public Random {
public:
    explicit RandomMTW(int seed);
    // Seed from the clock.
    RandomMTW();

    // The value of the seed: the first two outputs x1, x2 of MT19937 seeded through
    // the seed sequence {seed}, combined as (x2 * 2^21 + (x1 >> 11)) * 2^-53.
    double Next() override;

    int Seed() const { return _seed; }
    void SetSeed(int seed) { _seed = seed; }

private:
    int _seed;
};
