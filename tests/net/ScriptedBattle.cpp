// The scripted, recorded battle.
#include "ScriptedBattle.h"

#include "BattleMessages.h"
#include "Forces.h"
#include "MessageBuilder.h"
#include "RecordWriter.h"

#include <sstream>

namespace {

std::string HexStateOf(const Forces& forces, HexPos hex) { return BattleMessages::HexState(forces, {hex.x, hex.y}); }

// The two hexes trade their whole states.
bool Swap(Forces& forces, HexPos a, HexPos b)
{
    std::istringstream first(HexStateOf(forces, a)), second(HexStateOf(forces, b));
    return forces.ReadHexState(first, b, false) && forces.ReadHexState(second, a, false);
}

} // namespace

int PlayScriptedBattle(Forces& played, RecordWriter& writer, int maxMoves)
{
    writer.Write(BattleMessages::FullState(played, 0));
    int moves = 0;
    for (int x = 0; x < played.Width() && moves < maxMoves; ++x)
        for (int y = 0; y + 1 < played.Height() && moves < maxMoves; ++y) {
            if (played.HexUnits(x, y).Count() == 0 || played.HexUnits(x, y + 1).Count() != 0)
                continue;
            if (!Swap(played, HexPos(x, y), HexPos(x, y + 1)))
                return moves;
            writer.Write(BattleMessages::Move(played, {x, y}, {x, y + 1}));
            ++moves;
        }
    played.SetWeather(2);
    writer.Write(MessageBuilder::Weather(2));
    ObjectiveHex objective = played.Objective(3, 3);
    objective.value = -5;
    played.SetObjective(3, 3, objective);
    writer.Write(MessageBuilder::ObjectiveValue({3, 3}, -5));
    writer.Write(BattleMessages::HexChange('h', played, {1, 1}));
    writer.Write(BattleMessages::LeaderCasualties(played));
    writer.Write(BattleMessages::AmmoAndLosses(played));
    return moves;
}
