// The action the moving player's messages follow, and where it reaches the waiting side.
#include "WaitingSideScope.h"

#include "HexGeometry.h"
#include "Item.h"
#include "MessageAuthority.h"
#include "Sides.h"

#include <algorithm>
#include <sstream>
#include <string_view>

namespace {

// What the senders send after a fire, a melee, an overrun, an arrival or a phase change: the
// hexes, the lists and the values it changed. Any other battle message ends the action.
bool ContinuesAction(char letter) { return std::string_view("ghlvbCiwD").find(letter) != std::string_view::npos; }

// The hexes of a fire message, after the firer's unit line and after the target's.
bool ReadFireHexes(const ProtocolMessage& message, const Forces& forces, HexPos& firer, HexPos& target)
{
    std::istringstream in(message.payload);
    const bool secondFlags = forces.BattleVersion() > 13;
    UnitState unit;
    if (!unit.Read(in, forces.Oob(), secondFlags) || !(in >> firer.x >> firer.y) ||
        !unit.Read(in, forces.Oob(), secondFlags) || !(in >> target.x >> target.y))
        return false;
    return forces.IsOnMap(firer.x, firer.y) && forces.IsOnMap(target.x, target.y);
}

HexPos PosOf(const HexField& hex) { return HexPos(hex.column, hex.row); }

} // namespace

void WaitingSideScope::Follow(const ProtocolMessage& message, const Forces& forces)
{
    // The first messages of a phase may carry the rules run as it began.
    if (forces.Turn() != _turn || forces.Side() != _side || forces.CurrentPhase() != _phase) {
        _turn = forces.Turn();
        _side = forces.Side();
        _phase = forces.CurrentPhase();
        Begin(Action::PhaseEntry);
    }
    // A whole battle is followed by the few messages that complete it, nothing more.
    const bool continues = _action == Action::FullState ? MessageAuthority::CompletesState(message.letter)
                                                        : ContinuesAction(message.letter);
    if (!continues)
        Begin(Action::Quiet);
    switch (message.letter) {
    case 's': Begin(Action::FullState); break;
    case 'f': BeginFire(message, forces); break;
    case 'a': BeginMelee(PosOf(message.hexes.front()), forces); break;
    case 'r': BeginArrival(message, forces); break;
    default: break;
    }
}

void WaitingSideScope::Overran(HexPos hex) { Begin(Action::Overrun, {hex}); }

bool WaitingSideScope::Strikes(HexPos hex, const Forces& forces) const
{
    switch (_action) {
    case Action::FullState: return true;
    case Action::PhaseEntry: return IsTurnStart(forces);
    case Action::Fire:
    case Action::Melee:
    case Action::Overrun: return std::find(_struck.begin(), _struck.end(), hex) != _struck.end();
    case Action::Arrival:
        return hex == _arrivalHex ||
               (_arrivalReach > 0 && HexDistance(hex.x, hex.y, _arrivalHex.x, _arrivalHex.y) < _arrivalReach);
    default: return false;
    }
}

bool WaitingSideScope::StrikesAnywhere() const
{
    // The processing of a phase's start takes nothing of the waiting side's ammunition and
    // adds nothing to its losses.
    return _action != Action::Quiet && _action != Action::PhaseEntry;
}

bool WaitingSideScope::TakesRetreats(HexPos hex) const
{
    const HexPos melee = MeleeHex();
    return _action == Action::Melee && HexDistance(hex.x, hex.y, melee.x, melee.y) == 1;
}

bool WaitingSideScope::IsTurnStart(const Forces& forces) { return forces.CurrentPhase() == 0; }

void WaitingSideScope::Begin(Action action, std::vector<HexPos> struck)
{
    _action = action;
    _struck = std::move(struck);
    _retreating.clear();
    _arrivalHex = HexPos();
    _arrivalReach = 0;
}

void WaitingSideScope::BeginFire(const ProtocolMessage& message, const Forces& forces)
{
    HexPos firer, target;
    if (ReadFireHexes(message, forces, firer, target))
        Begin(Action::Fire, {firer, target});
}

void WaitingSideScope::BeginMelee(HexPos hex, const Forces& forces)
{
    Begin(Action::Melee, {hex});
    const int waiting = OtherSide(forces.Side());
    for (const auto* node = forces.HexUnits(hex.x, hex.y).First(); node; node = node->_next)
        if (node->_item.item && SideOfSlot(node->_item.item->NationSlot()) == waiting)
            _retreating.push_back(node->_item);
}

void WaitingSideScope::BeginArrival(const ProtocolMessage& message, const Forces& forces)
{
    const XCList<UnitGroup>& arrivals = forces.Arrivals(forces.Side());
    const long long position = message.numbers.front();
    if (position < 1 || position > arrivals.Count())
        return;
    const UnitGroup& group = arrivals.Item(static_cast<int>(position))->_item;
    Begin(Action::Arrival);
    _arrivalHex = group.hex;
    _arrivalReach = group.id;
}
