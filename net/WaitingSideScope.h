// What one player's current action lets its next messages do to the side that is not moving.
// A fire, a melee, an overrun, a placed arrival or the start of a turn is followed by the
// hexes and lists it changed; until that player sends a battle message of another kind,
// those may show the waiting side's units struck where the action struck them: weaker,
// routed, captured, or retreated out of a meleed hex into a neighbour. A host's whole battle
// and the few messages that complete it are the host's to give.
#pragma once

#include "Forces.h"
#include "ProtocolMessage.h"

#include <vector>

class WaitingSideScope {
public:
    // The action the messages now follow.
    enum class Action {
        Quiet,      // nothing that reaches the waiting side
        FullState,  // the host's whole battle
        PhaseEntry, // the rules run as the phase begins
        Fire,       // a fire between the firer and the target hex
        Melee,      // a melee at the defending hex
        Overrun,    // a move that overran the destination
        Arrival     // an arrival placed, which clears and routs the enemy about it
    };

    // Before the player's next battle message is applied: what it begins, continues or ends.
    // The player's first messages in a phase may carry the processing of the phase's start.
    void Follow(const ProtocolMessage& message, const Forces& forces);
    // The move's destination held waiting units that the move overran.
    void Overran(HexPos hex);

    Action Current() const { return _action; }
    // The waiting side's units in the hex may be struck by the action now.
    bool Strikes(HexPos hex, const Forces& forces) const;
    // The action strikes the waiting side somewhere: its ammunition may fall and its losses
    // rise.
    bool StrikesAnywhere() const;
    // The hex may receive units retreating out of the meleed hex.
    bool TakesRetreats(HexPos hex) const;
    // The waiting units of the meleed hex that have not retreated yet.
    std::vector<UnitState>& Retreating() { return _retreating; }
    HexPos MeleeHex() const { return _action == Action::Melee ? _struck.front() : HexPos(); }

private:
    // The rules of the phase entry reach the waiting side only when a turn begins.
    static bool IsTurnStart(const Forces& forces);
    void Begin(Action action, std::vector<HexPos> struck = {});
    void BeginFire(const ProtocolMessage& message, const Forces& forces);
    void BeginMelee(HexPos hex, const Forces& forces);
    void BeginArrival(const ProtocolMessage& message, const Forces& forces);

    Action _action = Action::Quiet;
    // The phase of the player's last battle message.
    int _turn = -1;
    int _side = -1;
    int _phase = -1;
    std::vector<HexPos> _struck;
    std::vector<UnitState> _retreating;
    // An arrival clears its own hex and routs the enemy nearer than its reach.
    HexPos _arrivalHex;
    int _arrivalReach = 0;
};
