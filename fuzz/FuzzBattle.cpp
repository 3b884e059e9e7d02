// Fuzz target of the battle file reader (scenarios and saved battles): any input is
// refused with an error or read, its map, order of battle and parameter data found in the
// target's home folder; a battle that was read and written reads back and writes again to
// the same bytes.
#include "FuzzSupport.h"

#include "Forces.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzBattle");
    ServeHomeDataFromMemory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip<Forces>(
        "battle", InputText(data, size),
        [](Forces& forces, const std::string& text, std::string& error) {
            std::istringstream in(text);
            const bool read = forces.Read(in, true, "Scenarios/fuzz.scn");
            error = forces.ReadError();
            return read;
        },
        [](const Forces& forces) -> std::optional<std::string> {
            std::ostringstream out;
            if (!forces.Write(out))
                RoundTripFailure("battle", "the writer failed on a string stream");
            return out.str();
        });
    return 0;
}
