// The small numeric helpers of the rules: dice drawn from the two global generators,
// the parts of a unit event's reproducible seed, a whole-word search, rounding and
// the integer read and write helpers of the text files.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>

// useMtw everywhere: set draws from the global RandomMTW, clear from the global RandomSC.

// One value in [0, 1) from the chosen global generator.
double RandomNumber(bool useMtw);
// A roll from 1 to n. From the RandomMTW two rolls without a new seed give the same number.
int DieRoll(int n, bool useMtw);
// Stores value as the chosen global generator's seed.
void SeedRandom(int value, bool useMtw);

// Day of the year of the local date (0 on 1 January) divided by 7, plus 1.
int WeekOfYear();
// h = 5381, then h = h * 33 + byte (as a signed byte) for each byte, wrapping at 32 bits.
// A null text hashes as the empty one.
std::uint32_t HashName(const char* text);
// The larger of a and b shifted left 16 bits, or-ed with the low 16 bits of the smaller;
// the same for either order.
int PackPair(int a, int b);
// Whether word occurs in text with no ASCII letter or digit just before or just after it.
// Exact comparison; a null text or word is never found.
bool ContainsWord(const char* text, const char* word);

// x raised to the integer power n.
double Power(double x, int n);
// x cut to n decimal places towards minus infinity.
double Truncate(double x, int n);

// Read one decimal int (optional sign, then digits) after leading white space, in the
// same way whatever the locale. Text that is no number, or a number outside the range
// of int, fails the stream and leaves the target unchanged.
std::istream& ReadInt(std::istream& in, int* target);
std::istream& ReadIntRef(std::istream& in, int& target);
// What a stream's sentry does before a number, where that is cheap to do on the buffer: a
// good, untied stream that skips white space has its blanks skipped, and when a digit or a
// sign follows nothing else is left for a sentry to do (true). False when a sentry must
// still decide; the blanks skipped are ones it would skip too.
bool SkipBlanksBeforeNumber(std::istream& in);
// Writes value in decimal, with no separator, whatever the locale.
std::ostream& WriteInt(std::ostream& out, int value);
