// "vellmoor-make-battle": writes the large generated battle into a folder, for benchmarks.
// Usage: vellmoor-make-battle [--width N] [--height N] [--units N] FOLDER
#include "LargeBattle.h"
#include "Startup.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The sizes and the folder of the command line, in any order. A size is a whole number
// given by the next argument; anything else on the line is a usage error.
int ParseCommandLine(int argc, char** argv, LargeBattleSize& size, std::string& folder)
{
    CLI::App app("", "vellmoor-make-battle");
    app.set_help_flag();
    const std::pair<const char*, int*> counts[] = {
        {"--width", &size.width}, {"--height", &size.height}, {"--units", &size.units}};
    std::string texts[std::size(counts)];
    std::vector<CLI::Option*> options;
    for (std::size_t n = 0; n < std::size(counts); ++n)
        options.push_back(app.add_option(counts[n].first, texts[n])
                              ->expected(0, 1)
                              ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast));
    app.add_option("FOLDER", folder);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError&) {
        return Usage();
    }
    for (std::size_t n = 0; n < std::size(counts); ++n) {
        if (options[n]->count() == 0)
            continue;
        if (!ParseCount(texts[n], *counts[n].second)) {
            std::cerr << "vellmoor-make-battle: " << counts[n].first << " needs a whole number\n";
            return Usage();
        }
    }
    return folder.empty() ? Usage() : 0;
}

} // namespace

int main(int argc, char** argv)
{
    LargeBattleSize size;
    std::string folder;
    if (const int refused = ParseCommandLine(argc, argv, size, folder))
        return refused;
    InitStartupValues(folder);
    std::string report;
    if (!MakeLargeBattle(folder, size, report)) {
        std::cerr << "vellmoor-make-battle: " << report << '\n';
        return 1;
    }
    std::cout << report << '\n';
    return 0;
}
