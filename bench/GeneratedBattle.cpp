// The large generated battle of the benchmarks.
#include "GeneratedBattle.h"

#include "Forces.h"
#include "LargeBattle.h"
#include "Startup.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>
#include <unistd.h>

GeneratedBattle::GeneratedBattle()
{
    _home = std::filesystem::temp_directory_path() / ("vellmoor-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(_home);
    InitStartupValues(_home.string());
    std::string report;
    if (!MakeLargeBattle(_home.string(), LargeBattleSize{}, report)) {
        std::cerr << "cannot generate the large battle: " << report << '\n';
        std::exit(1);
    }
    std::cerr << report << '\n';
    _scenario = (_home / "Scenarios" / LargeBattleScenario).string();
}

GeneratedBattle::~GeneratedBattle()
{
    std::error_code ignored;
    std::filesystem::remove_all(_home, ignored);
}

const GeneratedBattle& Battle()
{
    static const GeneratedBattle battle;
    return battle;
}

bool ReadBattle(Forces& forces)
{
    std::ifstream in(Battle().Scenario(), std::ios::binary);
    forces.SetReadSource(Battle().Scenario());
    return forces.Read(in, true);
}

int RunBenchmarks(int argc, char** argv, void (*prepare)())
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
