// The large generated battle that the benchmarks run on: made once per run in a temporary
// folder, which becomes the game's home folder, and removed at exit.
#pragma once

#include "Phase.h"

#include <filesystem>
#include <string>

class Forces;

class GeneratedBattle {
public:
    // Generates the battle; ends the program when that fails.
    GeneratedBattle();
    ~GeneratedBattle();
    GeneratedBattle(const GeneratedBattle&) = delete;
    GeneratedBattle& operator=(const GeneratedBattle&) = delete;

    const std::filesystem::path& Home() const { return _home; }
    const std::string& Scenario() const { return _scenario; }

private:
    std::filesystem::path _home;
    std::string _scenario;
};

// The battle of this run, generated on the first call.
const GeneratedBattle& Battle();

// Reads the generated scenario into the engine (through its whole load chain).
bool ReadBattle(Forces& forces);

// One engine of the given layers holding the generated battle, side 0 to move in the
// Movement phase; null when the battle cannot be read. Read on the first call.
template <typename Engine> Engine* LoadedBattleEngine()
{
    static Engine engine;
    static const bool loaded = [] {
        if (!ReadBattle(engine))
            return false;
        engine._side = 0;
        engine._phase = MovementPhase;
        return true;
    }();
    return loaded ? &engine : nullptr;
}

// Runs the benchmarks named on the command line after prepare (which generates and reads
// what they need, so that no timing includes it); the program's exit code.
int RunBenchmarks(int argc, char** argv, void (*prepare)());
