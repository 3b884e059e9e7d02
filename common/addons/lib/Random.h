// The common interface of the game's random generators: one draw of a value in [0, 1).
#pragma once

class Random {
public:
    virtual ~Random();

    // One value in [0, 1).
    virtual double Next() = 0;

protected:
    // Seed taken from the clock: its milliseconds part (0 to 999) shifted left by
    // 16 bits, so a multiple of 65536 below 2^26. Fine for dice, never for secrets.
    static int ClockSeed();
};
