// Fuzz target of the order-of-battle reader: any input is refused with an error or read;
// an order of battle that was read and written reads back and writes again to the same
// bytes.
#include "FuzzSupport.h"

#include "OrderOfBattle.h"

#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzOrderOfBattle");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip<OrderOfBattle>(
        "order of battle", InputText(data, size),
        [](OrderOfBattle& oob, const std::string& text, std::string& error) {
            std::istringstream in(text);
            FileError readError;
            return WithErrorText(oob.Read(in, "OOBs/fuzz.oob", readError), readError, error);
        },
        [](const OrderOfBattle& oob) -> std::optional<std::string> {
            std::ostringstream out;
            if (!oob.Write(out))
                RoundTripFailure("order of battle", "the writer failed on a string stream");
            return out.str();
        });
    return 0;
}
