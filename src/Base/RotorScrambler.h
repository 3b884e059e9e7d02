// The rotor machine that disguises the grid characters of map files: printable characters
// pass a chain of rotors, a reflector and the rotors backwards, so one call both scrambles
// and unscrambles, given the same keyed state and the same characters in the same order.
#pragma once

#include "Rotor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class Random;

class RotorScrambler {
public:
    // count rotors (at least one) and a reflector, all identities.
    explicit RotorScrambler(int count);

    int RotorCount() const { return static_cast<int>(_rotors.size()); }
    const Rotor& RotorAt(int index) const { return _rotors[index]; }
    const Rotor& Reflector() const { return _reflector; }

    // Keys every rotor in order, then the reflector, all from one generator.
    void Key(Random& generator);
    // Key from a RandomSC seeded with seed. Keying again from the seed of the last keying
    // only turns the rotors back to where that keying left them: the tables are the same.
    void KeyFromSeed(int seed);
    // KeyFromSeed with the 32-bit wrapping sum of the text's bytes taken as signed bytes.
    void KeyFromText(const char* text);

    // Steps the rotors, then passes c through them.
    char Scramble(char c);
    // Scrambles a text character by character.
    std::string ScrambleText(const std::string& text);
    // Scrambles size characters in place, as Scramble would one after the other.
    void ScrambleInPlace(char* text, std::size_t size);
    // A value for each character, a negative one for a character that has none.
    using CharValues = std::array<std::int16_t, 256>;
    // Scrambles the characters as ScrambleInPlace would and stores the value of each
    // scrambled one at out, stride bytes after the one before. Stops before the first
    // character that is not printable or whose scrambled one values refuses, with the
    // rotors as after the characters before it; the count of characters stored.
    std::size_t ScrambleIntoValues(const char* text, std::size_t size, const CharValues& values, std::uint8_t* out,
                                   std::size_t stride);
    // A table of values with the rows of rotor 0 composed with it, for the passes of a whole
    // grid: made on its first use after the last keying; the reference holds until the next
    // keying or the fourth table after it.
    struct PreparedValues;
    const PreparedValues& Prepare(const CharValues& values);
    std::size_t ScrambleIntoValues(const char* text, std::size_t size, const PreparedValues& values, std::uint8_t* out,
                                   std::size_t stride);

    // The value of the character that each place comes out as after rotor 0 backwards at one
    // of its positions, for a two-rotor pass into values; refused characters have Refused. A
    // byte a value, so that the rows stay in the nearest cache beside the grid the values go
    // into.
    static constexpr std::uint8_t Refused = 0xFF;
    // Places 0..94 of the printable characters.
    using CharMap = std::array<unsigned char, Rotor::CharCount>;
    using ValueRow = std::array<std::uint8_t, Rotor::CharCount>;

    // Rotor 0 steps; each rotor that now stands at its turnover steps the next one.
    void Step();
    // Forward through rotors 0..n-1, the reflector, backward through rotors n-1..0.
    unsigned char Transform(unsigned char c) const;

    struct PreparedValues {
        CharValues values{};
        // Empty when a value does not fit below Refused.
        std::vector<ValueRow> rows;
    };

private:
    // A rotor's mapping of every printable character at each of its positions.
    struct RotorMaps {
        std::array<CharMap, Rotor::CharCount> forward;
        std::array<CharMap, Rotor::CharCount> backward;
    };

    // The tables of the keyed rotors, which make a printable character's way through the
    // machine a few lookups instead of the position arithmetic of every rotor.
    void BuildMaps();
    // The row of a rotor's table at position (0..94) from its row at the blank.
    static void TurnRow(const CharMap& atBlank, int position, CharMap& row);
    unsigned char TransformPrintable(unsigned char c) const;
    template <std::size_t Count, typename Sink> std::size_t PassWithMaps(const char* text, std::size_t size, Sink sink);
    template <typename Sink>
    static std::size_t PassRun(const unsigned char* text, std::size_t run, const CharMap* forward,
                               const unsigned char* inner, const CharMap* backward, Sink& sink);

    std::vector<Rotor> _rotors;
    Rotor _reflector;
    // The seed of the last KeyFromSeed and the rotors as it left them; none after Key.
    std::optional<int> _keyedSeed;
    std::vector<Rotor> _keyedRotors;
    std::vector<RotorMaps> _maps;
    CharMap _reflectorMap{};
    // The last rotor, the reflector and the last rotor backwards composed into one mapping
    // for each of the last rotor's positions: the innermost three lookups become one.
    std::array<CharMap, Rotor::CharCount> _turnMaps{};
    std::deque<PreparedValues> _prepared;
    // With more than two rotors, the row of rotors 1.. and back composed for the run of rotor
    // 0 alone, and the positions of those rotors it was composed at (-1 for none): every run
    // until rotor 1 steps, in this pass or the next, shares it.
    static constexpr std::size_t MiddleRotors = 2;
    CharMap _middleRow{};
    std::array<int, MiddleRotors> _middleAt{};
};

// The scrambler of map files, two rotors, keyed anew for every map read or written.
extern RotorScrambler _mapScrambler;

// 32-bit wrapping sum of a text's bytes taken as signed bytes; a null text sums to 0.
int SignedByteSum(const char* text);
