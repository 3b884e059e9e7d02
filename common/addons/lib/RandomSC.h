// A linear congruential generator whose seed advances with every draw.
#pragma once

#include "Random.h"

class RandomSC : public Random {
public:
    explicit RandomSC(int seed);
    // Seed = factor times the sum of the text's bytes taken as signed bytes.
    RandomSC(const char* text, int factor);
    // Seed from the clock.
    RandomSC();

    // seed = seed * 1103515245 + 12345 (mod 2^32); value = (seed & 0x7FFFFFFF) * 2^-31.
    double Next() override;

    int Seed() const { return _seed; }
    void SetSeed(int seed) { _seed = seed; }

private:
    int _seed;
};
