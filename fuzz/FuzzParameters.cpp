// Fuzz target of the parameter data reader, for a battle of two nation slots: any input
// is refused with an error or read; a table that was read and written reads back to the
// same table and writes again to the same bytes.
#include "FuzzSupport.h"

#include "ParameterData.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzParameters");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr int kNationSlots = 2;
    CheckRoundTrip<ParameterData>(
        "parameter data", InputText(data, size),
        [](ParameterData& table, const std::string& text, std::string& error) {
            std::istringstream in(text);
            table.Reset(kNationSlots);
            FileError readError;
            return WithErrorText(table.Read(in, "Data/fuzz.par", readError), readError, error);
        },
        [](const ParameterData& table) -> std::optional<std::string> {
            std::ostringstream out;
            if (!table.Write(out))
                RoundTripFailure("parameter data", "the writer failed on a string stream");
            return out.str();
        },
        [](const ParameterData& first, const ParameterData& second) { return first == second; });
    return 0;
}
