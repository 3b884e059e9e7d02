// The game's arithmetic helpers and dice.
#include "GameMath.h"

#include "GameClock.h"
#include "RandomGlobals.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Supplies dice, week, hash and word helpers, and the reading and writing of decimal ints. Dice
// and seeding choose between two shared generators by useMtw, so a seed affects only draws made
// with the same flag. ReadInt checks its pointer and hands on to ReadIntRef, which works on the
// stream's buffer directly and uses SkipBlanksBeforeNumber to avoid the cost of a sentry where it
// can.
Random& GlobalGenerator(bool useMtw)
{
    if (useMtw) {
        return _randomMTW;
    }
    return _randomSC;
}

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsDigit(std::istream::int_type c) { return c >= '0' && c <= '9'; }

bool IsWordAt(const char* text, std::size_t textLength, std::size_t at, const char* word, std::size_t wordLength)
{
    if (std::memcmp(text + at, word, wordLength) != 0) {
        return false;
    }
    // Only whole words count: "art" is not found in "cart", but it is in "art-1", where the hyphen
    // is neither letter nor digit. Either end of the text also bounds a word.
    const bool freeBefore = at == 0 || !IsAsciiLetterOrDigit(text[at - 1]);
    const std::size_t end = at + wordLength;
    const bool freeAfter = end == textLength || !IsAsciiLetterOrDigit(text[end]);
    return freeBefore && freeAfter;
}

} // namespace

double RandomNumber(bool useMtw) { return GlobalGenerator(useMtw).Next(); }

// The cast drops the fraction and the added 1.0 makes 1 the lowest face: a draw of 0.5 with n = 6
// gives 3.0 + 1.0 = 4.
int DieRoll(int n, bool useMtw) { return static_cast<int>(RandomNumber(useMtw) * n + 1.0); }

void SeedRandom(int value, bool useMtw)
{
    if (useMtw) {
        _randomMTW.SetSeed(value);
    } else {
        _randomSC.SetSeed(value);
    }
}

// tm_yday counts from 0, so weeks run in sevens from 1 January whatever its weekday: days 0 to 6
// are week 1, and day 364 falls in week 53.
int WeekOfYear() { return GameClock::LocalNow().tm_yday / 7 + 1; }

std::uint32_t HashName(const char* text)
{
    std::uint32_t hash = 5381;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        // The signed cast gives bytes of 128 and more the same value on every platform, whether
        // plain char is signed or not. Byte 233 adds -23, and the unsigned sum wraps by
        // definition.
        hash = hash * 33u + static_cast<std::uint32_t>(static_cast<signed char>(*c));
    }
    return hash;
}

int PackPair(int a, int b)
{
    // Sorting first makes the order of the arguments irrelevant: (3, 5) and (5, 3) both give 5 *
    // 65536 + 3 = 327683. Only the low 16 bits of each number survive.
    const int larger = b < a ? a : b;
    const int smaller = b < a ? b : a;
    const std::uint32_t packed =
        (static_cast<std::uint32_t>(larger) << 16) | (static_cast<std::uint32_t>(smaller) & 0xFFFFu);
    return static_cast<int>(packed);
}

bool ContainsWord(const char* text, const char* word)
{
    if (text == nullptr || word == nullptr) {
        return false;
    }
    const std::size_t textLength = std::strlen(text);
    const std::size_t wordLength = std::strlen(word);
    if (wordLength > textLength) {
        return false;
    }
    for (std::size_t at = 0; at + wordLength <= textLength; ++at) {
        if (IsWordAt(text, textLength, at, word, wordLength)) {
            return true;
        }
    }
    return false;
}

double Power(double x, int n) { return std::pow(x, static_cast<double>(n)); }

double Truncate(double x, int n)
{
    const double scale = Power(10.0, n);
    // floor rounds down, not towards zero: with n = 1, 1.25 becomes 1.2 but -1.25 becomes -1.3.
    return std::floor(x * scale) / scale;
}

bool SkipBlanksBeforeNumber(std::istream& in)
{
    // The shortcut holds only where a sentry would do nothing but skip white space: a good stream,
    // no tied output to flush and skipws set.
    if (!in.good() || in.tie() || !(in.flags() & std::ios::skipws))
        return false;
    std::streambuf* const buffer = in.rdbuf();
    auto c = buffer->sgetc();
    // Only plain blanks are taken here. At a tab or line end the answer is false, and the caller's
    // sentry skips the rest.
    while (c == ' ')
        c = buffer->snextc();
    return c == '-' || c == '+' || IsDigit(c);
}

std::istream& ReadIntRef(std::istream& in, int& target)
{
    if (!SkipBlanksBeforeNumber(in)) {
        const std::istream::sentry sentry(in);
        if (!sentry)
            return in;
    }
    using Traits = std::istream::traits_type;
    // The characters come straight from the stream's buffer, as peek and get would give
    // them, without a sentry for each one.
    std::streambuf* const buffer = in.rdbuf();
    const auto peek = [&] {
        const std::istream::int_type next = buffer->sgetc();
        // Meeting the end sets eofbit alone, so a number that ends the file is still read
        // successfully.
        if (Traits::eq_int_type(next, Traits::eof()))
            in.setstate(std::ios::eofbit);
        return next;
    };
    bool negative = false;
    std::istream::int_type c = peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        // The sign is consumed even when no digit follows, so "-x" fails with the stream standing
        // at 'x'.
        buffer->sbumpc();
        c = peek();
    }
    // The magnitude is capped just above what an int can hold, so any number of
    // digits can be consumed without the accumulator overflowing.
    const long long limit =
        negative ? -static_cast<long long>(std::numeric_limits<int>::min()) : std::numeric_limits<int>::max();
    long long magnitude = 0;
    bool anyDigit = false;
    while (!Traits::eq_int_type(c, Traits::eof()) && IsDigit(c)) {
        anyDigit = true;
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (c - '0');
        }
        buffer->sbumpc();
        c = peek();
    }
    // 2147483648 exceeds the positive limit of 2147483647 and fails, while -2147483648 just fits
    // the negative one. On failure target keeps its old value.
    if (!anyDigit || magnitude > limit) {
        in.setstate(std::ios::failbit);
        return in;
    }
    target = static_cast<int>(negative ? -magnitude : magnitude);
    return in;
}

std::istream& ReadInt(std::istream& in, int* target)
{
    if (target == nullptr) {
        in.setstate(std::ios::failbit);
        return in;
    }
    return ReadIntRef(in, *target);
}

std::ostream& WriteInt(std::ostream& out, int value)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return out.write(digits, result.ptr - digits);
}
