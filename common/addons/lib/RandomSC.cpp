// The linear congruential generator. The arithmetic is done on unsigned 32-bit
// values so that the wrap-around of the seed is defined.
#include "RandomSC.h"

#include <cstdint>

namespace {

std::uint32_t SignedByteSum(const char* text)
{
    std::uint32_t sum = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        sum += static_cast<std::uint32_t>(static_cast<signed char>(*c));
    }
    return sum;
}

} // namespace

RandomSC::RandomSC(int seed) : _seed(seed) {}

RandomSC::RandomSC(const char* text, int factor)
    : _seed(static_cast<int>(static_cast<std::uint32_t>(factor) * SignedByteSum(text)))
{
}

RandomSC::RandomSC() : _seed(ClockSeed()) {}

double RandomSC::Next()
{
    const std::uint32_t next = static_cast<std::uint32_t>(_seed) * 1103515245u + 12345u;
    _seed = static_cast<int>(next);
    return static_cast<double>(next & 0x7FFFFFFFu) * 0x1p-31;
}
