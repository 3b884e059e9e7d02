// The large generated battle that the benchmarks load and write: a big map, a big order of
// battle of both sides, parameter data and a scenario, made the same way every time and
// written through the engine's own writers.
#pragma once

#include <algorithm>
#include <string>

// The size of a generated battle.
struct LargeBattleSize {
    int width = 250;  // columns of the map
    int height = 250; // rows of the map
    int units = 2000; // units on the map at the start (leaders and wagons not counted)
};

// The smallest battle the generator makes: both sides need room and a few formations.
inline constexpr int MinLargeBattleSide = 40;
inline constexpr int MinLargeBattleUnits = 2;
// The most units a generated battle may have; more would not fit on the largest map.
inline constexpr int MaxLargeBattleUnits = 200000;

// A square battle of side x side hexes whose units grow with the map's area, as in the
// 250 x 250 battle of 2,000 units (the sizes the speed benchmark and its test use).
inline LargeBattleSize SquareLargeBattle(int side)
{
    return {side, side, std::max(MinLargeBattleUnits, side * side * 2000 / (250 * 250))};
}

// The names of the generated files in their folders.
inline constexpr char LargeBattleMap[] = "large.map";
inline constexpr char LargeBattleOrderOfBattle[] = "large.oob";
inline constexpr char LargeBattleParameters[] = "large.par";
inline constexpr char LargeBattleScenario[] = "large.scn";

// Writes "Maps/large.map", "OOBs/large.oob", "Data/large.par" and "Scenarios/large.scn"
// below folder, creating the folders. The folder becomes the game's home folder
// (_GameHomeDirectory), so that the scenario's files are found there. Answers false with
// the reason in report when the size is out of range or a file cannot be written; on
// success report holds a one-line summary.
bool MakeLargeBattle(const std::string& folder, const LargeBattleSize& size, std::string& report);
