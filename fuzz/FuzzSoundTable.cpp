// Fuzz target of the sound table reader: any input reads without a fault, every
// count comes out at 0 or more and the choices of the sound files stay in range.
#include "FuzzSupport.h"

#include "SoundTable.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzSoundTable");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(InputText(data, size));
    SoundTable table;
    const int read = table.Read(in);
    if (read < 0 || read > SoundTable::FieldCount) {
        std::abort();
    }
    for (int c = 0; c < 256; ++c) {
        const char letter = static_cast<char>(c);
        if (table.WeaponCount(letter) < 0 || table.MovementCount(letter) < 0) {
            std::abort();
        }
        if ((letter < 'A' || letter > 'Z') && table.SoundLetter(letter) != SoundTable::NoLetter) {
            std::abort();
        }
    }
    if (table.MeleeCount(false) < 0 || table.MeleeCount(true) < 0) {
        std::abort();
    }
    return 0;
}
