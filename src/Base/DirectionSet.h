// A set of hex directions (the hexsides of a hex that carry one feature), with its
// one-character form in map files: the character whose code is 32 plus the bits.
#pragma once

#include "Direction.h"

#include <istream>
#include <ostream>

class DirectionSet {
    // The text form: the character with code bits + CharOffset, up to all six directions.
    static constexpr int CharOffset = 32;
    static constexpr int AllSixBits = 63;

public:
    constexpr DirectionSet() = default;
    constexpr explicit DirectionSet(int bits) : _bits(bits) {}

    constexpr int Bits() const { return _bits; }
    constexpr bool operator==(const DirectionSet& other) const { return _bits == other._bits; }

    void Assign(int bits) { _bits = bits; }
    void Clear() { _bits = 0; }
    void Add(Direction d) { _bits |= d.Value(); }
    void Remove(Direction d) { _bits &= ~d.Value(); }
    // True when the set and d share a bit.
    bool Contains(Direction d) const { return (_bits & d.Value()) != 0; }
    bool IsEmpty() const { return _bits == 0; }

    // True for a character that is the text form of a set: ' ' (empty) to '_' (all six).
    static bool IsSetChar(char c)
    {
        const int bits = CharBits(c);
        return bits >= 0 && bits <= AllSixBits;
    }
    // What a character stands for when read as a set: c - 32, c taken as a signed byte. Outside
    // ' '..'_' this is no set (negative, or bits beyond the six directions); for messages.
    static int CharBits(char c) { return static_cast<signed char>(c) - CharOffset; }

    // Takes the set whose text form is c; answers false, leaving the set empty, for any
    // character that is not one (control characters, bytes of 128 and more, '`' and above).
    bool AssignChar(char c)
    {
        if (!IsSetChar(c)) {
            Clear();
            return false;
        }
        _bits = CharBits(c);
        return true;
    }
    // Reads one character (no white space skipped) as by AssignChar; false, the set empty, also
    // at the end of the stream (the stream tells which).
    bool ReadChar(std::istream& in);
    // Writes the character with code bits + 32. A set holding anything but the six direction
    // bits has no text form: nothing is written and the stream's failbit is set.
    std::ostream& WriteChar(std::ostream& out) const;

private:
    int _bits = 0;
};
