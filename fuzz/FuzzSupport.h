// What the fuzz targets share: a game home folder in the build tree filled with the test
// fixtures and the bundled battle's files, so that the files a fuzzed input names
// (sub-maps, a battle's map, order of battle and parameter data) can be found; and the
// check that a file the writer wrote reads back and writes again to the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Fills the home folder of the named target (once per process) and makes it the game's
// home folder. The source tree is only read.
void SetUpFuzzHome(const char* targetName);

// Reads the map, order-of-battle and parameter files of the home folder into memory once
// and serves every later open of them from there, so that each input costs no disk read.
void ServeHomeDataFromMemory();

// The fuzzer's input as text.
std::string InputText(const std::uint8_t* data, std::size_t size);

// Ends the run as a crash, naming what failed, when a check of a round trip fails.
[[noreturn]] void RoundTripFailure(const char* what, const std::string& detail);
// A crash unless the first writing and the writing of what it read back are the same.
void ExpectSameWriting(const char* what, const std::string& first, const std::string& second);

// The check of every target: read(object, text, error) reads the input into a new T; when
// that succeeds and write(object) writes it (nullopt for an object the writer refuses),
// what it wrote must be read into another new T, same(first, second) must hold and the
// second writing must give the same bytes. Any failure ends the run as a crash.
template <typename T, typename Read, typename Write, typename Same>
void CheckRoundTrip(const char* what, const std::string& input, Read read, Write write, Same same)
{
    std::string error;
    const auto first = std::make_unique<T>();
    if (!read(*first, input, error))
        return;
    const std::optional<std::string> written = write(*first);
    if (!written)
        return;
    const auto second = std::make_unique<T>();
    if (!read(*second, *written, error))
        RoundTripFailure(what, "what the writer wrote is refused: " + error);
    if (!same(*first, *second))
        RoundTripFailure(what, "what was read back differs from what was written");
    const std::optional<std::string> again = write(*second);
    if (!again)
        RoundTripFailure(what, "what was read back cannot be written");
    ExpectSameWriting(what, *written, *again);
}

template <typename T, typename Read, typename Write>
void CheckRoundTrip(const char* what, const std::string& input, Read read, Write write)
{
    CheckRoundTrip<T>(what, input, read, write, [](const T&, const T&) { return true; });
}
