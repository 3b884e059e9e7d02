// Fuzz target of the battle file reader (scenarios and saved battles, with the computer
// opponent's sections) through the whole engine object: any input is refused with an
// error or read, its map, order of battle and parameter data found in the target's home
// folder; a battle that was read and written reads back and writes again to the same bytes.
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
            error = engine.ReadError();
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
