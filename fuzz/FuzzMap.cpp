// Fuzz target of the map reader: any input is refused with an error or read; a map that
// was read and written reads back and writes again to the same bytes.
#include "FuzzSupport.h"

#include "Map.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzMap");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip<Map>(
        "map", InputText(data, size),
        [](Map& map, const std::string& text, std::string& error) {
            std::istringstream in(text);
            FileError readError;
            return WithErrorText(map.ReadMapFile(in, "Maps/fuzz.map", readError), readError, error);
        },
        [](const Map& map) -> std::optional<std::string> {
            std::ostringstream out;
            std::string error;
            if (!map.WriteMapFile(out, error))
                return std::nullopt;
            return out.str();
        });
    return 0;
}
