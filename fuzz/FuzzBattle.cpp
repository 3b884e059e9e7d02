// Fuzz target of the battle file reader (scenarios and saved battles, with the computer
// opponent's sections) through the whole engine object: any input is refused with an
// error or read, its map, order of battle and parameter data found in the target's home
// folder; a refusal names the file; a battle that was read and written reads back and
// writes again to the same bytes.
#include "FuzzSupport.h"

#include "Control.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzBattle");
    ServeHomeDataFromMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip<Control>(
        "battle", InputText(data, size),
        [](Control& engine, const std::string& text, std::string& error) {
            std::istringstream in(text);
            const bool read = engine.ReadBattle(in, true, "Scenarios/fuzz.scn");
            const FileError& refusal = engine.ReadError();
            // Every refusal is a record that names the file.
            if (read == refusal.IsSet() || (!read && refusal.file != "Scenarios/fuzz.scn"))
                RoundTripFailure("battle", "the read answered " + std::to_string(read) + " with the error \"" +
                                               refusal.Text() + "\"");
            error = refusal.Text();
            return read;
        },
        [](const Control& engine) -> std::optional<std::string> {
            std::ostringstream out;
            if (!engine.WriteBattle(out))
                RoundTripFailure("battle", "the writer failed on a string stream");
            return out.str();
        });
    return 0;
}
