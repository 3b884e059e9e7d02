// The copy of the battle kept over a read.
#include "BattleKeeper.h"

#include "Control.h"

#include <sstream>

BattleKeeper::BattleKeeper(Control& engine) : _engine(engine)
{
    // An engine without a battle has the 1 x 1 map it starts with.
    if (_engine.Width() <= 1 && _engine.Height() <= 1) {
        return;
    }
    std::ostringstream out;
    _held = _engine.WriteBattle(out);
    _battle = out.str();
}

void BattleKeeper::Restore()
{
    if (!_held) {
        // Whatever the failed read left goes.
        _engine.DiscardBattle();
        return;
    }
    std::istringstream in(_battle);
    _engine.ReadBattle(in, true);
}
