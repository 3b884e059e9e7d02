// Battle data in and out of the protocol's messages.
#include "BattleMessages.h"

#include "Forces.h"
#include "MessageBuilder.h"
#include "MessageParser.h"
#include "WaitingSideGuard.h"

#include <sstream>
#include <string_view>

namespace {

// Turns parts of a battle into message texts and applies received messages to a battle. On the way
// out, Forces writes its state into a string stream and MessageBuilder wraps the text. On the way
// in, Apply turns away letters that carry no battle data, passes the others to ApplyChange and
// tells the guard, if there is one, once the change has gone in. ApplyChange sends hex states
// through ReadState and sets single values and schedule entries on Forces directly. A message must
// already hold the hexes and numbers its letter needs, since front() is taken without looking at
// the size.
bool ReadState(Forces& forces, std::istream& in, HexField hex, bool takeSpotted,
               const Forces::HexUnitsCheck& check = {})
{
    return forces.ReadHexState(in, HexPos(hex.column, hex.row), takeSpotted, check);
}

// 'x': both hexes or neither; the first is put back when the second does not read.
bool ApplyMove(Forces& forces, const ProtocolMessage& message, const MessageLimits& limits,
               std::optional<HexField>* destination, const Forces::HexUnitsCheck& check)
{
    const HexField from = message.hexes.front();
    // The old state is kept as text before anything is read, because the first ReadState already
    // changes this hex.
    std::istringstream before(BattleMessages::HexState(forces, from));
    std::istringstream in(message.payload);
    if (!ReadState(forces, in, from, false, check))
        return false;
    HexField to;
    // One stream serves all the reads: the payload holds the first hex's state, then the second
    // hex's position, then its state, so each read starts where the last one stopped.
    if (MessageParser::ReadHex(in, limits, to) && ReadState(forces, in, to, false, check)) {
        if (destination)
            *destination = to;
        return true;
    }
    // No check is passed, so the guard has no say in putting the old state back; takeSpotted is
    // true here, unlike in the two reads above.
    ReadState(forces, before, from, true);
    return false;
}

template <typename List> bool RemoveAt(List& list, long long position)
{
    // Positions count from 1 and are tested as long long, before the cast to int. With three
    // entries, 1 to 3 pass, while 0 and 4 return false and leave the list alone.
    if (position < 1 || position > list.Count())
        return false;
    list.Remove(list.Item(static_cast<int>(position)));
    return true;
}

// Keep these letters in step with the cases of ApplyChange: its default branch handles whatever
// else is let through here as an 'r'.
bool ChangesBattleData(char letter) { return std::string_view("ghoxlvsCbDwir").find(letter) != std::string_view::npos; }

} // namespace

std::string BattleMessages::HexState(const Forces& forces, HexField hex)
{
    std::ostringstream out;
    forces.WriteHexState(out, HexPos(hex.column, hex.row));
    return out.str();
}

MessageLimits BattleMessages::LimitsOf(const Forces& forces, int weatherCount)
{
    MessageLimits limits;
    limits.mapColumns = forces.Width();
    limits.mapRows = forces.Height();
    limits.weatherCount = weatherCount;
    limits.withdrawalCount = forces.ScheduledWithdrawals().Count();
    limits.releaseCount = forces.ScheduledReleases().Count();
    limits.reinforcementCount = forces.ScheduledReinforcements().Count();
    const int side = forces.Side();
    // Arrivals is asked only for side 0 or 1; for another value the limit is 0.
    limits.arrivalCount = side == 0 || side == 1 ? forces.Arrivals(side).Count() : 0;
    return limits;
}

std::string BattleMessages::HexChange(char letter, const Forces& forces, HexField hex)
{
    const std::string state = HexState(forces, hex);
    switch (letter) {
    case 'h': return MessageBuilder::HexRefresh(hex, state);
    case 'o': return MessageBuilder::UnitChange(hex, state);
    default: return MessageBuilder::Hex(hex, state);
    }
}

// Both states are taken at the time of the call, so forces must already hold what the receiver's
// two hexes are to become.
std::string BattleMessages::Move(const Forces& forces, HexField from, HexField to)
{
    return MessageBuilder::Move(from, HexState(forces, from), to, HexState(forces, to));
}

std::string BattleMessages::LeaderCasualties(const Forces& forces)
{
    std::ostringstream out;
    forces.WriteLeaderCasualties(out);
    return MessageBuilder::LeaderCasualties(out.str());
}

std::string BattleMessages::AmmoAndLosses(const Forces& forces)
{
    std::ostringstream out;
    forces.WriteAmmoAndLosses(out);
    return MessageBuilder::AmmoAndLosses(out.str());
}

std::string BattleMessages::FullState(const Forces& forces, int side)
{
    std::ostringstream out;
    forces.WriteBattle(out);
    return MessageBuilder::FullState(side, out.str());
}

BattleMessages::Applied BattleMessages::Apply(Forces& forces, const ProtocolMessage& message,
                                              const MessageLimits& limits, bool upgrade,
                                              std::optional<HexField>* moveDestination, WaitingSideGuard* guard)
{
    if (!ChangesBattleData(message.letter))
        return Applied::NotBattle;
    if (!ApplyChange(forces, message, limits, upgrade, moveDestination, guard))
        return Applied::Failed;
    if (guard)
        guard->Applied(forces);
    return Applied::Done;
}

bool BattleMessages::ApplyChange(Forces& forces, const ProtocolMessage& message, const MessageLimits& limits,
                                 bool upgrade, std::optional<HexField>* moveDestination, WaitingSideGuard* guard)
{
    std::istringstream in(message.payload);
    const Forces::HexUnitsCheck units = guard ? guard->UnitsCheck(forces) : Forces::HexUnitsCheck();
    // These letters set their values without a reader that could take a check, so the guard is
    // asked here, before the switch changes anything.
    if (guard && std::string_view("CbDwi").find(message.letter) != std::string_view::npos &&
        !guard->AllowsValue(message, forces))
        return false;
    switch (message.letter) {
    case 'g':
    case 'o': return ReadState(forces, in, message.hexes.front(), false, units);
    case 'h': return ReadState(forces, in, message.hexes.front(), true, units);
    case 'x': return ApplyMove(forces, message, limits, moveDestination, units);
    case 'l':
        return forces.ReadLeaderCasualties(in, guard ? guard->CasualtiesCheck(forces) : Forces::CasualtiesCheck());
    case 'v':
        return forces.ReadAmmoAndLosses(in, guard ? guard->AmmoAndLossesCheck(forces) : Forces::AmmoAndLossesCheck());
    case 's': return forces.ReadBattle(in, upgrade, "full state message");
    case 'C': forces.SetWeather(static_cast<int>(message.numbers.front())); return true;
    case 'b': {
        const HexField hex = message.hexes.front();
        // The whole objective is fetched and stored again so that its other fields survive the
        // change of value.
        ObjectiveHex objective = forces.Objective(hex.column, hex.row);
        objective.value = static_cast<std::int32_t>(message.numbers.front());
        forces.SetObjective(hex.column, hex.row, objective);
        return true;
    }
    case 'D':
        RemoveAt(forces.ScheduledWithdrawals(), message.numbers.front()); // a missing entry changes nothing
        return true;
    case 'w': RemoveAt(forces.ScheduledReleases(), message.numbers.front()); return true;
    case 'i': {
        auto& schedule = forces.ScheduledReinforcements();
        const long long position = message.numbers.front();
        // A position outside the schedule changes nothing, yet the message still counts as
        // applied.
        if (position >= 1 && position <= schedule.Count())
            forces.ArriveReinforcement(&schedule.Item(static_cast<int>(position))->_item, message.hexes.front().column,
                                       message.hexes.front().row);
        return true;
    }
    default: { // 'r'
        // Unlike 'D' and 'w', a position without an entry makes the message fail, and so does a
        // local side other than 0 or 1.
        const int side = forces.Side();
        return (side == 0 || side == 1) && RemoveAt(forces.Arrivals(side), message.numbers.front());
    }
    }
}
