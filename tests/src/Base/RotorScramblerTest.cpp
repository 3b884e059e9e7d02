// The rotor scrambler of map files: identities before keying, the involution after it,
// odometer stepping, the exact draws of a keying and the pinned output of the map key.
#include "Random.h"
#include "RandomSC.h"
#include "Rotor.h"
#include "RotorScrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A generator that always draws the same value and counts its draws.
class FixedRandom : public Random {
public:
    explicit FixedRandom(double value) : _value(value) {}
    double Next() override
    {
        ++draws;
        return _value;
    }
    int draws = 0;

private:
    double _value;
};

std::string AllPrintable()
{
    std::string text;
    for (int c = 32; c <= 126; ++c)
        text += static_cast<char>(c);
    return text;
}

std::string LongText()
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += static_cast<char>(32 + (i * 37) % 95);
    return text;
}

} // namespace

TEST(RotorScramblerTest, UnkeyedScramblerPassesEveryPrintableCharacterUnchanged)
{
    RotorScrambler scrambler(2);
    const std::string text = AllPrintable();
    EXPECT_EQ(scrambler.ScrambleText(text), text);
    // 95 steps bring rotor 0 round to the blank, its turnover, which stepped rotor 1 once.
    EXPECT_EQ(scrambler.RotorAt(0).Position(), 32);
    EXPECT_EQ(scrambler.RotorAt(1).Position(), 33);
}

TEST(RotorScramblerTest, SecondRotorStepsOnlyWhenTheFirstReachesItsTurnover)
{
    // A constant draw of 0.5 puts position and turnover both on 32 + 47 = 79.
    FixedRandom generator(0.5);
    RotorScrambler scrambler(2);
    scrambler.Key(generator);
    ASSERT_EQ(scrambler.RotorAt(0).Position(), 79);
    ASSERT_EQ(scrambler.RotorAt(0).Turnover(), 79);
    const int second = scrambler.RotorAt(1).Position();
    for (int i = 1; i < 95; ++i) {
        scrambler.Scramble('a');
        ASSERT_EQ(scrambler.RotorAt(1).Position(), second) << "after " << i << " characters";
    }
    scrambler.Scramble('a');
    EXPECT_EQ(scrambler.RotorAt(1).Position(), second + 1);
}

TEST(RotorScramblerTest, PositionWrapsFromTildeToBlank)
{
    Rotor rotor;
    for (int i = 0; i < 94; ++i)
        rotor.Step();
    EXPECT_EQ(rotor.Position(), 126);
    rotor.Step();
    EXPECT_EQ(rotor.Position(), 32);
}

TEST(RotorScramblerTest, SameSeedUnscramblesAndOutputStaysPrintable)
{
    for (const std::string& text : {AllPrintable(), LongText()}) {
        RotorScrambler writer(2);
        RotorScrambler reader(2);
        writer.KeyFromSeed(12345);
        reader.KeyFromSeed(12345);
        const std::string scrambled = writer.ScrambleText(text);
        EXPECT_NE(scrambled, text);
        for (char c : scrambled)
            ASSERT_TRUE(c >= 32 && c <= 126) << static_cast<int>(c);
        EXPECT_EQ(reader.ScrambleText(scrambled), text);
    }
}

TEST(RotorScramblerTest, BackwardUndoesForwardAtEveryPosition)
{
    RandomSC generator(99);
    Rotor rotor;
    rotor.Key(generator);
    for (int step = 0; step < 95; ++step, rotor.Step())
        for (int c = 32; c <= 126; ++c) {
            const unsigned char forward = rotor.Forward(static_cast<unsigned char>(c));
            ASSERT_TRUE(forward >= 32 && forward <= 126);
            ASSERT_EQ(rotor.Backward(forward), c) << "position " << rotor.Position();
        }
}

TEST(RotorScramblerTest, ReflectorIsAPairingWithAFixedCharacter)
{
    RotorScrambler scrambler(2);
    scrambler.KeyFromSeed(4711);
    const Rotor& reflector = scrambler.Reflector();
    EXPECT_EQ(reflector.Position(), 32);
    int fixed = 0;
    for (int c = 32; c <= 126; ++c) {
        const unsigned char paired = reflector.Forward(static_cast<unsigned char>(c));
        EXPECT_EQ(reflector.Forward(paired), c);
        fixed += paired == c;
    }
    EXPECT_GE(fixed, 1);
}

TEST(RotorScramblerTest, KeyingDrawsExactlyAsMany)
{
    struct Case {
        double value;
        int reflectorDraws; // one per free place for each character still unpaired
    };
    // 0.99: every choice is the first free place, so each character pairs with itself
    // (95 + 94 + ... + 1 draws); 0.0: the last free place, pairing c with 158 - c
    // (95 + 93 + ... + 1 draws).
    for (const Case& test : {Case{0.99, 4560}, Case{0.0, 2304}}) {
        FixedRandom generator(test.value);
        RotorScrambler scrambler(2);
        scrambler.Key(generator);
        EXPECT_EQ(generator.draws, 2 * (2 + 4560) + test.reflectorDraws) << test.value;
    }
}

TEST(RotorScramblerTest, ReservoirChoiceOfLastPlaceReversesTheTables)
{
    FixedRandom generator(0.0);
    RotorScrambler scrambler(1);
    scrambler.Key(generator);
    const Rotor& rotor = scrambler.RotorAt(0);
    ASSERT_EQ(rotor.Position(), 32);
    for (int c = 32; c <= 126; ++c) {
        EXPECT_EQ(rotor.Forward(static_cast<unsigned char>(c)), 158 - c);
        EXPECT_EQ(scrambler.Reflector().Forward(static_cast<unsigned char>(c)), 158 - c);
    }
}

TEST(RotorScramblerTest, KeyFromTextSumsSignedBytes)
{
    const std::string text = "Vellmoor\xC9"; // 848 - 55
    EXPECT_EQ(SignedByteSum(text.c_str()), 793);
    RotorScrambler fromText(2);
    RotorScrambler fromSeed(2);
    fromText.KeyFromText(text.c_str());
    fromSeed.KeyFromSeed(793);
    EXPECT_EQ(fromText.ScrambleText(LongText()), fromSeed.ScrambleText(LongText()));
}

TEST(RotorScramblerTest, MapScramblerOutputIsPinned)
{
    // Every scrambled map file depends on these characters; a change here makes the maps
    // already written unreadable.
    EXPECT_EQ(_mapScrambler.RotorCount(), 2);
    _mapScrambler.KeyFromSeed(848 + 6 + 4); // the key text "Vellmoor" and a 6 x 4 map
    EXPECT_EQ(_mapScrambler.ScrambleText("Clear  fields, woods & 0123456789"), R"(~zq9$  Ri`nmk!h(3;gT%oK&}pMO$/h}W)");
}

// Keying again from a seed starts the machine where that keying started it, whatever was
// scrambled since and whatever keying came between, as a scrambler keyed afresh does.
TEST(RotorScramblerTest, KeyingAgainFromASeedRestartsTheMachine)
{
    RotorScrambler fresh(2);
    fresh.KeyFromSeed(858);
    const std::string expected = fresh.ScrambleText(LongText());
    RotorScrambler reused(2);
    reused.KeyFromSeed(858);
    reused.ScrambleText(LongText());
    reused.KeyFromSeed(858);
    EXPECT_EQ(reused.ScrambleText(LongText()), expected);
    reused.KeyFromSeed(859);
    EXPECT_NE(reused.ScrambleText(LongText()), expected);
    reused.KeyFromSeed(858);
    EXPECT_EQ(reused.ScrambleText(LongText()), expected);
    FixedRandom other(0.5);
    reused.Key(other);
    reused.KeyFromSeed(858);
    EXPECT_EQ(reused.ScrambleText(LongText()), expected);
}

// The table path of a whole text gives, for every byte and rotor count, what stepping the
// rotors and passing each byte through them one at a time gives: for a text of every byte,
// for one of printable characters only (the grids' case, with runs between turnovers), and
// when the text is passed in pieces that end anywhere within a run.
TEST(RotorScramblerTest, ATextScrambledAtOnceEqualsItsBytesOneByOne)
{
    std::string everyByte;
    std::string printable;
    for (int round = 0; round < 40; ++round)
        for (int c = 0; c < 256; ++c) {
            everyByte += static_cast<char>((c * 37 + round) % 256);
            printable += static_cast<char>(32 + (c * 37 + round) % 95);
        }
    for (const std::string* text : {&everyByte, &printable})
        for (std::size_t piece : {text->size(), std::size_t{1}, std::size_t{7}, std::size_t{94}, std::size_t{250}})
            for (int rotors : {1, 2, 3, 5}) {
                RotorScrambler whole(rotors);
                RotorScrambler single(rotors);
                whole.KeyFromSeed(1813 + rotors);
                single.KeyFromSeed(1813 + rotors);
                std::string expected;
                for (char c : *text) {
                    single.Step();
                    expected += static_cast<char>(single.Transform(static_cast<unsigned char>(c)));
                }
                std::string scrambled = *text;
                for (std::size_t at = 0; at < scrambled.size(); at += piece)
                    whole.ScrambleInPlace(scrambled.data() + at, std::min(piece, scrambled.size() - at));
                const std::string where = std::to_string(rotors) + " rotors, pieces of " + std::to_string(piece);
                EXPECT_EQ(scrambled, expected) << where;
                for (int r = 0; r < rotors; ++r)
                    EXPECT_EQ(whole.RotorAt(r).Position(), single.RotorAt(r).Position()) << where;
            }
}

// Scrambling into a table's values gives, stride apart, the values of what ScrambleInPlace
// gives; it stops before the first byte that is not printable or that the table refuses,
// with the rotors as after the bytes before it, so that Scramble then gives that byte's own
// scrambled character. Rotor 0's wrap is where a run of the table path ends.
TEST(RotorScramblerTest, ScramblingIntoValuesStopsBeforeTheFirstRefusedCharacter)
{
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += static_cast<char>(32 + (i * 41 + 7) % 95);
    constexpr int AtWrap = -1;
    struct Case {
        const char* what;
        int stop; // text.size() for none, AtWrap for the byte at which rotor 0 wraps
        char put; // the byte put at stop, 0 to refuse what the table gets there
    };
    const Case cases[] = {
        {"whole text", static_cast<int>(text.size()), 0},
        {"first byte refused", 0, 0},
        {"refused in a run", 150, 0},
        {"refused at the wrap", AtWrap, 0},
        {"control byte in a run", 333, '\x01'},
        {"control byte at the wrap", AtWrap, '\x1F'},
        {"high byte", 512, '\xE9'},
    };
    constexpr std::size_t Stride = 3;
    // Values from 0, and values that reach past a byte (stored cut to one).
    for (const int offset : {0, 200})
        for (const Case& test : cases)
            for (int rotors : {1, 2, 3, 5}) {
                const std::string where = std::string(test.what) + ", " + std::to_string(rotors) +
                                          " rotors, values from " + std::to_string(offset);
                const auto scrambled = [rotors](std::string bytes) {
                    RotorScrambler reference(rotors);
                    reference.KeyFromSeed(848 + rotors);
                    reference.ScrambleInPlace(bytes.data(), bytes.size());
                    return bytes;
                };
                RotorScrambler keyed(rotors);
                keyed.KeyFromSeed(848 + rotors);
                const auto stop =
                    static_cast<std::size_t>(test.stop == AtWrap ? 126 - keyed.RotorAt(0).Position() : test.stop);
                std::string input = text;
                if (test.put != 0)
                    input[stop] = test.put;
                std::string expected = scrambled(input);
                // Every printable character has a value but the one that comes out at stop; a
                // printable byte's way through the rotors depends only on its place in the text,
                // so another byte before stop never comes out as that one.
                RotorScrambler::CharValues values{};
                values.fill(-1);
                for (int c = 32; c <= 126; ++c)
                    values[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c - 32 + offset);
                if (stop < text.size() && test.put == 0) {
                    values[static_cast<unsigned char>(expected[stop])] = -1;
                    for (std::size_t i = 0; i < stop; ++i)
                        if (expected[i] == expected[stop])
                            input[i] = static_cast<char>(32 + (input[i] - 32 + 1) % 95);
                    expected = scrambled(input);
                }
                for (std::size_t i = 0; i < stop; ++i)
                    ASSERT_GE(values[static_cast<unsigned char>(expected[i])], 0) << where << " at " << i;

                RotorScrambler scrambler(rotors);
                scrambler.KeyFromSeed(848 + rotors);
                std::vector<std::uint8_t> out(input.size() * Stride, 255);
                const std::size_t done =
                    scrambler.ScrambleIntoValues(input.data(), input.size(), values, out.data(), Stride);
                ASSERT_EQ(done, stop) << where;
                for (std::size_t j = 0; j < out.size(); ++j) {
                    const bool written = j % Stride == 0 && j / Stride < done;
                    const int value =
                        written
                            ? static_cast<std::uint8_t>(static_cast<unsigned char>(expected[j / Stride]) - 32 + offset)
                            : 255;
                    ASSERT_EQ(out[j], value) << where << " at byte " << j;
                }
                if (done < input.size()) {
                    EXPECT_EQ(scrambler.Scramble(input[done]), expected[done]) << where;
                }
            }
}
