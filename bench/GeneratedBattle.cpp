// The generated battles of the benchmarks.
#include "GeneratedBattle.h"

#include "Forces.h"
#include "RecordTraits.h"
#include "Startup.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <system_error>

// Generates battles on disk, reads them into an engine and sets up contact between the two sides.
// Constructing a battle writes its folder, makes it the home folder and records the three paths
// that ReadBattle and the benchmarks use. Battle and SquareBattle keep the battles in function
// statics, so a folder lasts until the program exits. The remaining helpers change a loaded
// engine's map in place, so a battle has to be read into it first.
GeneratedBattle::GeneratedBattle(const LargeBattleSize& size)
{
    _home = std::filesystem::temp_directory_path() /
            ("vellmoor-bench-" + std::to_string(getpid()) + "-" + std::to_string(size.width) + "x" +
             std::to_string(size.height) + "-" + std::to_string(size.units));
    std::filesystem::create_directories(_home);
    MakeHome();
    std::string report;
    if (!MakeLargeBattle(_home.string(), size, report)) {
        std::cerr << "cannot generate the large battle: " << report << '\n';
        std::exit(1);
    }
    std::cerr << report << '\n';
    _scenario = (_home / "Scenarios" / LargeBattleScenario).string();
    _files = {_scenario, _home / "Maps" / LargeBattleMap, _home / "OOBs" / LargeBattleOrderOfBattle};
}

GeneratedBattle::~GeneratedBattle()
{
    // With an error code remove_all reports a failed removal instead of throwing, which would end
    // the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_home, ignored);
}

void GeneratedBattle::MakeHome() const { InitStartupValues(_home.string()); }

const GeneratedBattle& Battle()
{
    // The constructor sets the home folder on the first call only; after using another battle, a
    // caller needs MakeHome again.
    static const GeneratedBattle battle;
    return battle;
}

const GeneratedBattle& SquareBattle(int side)
{
    static std::map<int, std::unique_ptr<GeneratedBattle>> battles;
    auto& battle = battles[side];
    // A side not seen before gets a null pointer from the map lookup, which triggers the
    // generation.
    if (!battle)
        battle = std::make_unique<GeneratedBattle>(SquareLargeBattle(side));
    battle->MakeHome();
    return *battle;
}

bool ReadBattle(const GeneratedBattle& battle, Forces& forces)
{
    std::ifstream in(battle.Scenario(), std::ios::binary);
    return forces.Read(in, true, battle.Scenario());
}

bool ReadBattle(Forces& forces) { return ReadBattle(Battle(), forces); }

UnitState FirstUnitOfSide0(const Forces& engine, const std::function<bool(const UnitState&)>& takes)
{
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y)
            for (auto* node = engine._hexUnits[x][y].First(); node; node = node->_next)
                if (engine.SideOfHex(x, y) == 0 && takes(node->_item))
                    return node->_item;
    return UnitState();
}

void BesideEachEnemyStack(Forces& engine, const std::function<void(HexPos free, Direction d)>& place)
{
    for (int x = 0; x < engine.Width(); ++x)
        for (int y = 0; y < engine.Height(); ++y) {
            if (engine.SideOfHex(x, y) != 1)
                continue;
            for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
                HexPos n;
                // Neighbour has to succeed before n may index the map. Units that place put down
                // for earlier stacks count as occupying their hex.
                if (!engine.Neighbour(d, x, y, n) || engine._hexUnits[n.x][n.y].First())
                    continue;
                place(n, d);
                break;
            }
        }
}

void BringIntoContact(Forces& engine)
{
    UnitState attacker = FirstUnitOfSide0(
        engine, [](const UnitState& unit) { return Record::IsInfantry(unit) && !Record::IsSkirmisher(unit); });
    if (!attacker.item)
        return;
    // This changes the copy; the unit it was taken from keeps its flags.
    attacker.flags &= ~(UnitFlag::Travel | UnitFlag::Fixed);
    BesideEachEnemyStack(engine, [&](HexPos n, Direction d) {
        // d leads from the enemy stack to the free hex, so the opposite direction looks back at
        // the stack.
        attacker.facing = d.Opposite();
        engine.PlaceUnit(attacker, n.x, n.y, false);
    });
}

int RunBenchmarks(int argc, char** argv, void (*prepare)())
{
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so a mistyped one stops the run here, before
    // prepare spends time on generating battles.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    prepare();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
