// The large generated battle that the benchmarks run on: made once per run in a temporary
// folder, which becomes the game's home folder, and removed at exit.
#pragma once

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

// Runs the benchmarks named on the command line, the battle generated before the first so
// that no timing includes it; the program's exit code.
int RunBenchmarksOnBattle(int argc, char** argv);
