// The checks of the moving player's battle messages against what they may do to the side
// that is not moving.
#include "WaitingSideGuard.h"

#include "Item.h"
#include "Sides.h"
#include "WaitingUnitChange.h"

#include <algorithm>

namespace {

using Action = WaitingSideScope::Action;

// A record with no item gets -1, so it counts for neither side 0 nor side 1 and the filters below
// pass over it.
int SideOfItem(const Item* item) { return item ? SideOfSlot(item->NationSlot()) : -1; }

int WaitingSide(const Forces& forces) { return OtherSide(forces.Side()); }

// Copies the side's records in list order. Matches depends on that order, since it pairs the two
// lists in a single forward walk.
std::vector<UnitState> UnitsOfSide(const XCList<UnitState>& units, int side)
{
    std::vector<UnitState> ofSide;
    for (const auto* node = units.First(); node; node = node->_next)
        if (SideOfItem(node->_item.item) == side)
            ofSide.push_back(node->_item);
    return ofSide;
}

std::vector<LeaderCasualty> CasualtiesOfSide(const XCList<LeaderCasualty>& casualties, int side)
{
    std::vector<LeaderCasualty> ofSide;
    for (const auto* node = casualties.First(); node; node = node->_next)
        if (SideOfItem(node->_item.unit.item) == side)
            ofSide.push_back(node->_item);
    return ofSide;
}

// The unit part goes through Unchanged, so a difference in the Committed flag alone does not make
// two casualties distinct.
bool SameCasualty(const LeaderCasualty& a, const LeaderCasualty& b)
{
    return WaitingUnitChange::Unchanged(a.unit, b.unit) && a.hex == b.hex && a.fate == b.fate && a.flag == b.flag;
}

std::string At(HexPos hex) { return " at (" + std::to_string(hex.x) + ", " + std::to_string(hex.y) + ")"; }

// The schedule record at the 1-based position, or null.
template <typename List> const auto* EntryAt(const List& list, long long position)
{
    // The range is tested on the long long before the cast, so a huge position from a message is
    // turned down rather than narrowed into a valid one.
    return position >= 1 && position <= list.Count() ? &list.Item(static_cast<int>(position))->_item : nullptr;
}

} // namespace

// Must run before the message is applied and before any check is asked: the checks read the scope,
// letter and first hex set here, and a melee's scope copies the defenders while they still stand
// in their hex.
void WaitingSideGuard::Begin(const ProtocolMessage& message, std::uint32_t sender, const Forces& forces)
{
    // The first message of a sender creates its scope. Map entries keep their address when others
    // are added, so the pointer stays good as more senders appear.
    _scope = &_scopes[sender];
    _scope->Follow(message, forces);
    _letter = message.letter;
    _firstHex = message.hexes.empty() ? HexPos() : HexPos(message.hexes.front().column, message.hexes.front().row);
    // A refused message never reaches Applied, so what it left must not carry over into this one.
    _leftBehind.clear();
    _refusal.clear();
}

void WaitingSideGuard::Applied(Forces& forces)
{
    // Without a melee this is a default hex, which does no harm: only a melee's retreats fill
    // _leftBehind, so the loop then has nothing to do.
    const HexPos melee = _scope ? _scope->MeleeHex() : HexPos();
    for (const UnitState& unit : _leftBehind) {
        int position = 0;
        for (const auto* node = forces.HexUnits(melee.x, melee.y).First(); node; node = node->_next) {
            ++position;
            // The saved record is the unit as it stood when the melee began. If the hex no longer
            // shows such a record, nothing is removed. Positions count from 1, so a match on the
            // second node removes position 2.
            if (WaitingUnitChange::Unchanged(node->_item, unit)) {
                forces.RemoveUnits(melee.x, melee.y, &position, 1);
                // Stops at once, because the removal alters the list being walked and one retreat
                // accounts for one record only.
                break;
            }
        }
    }
    _leftBehind.clear();
}

bool WaitingSideGuard::FollowsFullState(std::uint32_t sender) const
{
    // Looks the sender up without creating a scope; one that has sent no battle message yet gets
    // false.
    const auto found = _scopes.find(sender);
    return found != _scopes.end() && found->second.Current() == Action::FullState;
}

Forces::HexUnitsCheck WaitingSideGuard::UnitsCheck(const Forces& forces)
{
    // The returned check holds this guard and forces by reference, so both must outlive it.
    return [this, &forces](HexPos hex, const XCList<UnitState>& now, const XCList<UnitState>& read) {
        const int waiting = WaitingSide(forces);
        // Matching takes units off the retreat list as it goes, and a later unit of the same hex
        // may still fail; this copy lets a refusal put them back.
        const std::vector<UnitState> retreating = _scope->Retreating();
        const Judged judged = JudgeUnits(hex, forces, UnitsOfSide(now, waiting), UnitsOfSide(read, waiting));
        if (!judged.allowed) {
            _scope->Retreating() = retreating;
            _leftBehind.clear();
            return Refuse("units of the side not to move" + At(hex) + " changed as no rule can change them now");
        }
        // The scope changes only after the judgement, which depends on the action before it. From
        // here on the hex counts as struck, so the lists that follow the move may show its losses.
        if (judged.overran)
            _scope->Overran(hex);
        return true;
    };
}

Forces::CasualtiesCheck WaitingSideGuard::CasualtiesCheck(const Forces& forces)
{
    return [this, &forces](const XCList<LeaderCasualty>& now, const XCList<LeaderCasualty>& read) {
        if (_scope->Current() == Action::FullState)
            return true;
        const int waiting = WaitingSide(forces);
        const std::vector<LeaderCasualty> kept = CasualtiesOfSide(now, waiting);
        // Walks both lists in step, with new entries allowed anywhere between the kept ones. With
        // A, B kept and A, X, B read, X is tested as new and next ends at 2. With B, A read, B is
        // tested as new, next ends at 1 and the list is refused.
        std::size_t next = 0;
        for (const LeaderCasualty& casualty : CasualtiesOfSide(read, waiting)) {
            if (next < kept.size() && SameCasualty(kept[next], casualty)) {
                ++next;
                continue;
            }
            // A new casualty is a leader that has left the map; one still standing would be
            // replaced at its side's turn start.
            HexPos standing;
            if (forces.FindItemOnMap(casualty.unit.item, standing, false) != 0)
                return Refuse("a leader of the side not to move" + At(standing) + " was made a casualty");
        }
        return next == kept.size() || Refuse("a casualty of the side not to move was taken off the list");
    };
}

Forces::AmmoAndLossesCheck WaitingSideGuard::AmmoAndLossesCheck(const Forces& forces)
{
    return [this, &forces](const Forces::AmmoAndLosses& now, const Forces::AmmoAndLosses& read) {
        if (_scope->Current() == Action::FullState)
            return true;
        // Outside an action that strikes the waiting side its numbers stay; in one, its
        // ammunition may only fall and its losses only rise.
        const int waiting = WaitingSide(forces);
        // The side is used as an index into the losses below, so only 0 and 1 may go on.
        if (waiting != 0 && waiting != 1)
            return true;
        // In a striking action ammunition may go from 40 to 38 but not to 41, and losses from 100
        // to 120 but not to 90. Otherwise both must stay equal.
        const bool struck = _scope->StrikesAnywhere();
        for (int slot = 0; slot < NationSlotCount; ++slot) {
            const std::int32_t before = now.ammunition[slot];
            const std::int32_t after = read.ammunition[slot];
            if (SideOfSlot(slot) == waiting && (after > before || (!struck && after != before)))
                return Refuse("the artillery ammunition of the side not to move changed as no rule can change it now");
        }
        for (std::size_t arm = 0; arm < now.losses.size(); ++arm) {
            const std::int32_t before = now.losses[arm][waiting];
            const std::int32_t after = read.losses[arm][waiting];
            if (after < before || (!struck && after != before))
                return Refuse("the losses of the side not to move changed as no rule can change them now");
        }
        return true;
    };
}

bool WaitingSideGuard::AllowsValue(const ProtocolMessage& message, const Forces& forces)
{
    if (_scope->Current() == Action::FullState)
        return true;
    // Expects at least one number in the message, and for 'b' also a hex.
    const long long value = message.numbers.front();
    switch (message.letter) {
    case 'b': {
        const HexPos hex(message.hexes.front().column, message.hexes.front().row);
        // With a value of -50 held by the side to move, -70 passes as an exit while -40 is
        // refused; a positive value may not change at all.
        const ObjectiveHex objective = forces.Objective(hex.x, hex.y);
        // Units of the side to move leaving the map by an exit hex it holds raise the hex's
        // worth to that side, which its value shows by falling.
        const bool exit =
            objective.value < 0 && value < objective.value && SideOfSlot(objective.holder) == forces.Side();
        return value == objective.value || exit ||
               Refuse("the value of the objective" + At(hex) + " changed as no move can change it");
    }
    case 'C': {
        const bool turnStart =
            _scope->Current() == Action::PhaseEntry && forces.CurrentPhase() == 0 && forces.Side() == _firstSide;
        return value == forces._weather || (turnStart && value > forces._weather) ||
               Refuse("the weather changed outside the first side's turn start");
    }
    default:
        return message.missingEntry || AllowsSchedule(message, forces) ||
               Refuse("a schedule of the side not to move, or one not yet due, was carried out");
    }
}

// The cases run from the widest licence to the narrowest, and the first that fits decides. A hex
// that none of them covers must show its waiting units unchanged, in the same order and number.
WaitingSideGuard::Judged WaitingSideGuard::JudgeUnits(HexPos hex, const Forces& forces,
                                                      const std::vector<UnitState>& now,
                                                      const std::vector<UnitState>& read)
{
    const auto unchanged = [](const UnitState& a, const UnitState& b) { return WaitingUnitChange::Unchanged(a, b); };
    const auto struck = [](WaitingUnitChange::Cause cause) {
        return [cause](const UnitState& a, const UnitState& b) { return WaitingUnitChange::Harmed(a, b, cause); };
    };
    const auto combat = struck(WaitingUnitChange::Cause::Combat);
    const Action action = _scope->Current();
    if (action == Action::FullState)
        return {};
    // The start of a turn changes the waiting side's units but takes none of them away.
    if (_scope->Strikes(hex, forces))
        return {Matches(now, read, action != Action::PhaseEntry, false,
                        struck(action == Action::PhaseEntry ? WaitingUnitChange::Cause::TurnStart
                                                            : WaitingUnitChange::Cause::Combat))};
    // A neighbour of the meleed hex keeps all its own units, though they may be weakened, and may
    // gain only units still on the retreat list.
    if (_scope->TakesRetreats(hex))
        return {Matches(now, read, false, true, combat)};
    // A move into a hex of the waiting side overruns what a move may overrun there.
    if (_letter == 'x' && hex != _firstHex && !now.empty()) {
        // One unit that cannot be overrun bars the whole hex. The overran mark is set even when
        // the match fails, so the caller has to look at allowed first.
        const bool overrunnable = std::all_of(now.begin(), now.end(), WaitingUnitChange::Overrunnable);
        return {overrunnable && Matches(now, read, true, false, combat), true};
    }
    return {Matches(now, read, false, false, unchanged)};
}

// Pairs each unit read with the first remaining unit of now that judge accepts, never going back,
// so no unit can be counted twice. With A, B, C now and A, C read, two are matched: enough if
// remove is set, refused if not. With C, A read, A finds nothing left after C and must be a
// retreat.
template <typename Judge>
bool WaitingSideGuard::Matches(const std::vector<UnitState>& now, const std::vector<UnitState>& read, bool remove,
                               bool retreats, Judge judge)
{
    std::size_t next = 0;
    std::size_t matched = 0;
    for (const UnitState& unit : read) {
        std::size_t i = next;
        while (i < now.size() && !judge(now[i], unit))
            ++i;
        if (i < now.size()) {
            next = i + 1;
            ++matched;
        } else if (!retreats || !TakeRetreated(unit)) {
            return false;
        }
    }
    return remove || matched == now.size();
}

bool WaitingSideGuard::TakeRetreated(const UnitState& unit)
{
    std::vector<UnitState>& retreating = _scope->Retreating();
    // Compares with the unit as the melee found it, so a retreating unit may arrive weaker but not
    // stronger.
    const auto found = std::find_if(retreating.begin(), retreating.end(), [&unit](const UnitState& before) {
        return WaitingUnitChange::Harmed(before, unit, WaitingUnitChange::Cause::Combat);
    });
    if (found == retreating.end())
        return false;
    // Keeps the earlier record, which is the one Applied looks for in the meleed hex. The copy
    // comes before the erase, which invalidates found; the erase stops the same unit from
    // retreating into a second hex.
    _leftBehind.push_back(*found);
    retreating.erase(found);
    return true;
}

bool WaitingSideGuard::AllowsSchedule(const ProtocolMessage& message, const Forces& forces) const
{
    // The schedules of the side to move are carried out as its turn begins, once due.
    if (_scope->Current() != Action::PhaseEntry || forces.CurrentPhase() != 0)
        return false;
    // Forces itself serves as the current date. An entry dated exactly now is already due; a later
    // one is not, and a position outside the schedule gives null and is refused.
    const Date& now = forces;
    const long long position = message.numbers.front();
    const int side = forces.Side();
    switch (message.letter) {
    case 'i': {
        const Reinforcement* due = EntryAt(forces.ScheduledReinforcements(), position);
        return due && due->group.Side() == side && due->arrival <= now;
    }
    case 'w': {
        const Release* due = EntryAt(forces.ScheduledReleases(), position);
        return due && SideOfItem(due->organisation) == side && due->date <= now;
    }
    case 'D': {
        const Withdrawal* due = EntryAt(forces.ScheduledWithdrawals(), position);
        return due && SideOfItem(due->organisation) == side && due->date <= now;
    }
    default: return false;
    }
}

// Returns false so that a check can end in "condition || Refuse(...)", which records the reason
// only when the condition fails.
bool WaitingSideGuard::Refuse(std::string why)
{
    _refusal = std::move(why);
    return false;
}
