// "vellmoor-make-battle": writes the large generated battle into a folder, for benchmarks.
// Usage: vellmoor-make-battle [--width N] [--height N] [--units N] FOLDER
#include "LargeBattle.h"
#include "Startup.h"

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

namespace {

bool ParseCount(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int Usage()
{
    std::cerr << "usage: vellmoor-make-battle [--width N] [--height N] [--units N] FOLDER\n"
                 "  writes Maps/large.map, OOBs/large.oob, Data/large.par and Scenarios/large.scn below FOLDER\n"
                 "  (defaults: 250 x 250 hexes, 2000 units on the map)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    LargeBattleSize size;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        int* target = argument == "--width" ? &size.width
                      : argument == "--height" ? &size.height
                      : argument == "--units"  ? &size.units
                                               : nullptr;
        if (target) {
            if (i + 1 >= argc || !ParseCount(argv[i + 1], *target)) {
                std::cerr << "vellmoor-make-battle: " << argument << " needs a whole number\n";
                return Usage();
            }
            ++i;
        } else if (folder.empty() && !argument.empty() && argument[0] != '-') {
            folder = argument;
        } else {
            return Usage();
        }
    }
    if (folder.empty())
        return Usage();
    InitStartupValues(folder);
    std::string report;
    if (!MakeLargeBattle(folder, size, report)) {
        std::cerr << "vellmoor-make-battle: " << report << '\n';
        return 1;
    }
    std::cout << report << '\n';
    return 0;
}
