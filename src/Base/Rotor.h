// One rotor of the map scrambler: a permutation of the 95 printable characters (codes 32
// to 126) turned by the rotor's position, with the position it steps the next rotor at.
#pragma once

#include <array>

class Random;

class Rotor {
public:
    static constexpr int FirstChar = 32; // the blank
    static constexpr int CharCount = 95; // codes 32..126

    // Identity tables, position and turnover the blank.
    Rotor();

    // Restores the identity tables; position and turnover stay.
    void Reset();
    // One step on: 126 is followed by 32.
    void Step();
    // Stands at position (32..126), as the steps of a scrambler that keeps it elsewhere left it.
    void TurnTo(int position) { _position = position; }
    bool IsAtTurnover() const { return _position == _turnover; }
    int Position() const { return _position; }
    int Turnover() const { return _turnover; }

    // Position and turnover from two draws, then a permutation chosen by reservoir choice
    // (95 + 94 + ... + 1 draws).
    void Key(Random& generator);
    // Position and turnover the blank, then a pairing of the characters chosen the same
    // way, so that passing through it twice gives the character back.
    void KeyReflector(Random& generator);

    // The rotor's mapping at its position, and its inverse. Bytes outside 32..126 pass the
    // table unchanged but are still shifted by the position arithmetic.
    unsigned char Forward(unsigned char c) const;
    unsigned char Backward(unsigned char c) const;

    // forward[a] = b and backward[b] = a when both are printable; otherwise nothing.
    void SetPair(int a, int b);

private:
    int AddPosition(int c) const;
    int SubtractPosition(int c) const;
    int ForwardTable(int c) const;
    int BackwardTable(int c) const;
    void Shuffle(Random& generator);
    void ShuffleReflector(Random& generator);

    std::array<unsigned char, CharCount> _forward{};
    std::array<unsigned char, CharCount> _backward{};
    int _position = FirstChar;
    int _turnover = FirstChar;
};
