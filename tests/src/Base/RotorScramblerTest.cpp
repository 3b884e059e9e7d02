// The rotor scrambler of map files: identities before keying, the involution after it,
// odometer stepping, the exact draws of a keying and the pinned output of the map key.
#include "Random.h"
#include "RandomSC.h"
#include "Rotor.h"
#include "RotorScrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
