// The small battle of the melee tests: the rules battle with the Melee layer in its Melee
// Phase by day, a clock pinned to one week (so seeded rolls repeat), fog of war switched by
// the test, and helpers to add attackers and start a case afresh.
#pragma once

#include "RulesBattle.h"
#include "RulesView.h"

#include "GameClock.h"
#include "Melee.h"
#include "MeleeView.h"
#include "MovementTable.h"
#include "TargetView.h"

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

namespace meleefixture {

// Slot 0 holds the British, slot 2 the Prussians (both side 1).
inline constexpr int PrussianSlot = 2;

class MeleeEngine : public MeleeView<TargetView<RulesView<Melee>>> {
public:
    bool HasFogOfWar(int side) const override { return fogOfWar || Melee::HasFogOfWar(side); }
    bool fogOfWar = false;
};

class MeleeBattle : public rulesbattle::RulesBattle<MeleeEngine> {
public:
    void SetUp() override
    {
        // 8 January 2025: week 2.
        GameClock::SetSource([] { return GameClock::TimePoint(std::chrono::seconds(1736337600)); });
        RulesBattle::SetUp();
        Reset();
    }

    // An empty Clear map without hexsides, elevations and bridges, no melee, no rules.
    void Reset()
    {
        engine.ClearMelee();
        ClearGround();
        engine._hexState.Fill(0);
        engine._parameters.SetDefaults();
        rulesbattle::SetMovementBattle(engine);
        engine._parameters._maxFatigue = 1000;
        engine._rules = 0;
        engine._season = 0;
        engine._phase = MeleePhase;
        engine._turn = 3;
        engine.fogOfWar = false;
    }

    // Adds the positions of the hex to the melee; the refusal, "" when all were committed.
    std::string Add(int x, int y, std::initializer_list<int> positions)
    {
        const std::vector<int> list(positions);
        XCString out;
        engine.TryAddToMelee(out, x, y, list.data(), static_cast<int>(list.size()));
        return out.Text();
    }
};

} // namespace meleefixture
