// "vellmoor-make-battle": writes the large generated battle into a folder, for benchmarks.
// Usage: vellmoor-make-battle [--width N] [--height N] [--units N] FOLDER
#include "LargeBattle.h"
#include "Startup.h"
#include "ToolCommandLine.h"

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

const ToolDescription Tool{
    "vellmoor-make-battle",
    "usage: vellmoor-make-battle [--width N] [--height N] [--units N] FOLDER\n"
    "  writes Maps/large.map, OOBs/large.oob, Data/large.par and Scenarios/large.scn below FOLDER\n"
    "  (defaults: 250 x 250 hexes, 2000 units on the map)\n"
    "  --help  shows this text; --version shows the version\n"
    "\nexit codes: 0 done, 1 a file was refused or not written, 2 a wrong command line\n"};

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
    } catch (const CLI::ParseError& error) {
        return WrongCommandLine(Tool, error.what(), std::cerr);
    }
    for (std::size_t n = 0; n < std::size(counts); ++n) {
        if (options[n]->count() == 0)
            continue;
        if (!ParseCount(texts[n], *counts[n].second))
            return WrongCommandLine(Tool, std::string(counts[n].first) + " needs a whole number", std::cerr);
    }
    return folder.empty() ? WrongCommandLine(Tool, "name the folder to write into", std::cerr) : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerHelpOrVersion(argc, argv, Tool, std::cout))
        return *answered;
    LargeBattleSize size;
    std::string folder;
    if (const int refused = ParseCommandLine(argc, argv, size, folder))
        return refused;
    InitStartupValues(folder);
    std::string report;
    if (!MakeLargeBattle(folder, size, report))
        return RefusedFile(Tool, report, std::cerr);
    std::cout << report << '\n';
    return ToolSuccess;
}
