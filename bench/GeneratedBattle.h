// The generated battles that the benchmarks run on: each made once per run, of the size asked
// for, in a temporary folder of its own, removed at exit; the battle in use lends its folder
// to the game as its home folder.
#pragma once

#include "LargeBattle.h"

#include <filesystem>
#include <string>
#include <vector>

class Forces;

class GeneratedBattle {
public:
    // Generates the battle; ends the program when that fails.
    explicit GeneratedBattle(const LargeBattleSize& size = LargeBattleSize{});
    ~GeneratedBattle();
    GeneratedBattle(const GeneratedBattle&) = delete;
    GeneratedBattle& operator=(const GeneratedBattle&) = delete;

    const std::filesystem::path& Home() const { return _home; }
    const std::string& Scenario() const { return _scenario; }
    // The scenario, the map and the order of battle, the files that a load reads.
    const std::vector<std::filesystem::path>& Files() const { return _files; }
    // Makes the battle's folder the game's home folder.
    void MakeHome() const;

private:
    std::filesystem::path _home;
    std::string _scenario;
    std::vector<std::filesystem::path> _files;
};

// The battle of the default size (250 x 250 hexes), generated on the first call.
const GeneratedBattle& Battle();
// The square battle of side x side hexes (SquareLargeBattle), generated on the first call for
// that side; each call makes its folder the home folder.
const GeneratedBattle& SquareBattle(int side);

// Reads the generated scenario into the engine (through its whole load chain).
bool ReadBattle(Forces& forces);
bool ReadBattle(const GeneratedBattle& battle, Forces& forces);
