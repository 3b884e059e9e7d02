// The battle the path-finder's tests search: the computer opponent's test battle on a map of a
// given size, an engine whose control modes the test sets, a clock that the test moves by hand,
// and a random map of terrain, elevations, hexsides, roads, bridges and stacks.
#pragma once

#include "AIBattle.h"
#include "MinPath.h"
#include "MinPathView.h"
#include "MovementTable.h"
#include "RulesView.h"

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace pathbattle {

class PathEngine : public MinPathView<RulesView<MinPath>> {
public:
    int AIMode(int side) const override { return side == computerSide ? 1 : 0; }
    int AIFormedDistance(int, int) const override { return formedDistance; }
    int StepCost(int x1, int y1, int x2, int y2) override
    {
        ++stepCosts;
        return MinPath::StepCost(x1, y1, x2, y2);
    }

    int computerSide = -1;
    int formedDistance = 20;
    int stepCosts = 0; // the step costs asked
};

// Read by the solver before each node it takes; it stands still unless a test moves it.
struct HandClock {
    std::chrono::nanoseconds now{0};
    std::chrono::nanoseconds perRead{0};
};

class PathBattle : public aibattle::AIBattle<PathEngine> {
public:
    void SetUp() override
    {
        Build(12, 12);
        rulesbattle::SetMovementBattle(engine);
        engine._parameters._allowance = {12, 16, 10, 8};
        Steady();
        engine.SetPathClock([clock = _clock] {
            clock->now += clock->perRead;
            return clock->now;
        });
    }

    void Road(int x, int y, Direction d, HexsideLayer layer = HexsideLayer::Road) { engine.SetHexside(x, y, d, layer); }

    // Terrain, elevations, hexsides and stacks drawn from the seed; the start and goal
    // hexes of the tests stay Clear and empty.
    void RandomMap(unsigned seed, const std::vector<HexPos>& keepClear)
    {
        std::mt19937 random(seed);
        const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
        static const TerrainType terrains[] = {
            TerrainType::Clear, TerrainType::Clear,    TerrainType::Clear,   TerrainType::Forest, TerrainType::Orchard,
            TerrainType::Marsh, TerrainType::Building, TerrainType::Village, TerrainType::Rough,  TerrainType::Field,
            TerrainType::Water, TerrainType::Chateau,  TerrainType::Blocked};
        static const HexsideLayer sides[] = {HexsideLayer::Stream, HexsideLayer::Creek, HexsideLayer::Hedge,
                                             HexsideLayer::Wall,   HexsideLayer::High,  HexsideLayer::Path,
                                             HexsideLayer::Road,   HexsideLayer::Pike,  HexsideLayer::Rail};
        for (int x = 0; x < engine.Width(); ++x)
            for (int y = 0; y < engine.Height(); ++y) {
                engine.SetTerrain(x, y, terrains[random() % std::size(terrains)]);
                engine.SetElevation(x, y, static_cast<int>(random() % 3));
                for (Direction d = Direction::Up; d.IsHexside(); d = d.Next())
                    if (chance(12))
                        engine.SetHexside(x, y, d, sides[random() % std::size(sides)]);
                if (engine.Terrain(x, y) == TerrainType::Water && chance(30)) {
                    Bridge bridge;
                    bridge.hexsides = DirectionSet(static_cast<int>(random() % 0x3f) + 1);
                    bridge.capacity = chance(50) ? 200 : 100;
                    engine.SetBridge(x, y, bridge);
                }
            }
        for (const HexPos& hex : keepClear)
            engine.SetTerrain(hex.x, hex.y, TerrainType::Clear);
        const auto kept = [&keepClear](int x, int y) {
            for (const HexPos& hex : keepClear)
                if (hex == HexPos(x, y))
                    return true;
            return false;
        };
        static const char* const friends[] = {"3e Ligne", "4e Ligne", "Voltigeurs", "1er Cuirassiers"};
        for (int n = 0; n < 14; ++n) {
            const int x = static_cast<int>(random() % engine.Width());
            const int y = static_cast<int>(random() % engine.Height());
            if (kept(x, y) || engine.Terrain(x, y) == TerrainType::Water)
                continue;
            if (n < 4)
                Put("Foot Regiment", x, y);
            else
                Put(friends[random() % std::size(friends)], x, y,
                    chance(50) ? static_cast<unsigned>(UnitFlag::Travel) : 0u);
        }
    }

    std::shared_ptr<HandClock> _clock = std::make_shared<HandClock>();
};

} // namespace pathbattle
