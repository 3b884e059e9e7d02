// Rotor arithmetic, stepping and keying from a random generator.
#include "Rotor.h"

#include "Random.h"

namespace {

// Maps a character by shifting it by the rotor's position, looking it up in a table and shifting
// it back, so one table gives a different substitution at each position. Keying fills the two
// tables from a generator's draws, and SetPair keeps them inverse to each other. The draws are
// taken in a fixed order, so the same generator state gives the same rotor.
constexpr int kLastChar = Rotor::FirstChar + Rotor::CharCount - 1;

bool IsPrintable(int c) { return c >= Rotor::FirstChar && c <= kLastChar; }

// Relies on draws from 0 up to but not including 1: 0.5 gives 32 + 47 = 79, while 1 would give
// 127.
int DrawChar(Random& generator) { return Rotor::FirstChar + static_cast<int>(Rotor::CharCount * generator.Next()); }

// Reservoir choice among the places not yet taken: each free place is drawn for once, in
// order, and replaces the choice when 1 / (its number among the free places) exceeds the draw.
int ChooseFreePlace(const std::array<bool, Rotor::CharCount>& taken, Random& generator)
{
    int chosen = 0;
    int count = 1;
    for (int j = 0; j < Rotor::CharCount; ++j) {
        if (taken[j])
            continue;
        const double r = generator.Next();
        // The first free place is taken for any draw below 1; the third replaces the choice only
        // below 1/3, which leaves all free places equally likely.
        if (1.0 / count > r)
            chosen = j;
        ++count;
    }
    return chosen;
}

} // namespace

Rotor::Rotor() { Reset(); }

void Rotor::Reset()
{
    for (int i = 0; i < CharCount; ++i) {
        _forward[i] = static_cast<unsigned char>(FirstChar + i);
        _backward[i] = static_cast<unsigned char>(FirstChar + i);
    }
}

void Rotor::Step() { _position = _position == kLastChar ? FirstChar : _position + 1; }

// Both codes carry an offset of 32, hence the double subtraction: 126 at position 33 gives 95 % 95
// + 32 = 32.
int Rotor::AddPosition(int c) const { return ((c + _position - 2 * FirstChar) % CharCount) + FirstChar; }

// Adding CharCount keeps the remainder from going negative: 32 at position 33 gives 94 + 32 = 126.
int Rotor::SubtractPosition(int c) const { return ((c - _position + CharCount) % CharCount) + FirstChar; }

int Rotor::ForwardTable(int c) const { return IsPrintable(c) ? _forward[c - FirstChar] : c; }

int Rotor::BackwardTable(int c) const { return IsPrintable(c) ? _backward[c - FirstChar] : c; }

unsigned char Rotor::Forward(unsigned char c) const
{
    return static_cast<unsigned char>(SubtractPosition(ForwardTable(AddPosition(c))));
}

// Undoes Forward only while the position is the same, so a step between the two calls breaks the
// round trip.
unsigned char Rotor::Backward(unsigned char c) const
{
    return static_cast<unsigned char>(SubtractPosition(BackwardTable(AddPosition(c))));
}

void Rotor::SetPair(int a, int b)
{
    if (!IsPrintable(a) || !IsPrintable(b))
        return;
    _forward[a - FirstChar] = static_cast<unsigned char>(b);
    _backward[b - FirstChar] = static_cast<unsigned char>(a);
}

void Rotor::Key(Random& generator)
{
    _position = DrawChar(generator);
    _turnover = DrawChar(generator);
    Shuffle(generator);
}

void Rotor::KeyReflector(Random& generator)
{
    _position = FirstChar;
    _turnover = FirstChar;
    ShuffleReflector(generator);
}

void Rotor::Shuffle(Random& generator)
{
    std::array<bool, CharCount> taken{};
    for (int i = 0; i < CharCount; ++i) {
        const int chosen = ChooseFreePlace(taken, generator);
        taken[chosen] = true;
        // Each place is chosen once, so both tables are wholly overwritten and need no Reset
        // first.
        SetPair(FirstChar + i, FirstChar + chosen);
    }
}

void Rotor::ShuffleReflector(Random& generator)
{
    std::array<bool, CharCount> taken{};
    for (int a = FirstChar; a <= kLastChar; ++a) {
        if (taken[a - FirstChar])
            continue;
        // The character's own place is still free here, so it may be paired with itself; with 95
        // characters at least one must be.
        const int chosen = ChooseFreePlace(taken, generator);
        taken[a - FirstChar] = true;
        taken[chosen] = true;
        SetPair(a, FirstChar + chosen);
        SetPair(FirstChar + chosen, a);
    }
}
