// The turn-start processing of the Forces layer: reinforcements that arrive, organisations
// released, fixed or withdrawn on schedule, the release of units fixed until spotted and
// the clearing of the per-turn hex state. Every change is also listed by number, so that
// the other player's engine can repeat it.
#include "Forces.h"

#include "GameMath.h"
#include "Item.h"
#include "RecordTexts.h"
#include "Sides.h"

#include <cstdio>

namespace {

// Each header carries its own newline, because the blocks are joined end to end with no separator
// added between them.
const char* const ReinforcementsArrivedHeader = "***** Reinforcements have arrived *****\n";
const char* const ReleasedHeader = "***** Units that have been released *****\n";
const char* const FixedHeader = "***** Units that have been fixed *****\n";
const char* const WithdrawnHeader = "*** Units that have been withdrawn ***\n";
const char* const PendingHeader = "*** Withdrawal is pending for ***\n";
const char* const OtherSoonLine = "*** Other withdrawals within 24 hours ***\n";
const char* const OtherPendingLine = "*** Other withdrawals pending ***\n";

// Withdrawals within this many hours are announced.
constexpr int AnnouncedHours = 24;
// At most this many withdrawals of one list are named; the next one gets the "Other" line.
constexpr int NamedWithdrawals = 9;

// Each call draws afresh, so the roll that decides an arrival and the roll that picks its hex are
// independent.
int RollPercent() { return DieRoll(100, false); }

// A null organisation gives -1, which does not match a real side. The callers compare with _side
// first, so such entries are skipped before ListedName, which dereferences the pointer without a
// test.
int SideOfOrganisation(const Item* organisation) { return organisation ? SideOfSlot(organisation->NationSlot()) : -1; }

// "    " + the name + "\n": one line of a listing block.
XCString ListedName(const Item* organisation) { return XCString("    ") + organisation->Name() + "\n"; }

// Appends without looking for duplicates: a hex touched by both a release and a withdrawal in one
// turn is listed twice.
void AddHex(XCList<HexPos>& hexes, int x, int y) { hexes.Append(HexPos(x, y)); }

// True when the item falls under at least one of the listed organisations, so a listed formation
// also covers the units inside it. Null entries in the list are passed over.
bool ListContains(const ItemView& organisations, const Item* item)
{
    for (const auto* node = organisations.First(); node; node = node->_next)
        if (node->_item && node->_item->Contains(item))
            return true;
    return false;
}

} // namespace

// Outside the movement phase this leaves an empty text and changes nothing. Otherwise the four
// steps run in a fixed order, sharing changedHexes and appending to the caller's lists, which are
// not emptied here. Each step that makes text resets the scratch string first, so nothing carries
// over from the step before.
const XCString& Forces::TurnStartReport(XCString& out, XCList<ReinforcementNumber>& reinforcementNumbers,
                                        XCList<int>& releaseNumbers, XCList<int>& withdrawalNumbers,
                                        XCList<HexPos>& changedHexes)
{
    out = "";
    if (_phase != MovementPhase)
        return out;
    XCString text;
    out += ReinforcementArrivals(text, reinforcementNumbers);
    out += ReleaseUnits(text, releaseNumbers, changedHexes);
    out += Withdrawals(text, withdrawalNumbers, changedHexes);
    ClearHexStates(changedHexes);
    return out;
}

const XCString& Forces::ReinforcementArrivals(XCString& out, XCList<ReinforcementNumber>& reinforcementNumbers)
{
    out = "";
    // The object itself is a Date, the current game time, so scheduled dates are compared directly
    // with it.
    const Date& now = *this;
    bool arrived = false;
    XCList<Reinforcement>::Iterator walk(_schedule);
    while (auto* node = walk.Next()) {
        Reinforcement& reinforcement = node->_item;
        // Entries that are not yet due, or belong to the other side, are skipped before the die is
        // rolled, so they neither use a roll nor gain a bonus.
        if (!(reinforcement.arrival <= now) || reinforcement.group.Side() != _side)
            continue;
        // The bonus widens the chance: with chance 30 and bonus 2, a roll of 32 or less brings the
        // group in. A failed roll adds one for the next turn until the maximum is reached.
        if (RollPercent() <= reinforcement.chance + reinforcement.bonus) {
            // The position is taken while the entry is still in the schedule, before the arrival
            // is carried out, because that is the number the other engine must look up.
            const int number = _schedule.IndexOf(node);
            const HexPos hex = ChooseArrivalHex(reinforcement);
            reinforcementNumbers.Append(ReinforcementNumber{number, hex});
            ArriveReinforcement(&reinforcement, hex.x, hex.y);
            arrived = true;
        } else if (reinforcement.bonus < RecordText::MaxBonus) {
            ++reinforcement.bonus;
        }
    }
    if (arrived)
        out = ReinforcementsArrivedHeader;
    return out;
}

// Adds up the percentages in list order and takes the first entry whose running sum reaches the
// roll. With entries of 30 and 20, a roll of 45 passes 30 and stops at 50, the second hex; a roll
// of 51 or more falls through to the group's own hex. Without entries the group's hex is the
// answer.
HexPos Forces::ChooseArrivalHex(const Reinforcement& reinforcement)
{
    const int roll = RollPercent();
    int sum = 0;
    for (const auto* node = reinforcement.entries.First(); node; node = node->_next) {
        sum += node->_item.percent;
        if (sum >= roll)
            return node->_item.hex;
    }
    return reinforcement.group.hex;
}

const XCString& Forces::ReleaseUnits(XCString& out, XCList<int>& releaseNumbers, XCList<HexPos>& changedHexes)
{
    const Date& now = *this;
    XCString released;
    XCString fixed;
    ItemView releasedList;
    ItemView fixedList;
    XCList<Release>::Iterator walk(_releases);
    while (auto* node = walk.Next()) {
        const Release& release = node->_item;
        // ReleaseDue comes last because it rolls a die, which should be spent only on entries that
        // are due and belong to the side on turn.
        if (!(release.date <= now) || SideOfOrganisation(release.organisation) != _side || !ReleaseDue(release))
            continue;
        if (release.flags & ReleaseFlag::Fix) {
            fixed += ListedName(release.organisation);
            fixedList.Append(release.organisation);
        } else {
            released += ListedName(release.organisation);
            releasedList.Append(release.organisation);
        }
        // The number is the position at the moment of removal, so it must be read before Remove.
        // Earlier removals shift later ones: if two neighbouring entries both go in this pass, the
        // same number is listed twice. A reader has to apply the numbers in order, removing as it
        // goes.
        releaseNumbers.Append(_releases.IndexOf(node));
        _releases.Remove(node);
    }
    // Fixing is applied before releasing, so a unit covered by both lists in the same turn ends up
    // released.
    SetFixedFlag(fixedList, changedHexes, false);
    SetFixedFlag(releasedList, changedHexes, true);
    out = "";
    if (released.Length() > 0)
        out += XCString(ReleasedHeader) + released;
    if (fixed.Length() > 0)
        out += XCString(FixedHeader) + fixed;
    return out;
}

// The chance is rolled first. If it fails, a computer side still gets the release when its
// selected script already has a due order for that organisation, so scripted troops are not held
// back by the die.
bool Forces::ReleaseDue(const Release& release)
{
    if (ChanceRoll(release.chance))
        return true;
    return IsComputerSide(SideOfOrganisation(release.organisation)) && ScriptHasDueEntry(release.organisation);
}

bool Forces::ChanceRoll(int chance) { return RollPercent() <= chance; }

bool Forces::ScriptHasDueEntry(const Item* organisation) const
{
    const AIScript* script = SelectedAIScript();
    if (!script)
        return false;
    const Date& now = *this;
    // The organisation must be the very one named in the script entry; orders for a formation
    // above or below it do not count.
    for (const auto* node = script->entries.First(); node; node = node->_next)
        if (node->_item.organisation == organisation && node->_item.date <= now)
            return true;
    return false;
}

// Sets or clears the Fixed flag of the units on the map that belong to the organisations. An empty
// list returns at once, sparing the scan of the whole map.
void Forces::SetFixedFlag(const ItemView& organisations, XCList<HexPos>& changedHexes, bool release)
{
    if (!organisations.First())
        return;
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) {
            // An empty hex is passed over through the read-only query, leaving its
            // column of the grid unmarked for the battle file's writer.
            if (!HexUnits(x, y).First())
                continue;
            bool changed = false;
            for (auto* node = _hexUnits.At(x, y).First(); node; node = node->_next) {
                UnitState& unit = node->_item;
                if (!ListContains(organisations, unit.item))
                    continue;
                if (release)
                    unit.flags &= ~static_cast<unsigned>(UnitFlag::Fixed);
                else
                    unit.flags |= UnitFlag::Fixed;
                changed = true;
            }
            // Added after the unit loop, so a hex with several affected units is listed once per
            // call.
            if (changed)
                AddHex(changedHexes, x, y);
        }
    }
}

// Sorts the side's entries into three texts: due within the announced hours, due but failed the
// roll, and carried out. Entries are never removed here, so the listed positions stay valid for
// the whole pass.
const XCString& Forces::Withdrawals(XCString& out, XCList<int>& withdrawalNumbers, XCList<HexPos>& changedHexes)
{
    const Date& now = *this;
    XCString soon;
    XCString pending;
    XCString withdrawn;
    int soonCount = 0;
    int pendingCount = 0;
    for (auto* node = _withdrawals.First(); node; node = node->_next) {
        Withdrawal& withdrawal = node->_item;
        if (SideOfOrganisation(withdrawal.organisation) != _side)
            continue;
        if (!(withdrawal.date <= now)) {
            const int hours = Date::HoursSince(withdrawal.date, now);
            if (hours > AnnouncedHours)
                continue;
            ++soonCount;
            // With twelve withdrawals soon due, nine are named, the tenth adds the single "Other"
            // line and the last two add nothing. The pending list below counts the same way.
            if (soonCount <= NamedWithdrawals) {
                char line[64];
                std::snprintf(line, sizeof line, "*** Withdrawal in %d hours for ***\n", hours);
                soon += XCString(line) + ListedName(withdrawal.organisation);
            } else if (soonCount == NamedWithdrawals + 1) {
                soon += OtherSoonLine;
            }
            continue;
        }
        const bool rolled = ChanceRoll(withdrawal.chance);
        // A successful roll that finds no unit to remove lists nothing, neither as withdrawn nor
        // as pending. This keeps an entry quiet in later turns once its units have gone.
        if (rolled && WithdrawOrganisation(withdrawal.organisation, changedHexes)) {
            // It stays in the list, so that isolated units left behind go in a later turn.
            withdrawal.chance = 100;
            withdrawalNumbers.Append(_withdrawals.IndexOf(node));
            withdrawn += ListedName(withdrawal.organisation);
        } else if (!rolled) {
            ++pendingCount;
            if (pendingCount <= NamedWithdrawals)
                pending += ListedName(withdrawal.organisation);
            else if (pendingCount == NamedWithdrawals + 1)
                pending += OtherPendingLine;
        }
    }
    out = "";
    if (pending.Length() > 0)
        out += XCString(PendingHeader) + pending;
    // These lines need no header, since each named entry already brings its own with the hours
    // left.
    out += soon;
    if (withdrawn.Length() > 0)
        out += XCString(WithdrawnHeader) + withdrawn;
    return out;
}

// Takes the organisation's units off the map, except isolated ones, and returns whether at least
// one was removed. A null organisation removes nothing.
bool Forces::WithdrawOrganisation(const Item* organisation, XCList<HexPos>& changedHexes)
{
    if (!organisation)
        return false;
    bool removed = false;
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) {
            if (!HexUnits(x, y).First())
                continue;
            XCList<UnitState>& units = _hexUnits.At(x, y);
            bool changed = false;
            // The walk goes through the iterator rather than through the node's own link, because
            // nodes are removed inside the loop.
            XCList<UnitState>::Iterator walk(units);
            while (auto* node = walk.Next()) {
                if ((node->_item.flags & UnitFlag::Isolated) || !organisation->Contains(node->_item.item))
                    continue;
                units.Remove(node);
                changed = true;
            }
            if (changed)
                AddHex(changedHexes, x, y);
            removed = removed || changed;
        }
    }
    return removed;
}

const XCString& Forces::ReleaseSpottedFixedUnits(XCString& out, XCList<HexPos>& changedHexes)
{
    // Both bits are cleared together, so a spotted unit is free to move at once. A unit that
    // carries just the plain Fixed flag does not pass the test below and stays fixed.
    constexpr unsigned FixedUntilSpotted = UnitFlag::FixedUntilSpotted | UnitFlag::Fixed;
    for (int x = 0; x < Width(); ++x) {
        for (int y = 0; y < Height(); ++y) {
            if (SideOfHex(x, y) != _side || SpottedLevel(x, y) != 1)
                continue;
            bool changed = false;
            for (auto* node = _hexUnits.At(x, y).First(); node; node = node->_next) {
                if (node->_item.flags & UnitFlag::FixedUntilSpotted) {
                    node->_item.flags &= ~FixedUntilSpotted;
                    changed = true;
                }
            }
            if (changed)
                AddHex(changedHexes, x, y);
        }
    }
    out = "";
    return out;
}

// The known-occupied hexes must be collected before the fill, which wipes the bits that identify
// them.
void Forces::ClearHexStates(XCList<HexPos>& changedHexes)
{
    // Read through a const view, which marks no column of the grid as changed.
    const HexGrid<std::int32_t>& states = _hexState;
    for (int x = 0; x < Width(); ++x)
        for (int y = 0; y < Height(); ++y)
            if (states.At(x, y) & HexStateBits::KnownOccupied)
                AddHex(changedHexes, x, y);
    _hexState.Fill(0);
}

// Releases the first scheduled organisation that contains the item, without waiting for its date
// or rolling its chance. The text stays empty when no entry matches.
const XCString& Forces::ReleaseOrganisation(XCString& out, const Item* item, XCList<int>& releaseNumbers,
                                            XCList<HexPos>& changedHexes)
{
    out = "";
    for (auto* node = _releases.First(); node; node = node->_next) {
        // Kept in a local because it is still needed for the flags and the text after its node has
        // been removed.
        Item* organisation = node->_item.organisation;
        if (!organisation || !organisation->Contains(item))
            continue;
        releaseNumbers.Append(_releases.IndexOf(node));
        _releases.Remove(node);
        ItemView released;
        released.Append(organisation);
        SetFixedFlag(released, changedHexes, true);
        out = XCString(ReleasedHeader) + ListedName(organisation);
        // One entry is handled per call; leaving here also keeps the loop from following the link
        // of the removed node.
        break;
    }
    return out;
}
