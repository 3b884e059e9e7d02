// What a battle message of the player to move may change of the side that is not moving: its
// units stay as they are unless the action the sender's messages follow (WaitingSideScope)
// struck them, and then only as the rules leave struck units; they are never added, moved or
// strengthened. Its casualties, ammunition and losses, the objective values, the weather and
// the schedules are held to the same. The engine's readers ask the checks before they
// replace anything, so a refused message leaves the battle as it was.
#pragma once

#include "Forces.h"
#include "ProtocolMessage.h"
#include "WaitingSideScope.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class WaitingSideGuard {
public:
    // The side that moves first in every turn: the weather changes only as its turn begins.
    void SetFirstSide(int side) { _firstSide = side; }

    // Before a battle message from sender is applied.
    void Begin(const ProtocolMessage& message, std::uint32_t sender, const Forces& forces);
    // The sender's last battle message was its whole battle, or completed it.
    bool FollowsFullState(std::uint32_t sender) const;
    // After it was applied: a retreat into a neighbour of the meleed hex takes the unit out of
    // that hex (whatever the sender says of it later).
    void Applied(Forces& forces);

    // The checks the engine's readers ask for the message begun.
    Forces::HexUnitsCheck UnitsCheck(const Forces& forces);
    Forces::CasualtiesCheck CasualtiesCheck(const Forces& forces);
    Forces::AmmoAndLossesCheck AmmoAndLossesCheck(const Forces& forces);
    // 'b', 'C', 'i', 'w' and 'D': true when the value or the schedule may change so.
    bool AllowsValue(const ProtocolMessage& message, const Forces& forces);

    // Why the last message was refused.
    const std::string& Refusal() const { return _refusal; }

private:
    struct Judged {
        bool allowed = true;
        bool overran = false;
    };
    Judged JudgeUnits(HexPos hex, const Forces& forces, const std::vector<UnitState>& now,
                      const std::vector<UnitState>& read);
    // Every unit read is one of now, in now's order, as judge allows; a unit that is none
    // may have retreated out of the meleed hex. remove: units of now may be missing.
    template <typename Judge>
    bool Matches(const std::vector<UnitState>& now, const std::vector<UnitState>& read, bool remove, bool retreats,
                 Judge judge);
    bool TakeRetreated(const UnitState& unit);
    bool AllowsSchedule(const ProtocolMessage& message, const Forces& forces) const;
    bool Refuse(std::string why);

    // The action each player's messages follow; the one of the message begun.
    std::map<std::uint32_t, WaitingSideScope> _scopes;
    WaitingSideScope* _scope = nullptr;
    int _firstSide = 0;
    char _letter = 0;
    HexPos _firstHex;
    // Retreated units to take out of the meleed hex once the message stands.
    std::vector<UnitState> _leftBehind;
    std::string _refusal;
};
