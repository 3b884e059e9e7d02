// The common part of the random generators: the clock seed.
#include "Random.h"

#include "GameClock.h"

Random::~Random() = default;

int Random::ClockSeed() { return GameClock::Milliseconds() << 16; }
