// Keying, stepping and the character transform of the rotor scrambler, and the global
// scrambler of map files.
#include "RotorScrambler.h"

#include "RandomSC.h"

#include <algorithm>
#include <cstdint>

RotorScrambler _mapScrambler(2);

int SignedByteSum(const char* text)
{
    std::uint32_t sum = 0;
    for (const char* c = text; c && *c; ++c)
        sum += static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
    return static_cast<int>(sum);
}

RotorScrambler::RotorScrambler(int count) : _rotors(static_cast<std::size_t>(std::max(count, 1))) {}

void RotorScrambler::Key(Random& generator)
{
    for (Rotor& rotor : _rotors)
        rotor.Key(generator);
    _reflector.KeyReflector(generator);
}

void RotorScrambler::KeyFromSeed(int seed)
{
    RandomSC generator(seed);
    Key(generator);
}

void RotorScrambler::KeyFromText(const char* text) { KeyFromSeed(SignedByteSum(text)); }

void RotorScrambler::Step()
{
    _rotors[0].Step();
    for (std::size_t j = 0; _rotors[j].IsAtTurnover() && j + 1 < _rotors.size(); ++j)
        _rotors[j + 1].Step();
}

unsigned char RotorScrambler::Transform(unsigned char c) const
{
    for (const Rotor& rotor : _rotors)
        c = rotor.Forward(c);
    c = _reflector.Forward(c);
    for (auto rotor = _rotors.rbegin(); rotor != _rotors.rend(); ++rotor)
        c = rotor->Backward(c);
    return c;
}

char RotorScrambler::Scramble(char c)
{
    Step();
    return static_cast<char>(Transform(static_cast<unsigned char>(c)));
}

std::string RotorScrambler::ScrambleText(const std::string& text)
{
    std::string output;
    output.reserve(text.size());
    for (char c : text)
        output += Scramble(c);
    return output;
}
