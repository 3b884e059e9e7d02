// Fuzz target of the BMP reader: any input is refused or read; a picture that was read
// and written reads back with the same size and pixels and writes again to the same bytes.
#include "FuzzSupport.h"

#include "XCDib.h"

#include <cstring>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckRoundTrip<XCDib>(
        "BMP file", InputText(data, size),
        [](XCDib& dib, const std::string& bytes, std::string&) {
            std::istringstream in(bytes);
            return dib.Read(in);
        },
        [](const XCDib& dib) -> std::optional<std::string> {
            std::ostringstream out;
            if (!dib.Write(out))
                return std::nullopt;
            return out.str();
        },
        [](const XCDib& first, const XCDib& second) {
            return first.Width() == second.Width() && first.Height() == second.Height() &&
                   first.BitCount() == second.BitCount() && first.ColourCount() == second.ColourCount() &&
                   std::memcmp(first.Bits(), second.Bits(), static_cast<std::size_t>(first.ImageSize())) == 0;
        });
    return 0;
}
