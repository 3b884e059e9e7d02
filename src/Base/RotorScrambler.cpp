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
        _reflectorMap[c] = static_cast<unsigned char>(
            _reflector.Forward(static_cast<unsigned char>(Rotor::FirstChar + c)) - Rotor::FirstChar);
    const RotorMaps& last = _maps.back();
    for (int p = 0; p < Rotor::CharCount; ++p)
        for (int c = 0; c < Rotor::CharCount; ++c)
            _turnMaps[p][c] = last.backward[p][_reflectorMap[last.forward[p][c]]];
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
template <std::size_t Count> void RotorScrambler::ScrambleWithMaps(char* text, std::size_t size)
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
    const CharMap* const turnMaps = _turnMaps.data();
    const auto handBack = [&] {
        for (std::size_t r = 0; r < Count; ++r)
            _rotors[r].TurnTo(at[r] + Rotor::FirstChar);
    };
    // The way of a printable character's place through rotors 1.. and back, with those
    // rotors where they stand.
    const auto middle = [&](int place) {
        for (std::size_t r = 1; r + 1 < Count; ++r)
            place = maps[r]->forward[static_cast<std::size_t>(at[r])][static_cast<std::size_t>(place)];
        place = turnMaps[at[Count - 1]][static_cast<std::size_t>(place)];
        for (std::size_t r = Count - 1; r-- > 1;)
            place = maps[r]->backward[static_cast<std::size_t>(at[r])][static_cast<std::size_t>(place)];
        return place;
    };
    const auto passOne = [&](char& c) {
        at[0] = at[0] == Last ? 0 : at[0] + 1;
        for (std::size_t j = 0; j + 1 < Count && at[j] == turnover[j]; ++j)
            at[j + 1] = at[j + 1] == Last ? 0 : at[j + 1] + 1;
        const auto byte = static_cast<unsigned char>(c);
        if (!IsPrintable(byte)) {
            handBack();
            c = static_cast<char>(Transform(byte));
            return;
        }
        int place = byte - Rotor::FirstChar;
        if constexpr (Count == 1) {
            place = turnMaps[at[0]][static_cast<std::size_t>(place)];
        } else {
            place = maps[0]->forward[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(place)];
            place = middle(place);
            place = maps[0]->backward[static_cast<std::size_t>(at[0])][static_cast<std::size_t>(place)];
        }
        c = static_cast<char>(place + Rotor::FirstChar);
    };
    // Between its wrap and its turnover rotor 0 turns alone: the characters of such a run
    // meet the other rotors at the same positions, composed once into one row.
    [[maybe_unused]] CharMap middleRow{};
    std::size_t i = 0;
    while (i < size) {
        const int toWrap = Last - at[0];
        const int toTurnover = Count > 1 ? (turnover[0] - at[0] - 1 + Rotor::CharCount) % Rotor::CharCount : toWrap;
        const std::size_t run = std::min<std::size_t>(size - i, static_cast<std::size_t>(std::min(toWrap, toTurnover)));
        if (run == 0) {
            passOne(text[i++]);
            continue;
        }
        const unsigned char* inner = nullptr;
        if constexpr (Count == 2) {
            inner = turnMaps[at[1]].data();
        } else if constexpr (Count > 2) {
            for (int c = 0; c < Rotor::CharCount; ++c)
                middleRow[static_cast<std::size_t>(c)] = static_cast<unsigned char>(middle(c));
            inner = middleRow.data();
        }
        const int first = at[0] + 1;
        for (std::size_t k = 0; k < run; ++k) {
            const auto p = static_cast<std::size_t>(first) + k;
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (!IsPrintable(byte)) {
                at[0] = static_cast<int>(p);
                handBack();
                text[i + k] = static_cast<char>(Transform(byte));
                continue;
            }
            auto place = static_cast<std::size_t>(byte - Rotor::FirstChar);
            if constexpr (Count == 1) {
                place = turnMaps[p][place];
            } else {
                place = maps[0]->forward[p][place];
                place = inner[place];
                place = maps[0]->backward[p][place];
            }
            text[i + k] = static_cast<char>(place + Rotor::FirstChar);
        }
        at[0] = first + static_cast<int>(run) - 1;
        i += run;
    }
    handBack();
}

void RotorScrambler::ScrambleInPlace(char* text, std::size_t size)
{
    switch (_rotors.size()) {
    case 1: return ScrambleWithMaps<1>(text, size);
    case 2: return ScrambleWithMaps<2>(text, size);
    case 3: return ScrambleWithMaps<3>(text, size);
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
