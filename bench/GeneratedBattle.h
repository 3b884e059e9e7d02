// The generated battles that the benchmarks run on: each made once per run, of the size asked
// for, in a temporary folder of its own, removed at exit; the battle in use lends its folder
// to the game as its home folder.
#pragma once

#include "Direction.h"
#include "HexPos.h"
#include "LargeBattle.h"
#include "Phase.h"
#include "UnitState.h"

#include <filesystem>
#include <functional>
#include <memory>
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

// The first record of side 0 on the map (columns outer, top of each hex first) that the
// test takes; a record without an item when none does.
UnitState FirstUnitOfSide0(const Forces& engine, const std::function<bool(const UnitState&)>& takes);
// Every stack of side 1 in turn (columns outer) with its first free neighbour, which lies in
// direction d from the stack: place puts what it will there or beyond.
void BesideEachEnemyStack(Forces& engine, const std::function<void(HexPos free, Direction d)>& place);
// A copy of the first French infantry unit of side 0, in line, faces every stack of side 1
// from its first free neighbour.
void BringIntoContact(Forces& engine);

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

// The same for the square battle of side x side hexes (SquareBattle). One engine is kept, of
// the side asked last: the largest battles take much memory.
template <typename Engine> Engine* LoadedSquareBattleEngine(int side)
{
    static std::unique_ptr<Engine> engine;
    static int loadedSide = 0;
    if (side != loadedSide) {
        engine.reset();
        loadedSide = side;
        auto read = std::make_unique<Engine>();
        if (!ReadBattle(SquareBattle(side), *read))
            return nullptr;
        read->_side = 0;
        read->_phase = MovementPhase;
        engine = std::move(read);
    }
    return engine.get();
}

// Runs the benchmarks named on the command line after prepare (which generates and reads
// what they need, so that no timing includes it); the program's exit code.
int RunBenchmarks(int argc, char** argv, void (*prepare)());
