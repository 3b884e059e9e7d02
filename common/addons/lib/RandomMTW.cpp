// The seed-keyed generator. The combination of the two outputs is fixed: every
// reproducible roll of a battle depends on it, so no library canonical-double
// procedure may stand in for it.
#include "RandomMTW.h"

#include <cstdint>
#include <random>

RandomMTW::RandomMTW(int seed) : _seed(seed) {}

RandomMTW::RandomMTW() : _seed(ClockSeed()) {}

double RandomMTW::Next()
{
    std::seed_seq sequence{static_cast<std::uint32_t>(_seed)};
    std::mt19937 engine(sequence);
    const std::uint64_t x1 = engine();
    const std::uint64_t x2 = engine();
    return static_cast<double>((x2 << 21) + (x1 >> 11)) * 0x1p-53;
}
