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

namespace {

bool IsPrintable(unsigned char c) { return c >= Rotor::FirstChar && c < Rotor::FirstChar + Rotor::CharCount; }

} // namespace

RotorScrambler::RotorScrambler(int count) : _rotors(static_cast<std::size_t>(std::max(count, 1))) { BuildMaps(); }

void RotorScrambler::Key(Random& generator)
{
    for (Rotor& rotor : _rotors)
        rotor.Key(generator);
    _reflector.KeyReflector(generator);
    BuildMaps();
}

void RotorScrambler::BuildMaps()
{
    _maps.resize(_rotors.size());
    for (std::size_t r = 0; r < _rotors.size(); ++r) {
        Rotor turned = _rotors[r];
        while (turned.Position() != Rotor::FirstChar)
            turned.Step();
        for (int p = 0; p < Rotor::CharCount; ++p, turned.Step()) {
            for (int c = 0; c < Rotor::CharCount; ++c) {
                const auto printable = static_cast<unsigned char>(Rotor::FirstChar + c);
                _maps[r].forward[p][c] = static_cast<unsigned char>(turned.Forward(printable) - Rotor::FirstChar);
                _maps[r].backward[p][c] = static_cast<unsigned char>(turned.Backward(printable) - Rotor::FirstChar);
            }
        }
    }
    for (int c = 0; c < Rotor::CharCount; ++c)
        _reflectorMap[c] =
            static_cast<unsigned char>(_reflector.Forward(static_cast<unsigned char>(Rotor::FirstChar + c)) - Rotor::FirstChar);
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

unsigned char RotorScrambler::TransformPrintable(unsigned char c) const
{
    // A printable character stays printable at every stage of the machine.
    int at = c - Rotor::FirstChar;
    for (std::size_t r = 0; r < _rotors.size(); ++r)
        at = _maps[r].forward[_rotors[r].Position() - Rotor::FirstChar][at];
    at = _reflectorMap[at];
    for (std::size_t r = _rotors.size(); r-- > 0;)
        at = _maps[r].backward[_rotors[r].Position() - Rotor::FirstChar][at];
    return static_cast<unsigned char>(at + Rotor::FirstChar);
}

char RotorScrambler::Scramble(char c)
{
    Step();
    const auto byte = static_cast<unsigned char>(c);
    return static_cast<char>(IsPrintable(byte) ? TransformPrintable(byte) : Transform(byte));
}

// The rotors' positions are kept as places in locals while a text passes, and handed back
// to the rotors where the slow path needs them and at the end. The tables are reached through
// local pointers: a store into the text may alias anything, and would otherwise make every
// character load the tables' addresses anew.
template <std::size_t Count>
void RotorScrambler::ScrambleWithMaps(char* text, std::size_t size)
{
    constexpr int Last = Rotor::CharCount - 1;
    std::array<int, Count> at{};
    std::array<int, Count> turnover{};
    std::array<const RotorMaps*, Count> maps{};
    for (std::size_t r = 0; r < Count; ++r) {
        at[r] = _rotors[r].Position() - Rotor::FirstChar;
        turnover[r] = _rotors[r].Turnover() - Rotor::FirstChar;
        maps[r] = &_maps[r];
    }
    const unsigned char* const reflector = _reflectorMap.data();
    const auto handBack = [&] {
        for (std::size_t r = 0; r < Count; ++r)
            _rotors[r].TurnTo(at[r] + Rotor::FirstChar);
    };
    for (std::size_t i = 0; i < size; ++i) {
        at[0] = at[0] == Last ? 0 : at[0] + 1;
        for (std::size_t j = 0; j + 1 < Count && at[j] == turnover[j]; ++j)
            at[j + 1] = at[j + 1] == Last ? 0 : at[j + 1] + 1;
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!IsPrintable(byte)) {
            handBack();
            text[i] = static_cast<char>(Transform(byte));
            continue;
        }
        int place = byte - Rotor::FirstChar;
        for (std::size_t r = 0; r < Count; ++r)
            place = maps[r]->forward[static_cast<std::size_t>(at[r])][static_cast<std::size_t>(place)];
        place = reflector[place];
        for (std::size_t r = Count; r-- > 0;)
            place = maps[r]->backward[static_cast<std::size_t>(at[r])][static_cast<std::size_t>(place)];
        text[i] = static_cast<char>(place + Rotor::FirstChar);
    }
    handBack();
}

void RotorScrambler::ScrambleInPlace(char* text, std::size_t size)
{
    switch (_rotors.size()) {
    case 1:
        return ScrambleWithMaps<1>(text, size);
    case 2:
        return ScrambleWithMaps<2>(text, size);
    case 3:
        return ScrambleWithMaps<3>(text, size);
    default:
        for (std::size_t i = 0; i < size; ++i)
            text[i] = Scramble(text[i]);
    }
}

std::string RotorScrambler::ScrambleText(const std::string& text)
{
    std::string output = text;
    ScrambleInPlace(output.data(), output.size());
    return output;
}
