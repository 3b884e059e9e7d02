// Fuzz target of the computer opponent's readers: the tuning text of "Data/main.ai" and
// the order lists of a battle file (side 0, then side 1) over the bundled battle's order
// of battle and a map of its size. Any input is refused with an error or read; what was
// read and written reads back and writes again to the same bytes.
#include "FuzzSupport.h"

#include "AIOrders.h"
#include "AITuning.h"
#include "Auxiliary.h"
#include "Map.h"
#include "OrderOfBattle.h"
#include "OrderOfBattleFile.h"

#include <sstream>

namespace {

// The bundled battle's order of battle over a map of the bundled map's size.
struct Battle {
    OrderOfBattle oob;
    Map map;
};

const Battle& BundledBattle()
{
    static const Battle* battle = [] {
        auto* made = new Battle;
        std::string path;
        std::string error;
        FileError readError;
        if (!ResolveGameFile(XCString("OOBs"), "main.oob", path, error) ||
            !WithErrorText(ReadOrderOfBattlePath(path, made->oob, readError), readError, error))
            RoundTripFailure("computer-opponent orders", "the bundled order of battle is refused: " + error);
        made->map.Resize(60, 40);
        return made;
    }();
    return *battle;
}

struct SideLists {
    AIOrders orders;
};

// Tuning values that start from the defaults, not from the home folder's file.
struct Tuning {
    AITuning values{AITuning::DefaultsOnly{}};
};

void CheckTuning(const std::string& input)
{
    CheckRoundTrip<Tuning>(
        "computer-opponent tuning", input,
        [](Tuning& tuning, const std::string& text, std::string& error) {
            std::istringstream in(text);
            FileError readError;
            return WithErrorText(tuning.values.Read(in, "Data/main.ai", readError), readError, error);
        },
        [](const Tuning& tuning) -> std::optional<std::string> {
            std::string text;
            for (const int field : AITuning::FileOrder)
                text += std::to_string(tuning.values[field]) + "\n";
            return text;
        },
        [](const Tuning& first, const Tuning& second) { return first.values.fields == second.values.fields; });
}

void CheckOrders(const std::string& input)
{
    const Battle& battle = BundledBattle();
    CheckRoundTrip<SideLists>(
        "computer-opponent orders", input,
        [&](SideLists& lists, const std::string& text, std::string& error) {
            std::istringstream in(text);
            return lists.orders.ReadSide(in, 0, battle.oob, true, battle.map, error) &&
                   lists.orders.ReadSide(in, 1, battle.oob, true, battle.map, error);
        },
        [&](const SideLists& lists) -> std::optional<std::string> {
            std::ostringstream out;
            lists.orders.WriteSide(out, 0, battle.oob);
            lists.orders.WriteSide(out, 1, battle.oob);
            if (!out)
                RoundTripFailure("computer-opponent orders", "the writer failed on a string stream");
            return out.str();
        });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetUpFuzzHome("FuzzAIRecords");
    BundledBattle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = InputText(data, size);
    CheckTuning(input);
    CheckOrders(input);
    return 0;
}
