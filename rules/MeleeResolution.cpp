// The resolution of the current melee: both sides' losses drawn with seeded dice, the loser,
// the shares of the losses over the units, fatigue, disorder and meleed marks, leader
// casualties, the defenders driven out or captured, the attackers moving in, charging
// cavalry going on, and the melee report; with the kinds of a bridge, an overrun and
// skirmishers that evade.
#include "Melee.h"

#include "GameMath.h"
#include "MovementAllowance.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <sstream>

namespace {

// A fifth of a loss, and 1 for a loss of 1 to 4.
int Fifth(int loss) { return loss >= 1 && loss <= 4 ? 1 : loss / 5; }

std::string Number(int value) { return std::to_string(value); }

} // namespace

bool Melee::Resolve(XCString& report)
{
    // Must come first, since it recomputes the forces that the choice of the kind of melee below
    // depends on.
    if (ResolveRefusal(report).Length() > 0)
        return false;
    report = "";
    const HexPos d = _melee.defendingHex;
    // Done before the branches, so an attack lifts the mark however the melee ends.
    ClearUnitFlagsInHex(d.x, d.y, UnitFlag::Fixed);
    // MeleeOdds tests the same cases in the same order, so a change here belongs there too. The
    // bridge goes first because its capacity stands in for the defender force and must not be
    // judged as an overrun.
    if (IsBridgeMelee())
        BridgeMelee(report);
    else if (_melee.defenderForce == 0)
        OverrunResolution(report);
    else if (!_melee.attackersAllMounted && CanPushSkirmishers(_melee.attackerForce, d.x, d.y) &&
             HasRetreatHex(d.x, d.y, true))
        SkirmisherEvasion(report);
    else
        NormalResolution(report);
    // Comes last because every helper above reads the defending hex and the forces from _melee.
    ClearMelee();
    return true;
}

// Each side's loss is drawn from the other side's force, after seeding with its own units' sum, so
// the same units in the same state draw the same losses. NormalResolution uses the values as men
// lost, not as percentages.
void Melee::LossPercents(int& defenderLoss, int& attackerLoss) const
{
    SeedRandom(static_cast<int>(_melee.attackerSeed), true);
    attackerLoss = _parameters.AttackLoss(_melee.defenderForce, false);
    SeedRandom(static_cast<int>(_melee.defenderSeed), true);
    defenderLoss = _parameters.DefenseLoss(_melee.attackerForce, false);
    if (!(_rules & OptionalRule::OptionalMeleeResults))
        return;
    // The optional rule averages in a second draw from the inverted seed, which pulls results
    // towards the middle: 40 and 21 give 30.
    SeedRandom(static_cast<int>(~_melee.attackerSeed), true);
    attackerLoss = (attackerLoss + _parameters.AttackLoss(_melee.defenderForce, false)) / 2;
    SeedRandom(static_cast<int>(~_melee.defenderSeed), true);
    defenderLoss = (defenderLoss + _parameters.DefenseLoss(_melee.attackerForce, false)) / 2;
}

// Only a thin line is a screen: with a _maxStacking of 800, skirmishers alone in the hex and no
// more than 100 of them.
bool Melee::SkirmisherScreen() const
{
    const HexPos d = _melee.defendingHex;
    return OnlySkirmishers(d.x, d.y) && SkirmisherStrength(d.x, d.y) <= _parameters._maxStacking / 8;
}

// Also changes both losses and the flags that the fatigue and disorder steps read later, so it has
// to run before the losses are applied.
bool Melee::DefenderLoses(int& defenderLoss, int& attackerLoss, bool screen)
{
    const HexPos d = _melee.defendingHex;
    const bool againstSquare = _melee.attackersAllMounted && FormedInSquare(d.x, d.y);
    // Equal losses leave the defender in place. A chateau holds at this point, and so does a
    // square against horse as long as the attacker loses anybody.
    bool loses = defenderLoss > attackerLoss && Terrain(d.x, d.y) != TerrainType::Chateau &&
                 !(againstSquare && attackerLoss > 0);
    // A mass of skirmishers above an eighth of a full stack counts as a formed attack from here
    // on, also for the disorder in NormalResolution.
    if (_melee.attackerStackingStrength > _parameters._maxStacking / 8)
        _melee.attackersAllSkirmishers = false;
    if (screen) {
        const bool openGround = !IsDisorderTerrain(d.x, d.y, true);
        // Compares the losses before they are cut. In the open a screen gives way from a fifth of
        // the attacker's loss: 10 against 50 is enough.
        if (!_melee.attackersAllSkirmishers && defenderLoss >= attackerLoss / 5 && openGround)
            loses = true;
        // Horsemen riding down a screen in the open inflict the full loss; in other cases the
        // screen slips away with a fifth.
        if (!(_melee.attackersAllMounted && openGround)) {
            _melee.defenderLossReduced = true;
            defenderLoss = Fifth(defenderLoss);
        }
        if (_melee.attackersAllSkirmishers) {
            _melee.attackerLossReduced = true;
            attackerLoss = Fifth(attackerLoss);
        }
    }
    // Defenders who hold lose no more men than actually attacked them.
    if (!loses)
        defenderLoss = std::min(defenderLoss, _melee.attackerActual);
    // Attackers who would lose all their men cannot win the hex.
    return loses && attackerLoss < _melee.attackerActual;
}

int Melee::LossShare(int loss, int sharedSoFar, int counters, int countersSoFar, int totalCounters) const
{
    // Without counter points to share by, the first unit takes the loss.
    if (totalCounters <= 0)
        return loss - sharedSoFar;
    // The upper figure is twice the unit's proportional part plus 1, scaled by the random number:
    // a loss of 60 with 4 of 12 counter points gives 60 x 4 x 2 / 12 + 1 = 41.
    const int share = static_cast<int>(((loss * counters * 2) / totalCounters + 1) * RandomNumber(false));
    // countersSoFar already includes this unit, so the last one takes whatever is left and
    // rounding loses nothing. A share that would overshoot is cut to the same remainder.
    if (sharedSoFar + share > loss || countersSoFar >= totalCounters)
        return loss - sharedSoFar;
    return share;
}

int Melee::ApplyDefenderLosses(int loss, bool defenderLost)
{
    const HexPos d = _melee.defendingHex;
    const bool night = IsNight();
    // Guards the division below against a parameter of 0.
    const int perGun = std::max(1, _parameters._strengthPoint);
    int shared = 0;
    int counters = 0;
    for (UnitState* record : HexRecords(d.x, d.y)) {
        if (!CountsAsDefender(*record))
            continue;
        const int c = CounterPoints(*record);
        counters += c;
        int share = LossShare(loss, shared, c, counters, _melee.defenderCounterPoints);
        int lost = share;
        // Guns fall only whole: a share of 30 at 25 men per gun costs one gun, yet the full 30
        // counts as shared. Only when the unit runs out of guns is the share cut to match.
        if (Record::IsGun(*record)) {
            lost = share / perGun;
            if (lost > record->strength) {
                lost = record->strength;
                share = lost * perGun;
            }
        } else if (lost > record->strength) {
            lost = share = record->strength;
        }
        // A loss cut to a fifth still tires like the full one: 10 men lost give the fatigue of 50.
        const int fatigue = RandomFatigue(_melee.defenderLossReduced ? share * 5 : share);
        // Losers tire at double rate, others at one and a half. The heavy loss check needs the
        // strength before the loss, so it stands ahead of the subtraction.
        if (defenderLost)
            LossFatigue(*record, 2 * fatigue, night);
        else if (HeavyLossCheck(share, record->strength))
            LossFatigue(*record, 3 * fatigue / 2, night);
        else
            CombatFatigue(*record, 3 * fatigue / 2, night);
        record->strength -= lost;
        AddLoss(record->item, d.x, d.y, lost, true, false);
        shared += share;
        if (record->strength <= 0)
            EliminateUnit(d.x, d.y, record);
    }
    return shared;
}

int Melee::ApplyAttackerLosses(int loss, bool attackerLost)
{
    const bool night = IsNight();
    int shared = 0;
    int counters = 0;
    // The list settles the order of the shares, hexes clockwise from Up and each from the top.
    // Leaders bring no strength and are left out.
    std::vector<std::pair<UnitState*, HexPos>> attackers;
    ForEachAround([&](UnitState& record, int x, int y) {
        if (Record::IsUnit(record) && Record::HasFlags(record, UnitFlag::Committed))
            attackers.emplace_back(&record, HexPos(x, y));
    });
    for (auto& [record, hex] : attackers) {
        const int c = CounterPoints(*record);
        counters += c;
        // What a small unit cannot bear is not added to shared, so it remains for the units after
        // it; if the last one cannot bear it, the returned sum is below the loss.
        const int share =
            std::min(LossShare(loss, shared, c, counters, _melee.attackerCounterPoints), record->strength);
        const int fatigue = RandomFatigue(_melee.attackerLossReduced ? share * 5 : share);
        CombatFatigue(*record, attackerLost ? 2 * fatigue : 3 * fatigue / 2, night);
        record->strength -= share;
        AddLoss(record->item, hex.x, hex.y, share, true, false);
        shared += share;
        if (record->strength <= 0)
            EliminateUnit(hex.x, hex.y, record);
    }
    return shared;
}

// Marks whatever is still in the hex, including records that did not count as defenders.
void Melee::MarkDefendersMeleed()
{
    const HexPos d = _melee.defendingHex;
    for (UnitState* record : HexRecords(d.x, d.y))
        record->flags |= UnitFlag::Meleed;
}

bool Melee::AftermathDisorders(const UnitState& unit, AftermathDisorder disorder) const
{
    const HexPos d = _melee.defendingHex;
    if (disorder == DisorderAll)
        return true;
    // Only DisorderByTerrain lets skirmishers off here.
    if (disorder != DisorderByTerrain && Record::IsSkirmisher(unit))
        return true;
    if (disorder == DisorderSkirmishers)
        return false;
    // The terrain is that of the hex fought over. Infantry in column passes it in order unless the
    // optional rule is on, while cavalry never does.
    const bool rough = IsDisorderTerrain(d.x, d.y, true);
    const bool column = Record::IsInTravel(unit);
    if (rough && ((!column && !Record::IsSkirmisher(unit)) || Record::IsCavalry(unit)))
        return true;
    return (_rules & OptionalRule::ColumnMovementRestriction) && rough && Record::IsInfantry(unit) && column;
}

// Finds the attackers by their Committed flag, so it must run before OccupyDefendingHex, which
// clears it.
bool Melee::AttackerAftermath(AftermathDisorder disorder, bool attackerLost)
{
    bool continues = false;
    std::vector<UnitState*> leaders;
    ForEachAround([&](UnitState& record, int, int) {
        if (!record.item || !record.item->IsMapPiece() || !Record::HasFlags(record, UnitFlag::Committed))
            return;
        const int allowance = CavalryAllowance(_parameters, record);
        // Each won melee costs one point beyond the allowance. With an allowance of 12 and a
        // multiple of 4, cavalry that has used 10 goes to 13, then 14, then 15, and then stops,
        // since 16 is not below 16.
        if (Record::IsCharging(record) && !attackerLost &&
            record.movementUsed + 1 < allowance + _parameters._cavalryChargeMultiple) {
            record.movementUsed = std::max(record.movementUsed, allowance) + 1;
            continues = true;
        } else if (Record::IsLeader(record)) {
            // Whether a leader is done depends on all the hexes, so he waits for the end of the
            // walk.
            leaders.push_back(&record);
        } else {
            record.flags |= UnitFlag::Meleed;
        }
        if (AftermathDisorders(record, disorder))
            Disorder(record, false);
    });
    // If any cavalry goes on, no leader is marked, in whichever hex he stands.
    if (!continues)
        for (UnitState* leader : leaders)
            leader->flags |= UnitFlag::Meleed;
    return continues;
}

XCString Melee::LeaderCasualtyLine(const UnitState& leader, int x, int y, int position)
{
    const HexPos d = _melee.defendingHex;
    // The seed uses the defending hex even for an attacking leader, while the casualty is recorded
    // at his own hex.
    SeedRandom(static_cast<int>(UnitEventSeed(leader, d.x, d.y, _turn, _phase, position)), true);
    const int roll = DieRoll(_parameters._leaderLossDenominator, true);
    const int slot = leader.item ? leader.item->NationSlot() : -1;
    if (slot < 0 || slot >= NationSlotCount)
        return XCString();
    const char* fate = nullptr;
    int code = 0;
    // The thresholds work as running totals for one roll: with 2, 3 and 4, a roll of 1 or 2
    // wounds, 3 kills, 4 captures and more leaves him unhurt.
    if (roll <= _parameters._meleeWound[slot]) {
        fate = "Wounded: ";
        code = 1;
    } else if (roll <= _parameters._meleeKill[slot]) {
        fate = "Killed: ";
        code = 0;
    } else if (roll <= _parameters._meleeCapture[slot]) {
        fate = "Captured: ";
        code = 2;
    } else {
        return XCString();
    }
    AddCasualty(leader, x, y, code);
    return fate + leader.DisplayName() + "\n";
}

XCString Melee::LeaderCasualtiesIn(int x, int y, bool committedOnly)
{
    XCString lines;
    std::vector<int> hit;
    int position = 0;
    for (const UnitState* record : HexRecords(x, y)) {
        ++position;
        if (!Record::IsLeader(*record) || (committedOnly && !Record::HasFlags(*record, UnitFlag::Committed)))
            continue;
        const XCString line = LeaderCasualtyLine(*record, x, y, position);
        if (line.Length() == 0)
            continue;
        lines += line;
        hit.push_back(position);
    }
    // Removed only after the loop, because the gathered positions refer to the complete stack.
    RemoveUnits(x, y, hit.data(), static_cast<int>(hit.size()));
    return lines;
}

XCString Melee::DefenderLeaderCasualties()
{
    const HexPos d = _melee.defendingHex;
    return LeaderCasualtiesIn(d.x, d.y, false);
}

XCString Melee::MeleeLeaderCasualties()
{
    const HexPos d = _melee.defendingHex;
    XCString lines;
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        if (Neighbour(dir, d.x, d.y, n) && IsOnMap(n.x, n.y))
            lines += LeaderCasualtiesIn(n.x, n.y, true);
    }
    return lines;
}

void Melee::NormalResolution(XCString& report)
{
    const HexPos d = _melee.defendingHex;
    int dl = 0;
    int al = 0;
    LossPercents(dl, al);
    // Both losses are halved before the loser is decided, so rounding can turn 5 against 4 into a
    // draw of 2 each, which the defender survives.
    if (_melee.attackersAllMounted && FormedInSquare(d.x, d.y)) {
        dl /= 2;
        al /= 2;
    }
    // Must be asked before the losses, which change the strength it measures.
    const bool screen = SkirmisherScreen();
    const bool defenderLost = DefenderLoses(dl, al, screen);
    // From here on the losses are those really taken, which may be less than drawn; the leader
    // rolls and the report use them.
    dl = ApplyDefenderLosses(dl, defenderLost);
    al = ApplyAttackerLosses(al, !defenderLost);
    // Any loss disorders the defenders, except when skirmishers alone attack something stronger
    // than a screen.
    if (dl > 0 && !(_melee.attackersAllSkirmishers && !screen))
        for (UnitState* record : HexRecords(d.x, d.y))
            Disorder(*record, false);
    MarkDefendersMeleed();
    const bool continues = AttackerAftermath(screen ? DisorderSkirmishers : DisorderAll, !defenderLost);

    XCString leaderText;
    // A side's leaders roll only if it lost men. This must precede DriveOutDefenders, which
    // empties the defending hex and clears the Committed flags of attackers who move in.
    const XCString defenderLeaders = dl > 0 ? DefenderLeaderCasualties() : XCString();
    const XCString attackerLeaders = al > 0 ? MeleeLeaderCasualties() : XCString();
    for (const XCString* group : {&defenderLeaders, &attackerLeaders})
        if (group->Length() > 0)
            leaderText += XCString("Leader casualties:\n") + *group;

    XCString outcome;
    if (defenderLost)
        outcome = DriveOutDefenders();

    // Shortens the text only; every effect of the melee has taken place by now.
    if (_numbersOnly) {
        std::string numbers = Number(al) + " Attacker, " + Number(dl) + " Defender";
        if (leaderText.Length() > 0)
            numbers += ", Leader casualty";
        report = numbers.c_str();
        return;
    }
    std::ostringstream text;
    text << "Loss of " << dl << " to defender and " << al << " to attacker\n"
         << (defenderLost ? "Defender loser" : "Attacker loser") << "\n"
         << "Effective attacking force of " << _melee.attackerForce << " (actual " << _melee.attackerActual << ")\n"
         << "Effective defending force of " << _melee.defenderForce << " (actual " << _melee.defenderActual << ")\n";
    if (continues)
        text << "Attacking cavalry can continue to melee\n";
    report = XCString(text) + leaderText + outcome;
}

XCString Melee::DriveOutDefenders()
{
    HexPos d = _melee.defendingHex;
    XCString text;
    PushSkirmishers(d, true, text);
    // PushSkirmishers has moved d along to the hex of the retreat, so it is set back.
    d = _melee.defendingHex;
    // Asked after the retreat: under this rule one formed unit still in the hex saves all that is
    // left there from capture.
    const bool stays = (_rules & OptionalRule::NoMeleeEliminations) && AnyInHex(d.x, d.y, [](const UnitState& r) {
                           return Record::IsUnit(r) && !Record::IsSkirmisher(r);
                       });
    if (!stays)
        text += CaptureUnits();
    // The attackers enter only when nothing but wagons is left, and those are taken first.
    if (HexUnits(d.x, d.y).First() == nullptr || OnlyWagons(d.x, d.y)) {
        text += CaptureWagons();
        OccupyDefendingHex();
    }
    return text;
}

void Melee::OverrunResolution(XCString& report)
{
    const HexPos d = _melee.defendingHex;
    // The hex is cleared of what is left of the defenders before the attackers enter it,
    // also when it was only known to be occupied.
    const XCString captured = CaptureUnits();
    const XCString wagons = CaptureWagons();
    if (_numbersOnly)
        report = "Overrun";
    else
        report = captured.Length() > 0 ? captured : XCString("Defending hex overrun\n");
    // The wagons are captured in any case; with numbers only, just the line is dropped.
    if (!_numbersOnly)
        report += wagons;
    // The call stands first in the condition so that it also runs with numbers only. It needs the
    // Committed flags, which OccupyDefendingHex clears.
    if (AttackerAftermath(DisorderByTerrain, false) && !_numbersOnly)
        report += "Attacking cavalry can continue to melee\n";
    OccupyDefendingHex();
    ClearKnownOccupied(d.x, d.y);
}

void Melee::SkirmisherEvasion(XCString& report)
{
    HexPos d = _melee.defendingHex;
    // No losses are drawn, and d is a copy because the call moves it to the new hex.
    const bool evaded = PushSkirmishers(d, false, report);
    AttackerAftermath(DisorderSkirmishersAndTerrain, false);
    // The attackers enter only a hex that the skirmishers have left.
    if (evaded)
        OccupyDefendingHex();
}

void Melee::BridgeMelee(XCString& report)
{
    const HexPos d = _melee.defendingHex;
    // Drawn without seeding again: the value of the last seed set.
    int loss = _parameters.DefenseLoss(_melee.attackerForce, false);
    ApplyAdvantage(loss, _melee.defenderForce, OtherSide(_side));
    Bridge bridge = _bridges[d.x][d.y];
    // Keeps the capacity from falling below 0. The attackers stay where they are, as nothing here
    // moves them onto the bridge.
    loss = std::min(loss, bridge.capacity);
    bridge.capacity -= loss;
    SetBridge(d.x, d.y, bridge);
    AttackerAftermath(DisorderByTerrain, false);
    MarkMeleed(d.x, d.y);
    if (_numbersOnly)
        report = Number(loss).c_str();
    else
        report = ("Loss of " + Number(loss) + " to bridge\n").c_str();
}

// Takes every map piece of the enemy in the hex, whatever its formation. With eliminate it returns
// true even if nothing could retreat; without it, false means that the retreat failed.
bool Melee::PushSkirmishers(HexPos& hex, bool eliminate, XCString& text)
{
    const int defenders = OtherSide(_side);
    std::vector<int> stack;
    int position = 0;
    for (const UnitState* record : HexRecords(hex.x, hex.y)) {
        ++position;
        if (record->item && record->item->IsMapPiece() && SideOfSlot(record->item->NationSlot()) == defenders)
            stack.push_back(position);
    }
    const HexPos from = hex;
    if (eliminate) {
        XCString retreat;
        RetreatOrEliminate(retreat, hex, stack.data(), static_cast<int>(stack.size()), 1, true);
        text += retreat;
    } else if (!RetreatFromZoc(hex, stack.data(), static_cast<int>(stack.size()))) {
        text += "Cannot push skirmishers\n";
        return false;
    }
    // The surroundings are revealed to the defenders only if they really changed hex.
    if (!(hex == from))
        RevealAdjacent(hex.x, hex.y, defenders);
    return true;
}

XCString Melee::CaptureUnits()
{
    const HexPos d = _melee.defendingHex;
    const int defenders = OtherSide(_side);
    XCString lines;
    std::vector<int> captured;
    int position = 0;
    for (UnitState* record : HexRecords(d.x, d.y)) {
        ++position;
        if (!record->item || !record->item->IsMapPiece() || SideOfSlot(record->item->NationSlot()) != defenders)
            continue;
        lines += record->DisplayName() + "\n";
        captured.push_back(position);
        // Code 2 is the one LeaderCasualtyLine uses for a captured leader.
        if (Record::IsLeader(*record))
            AddCasualty(*record, d.x, d.y, 2);
        // The mark has to pass on while the detachment is still in the stack.
        if (Record::IsDetachment(*record) && Record::HasFlags(*record, UnitFlag::DetachmentParent))
            PassParentMark(d.x, d.y, record);
        if (Record::IsGun(*record)) {
            // The loss is booked on the nation that owned the guns, not on the captor.
            const int slot = record->item->NationSlot();
            UseAmmunition(slot, _parameters._artilleryAmmoLoss[static_cast<std::size_t>(slot)]);
        }
    }
    // Waits for the end of the loop, as the positions count the untouched stack.
    EliminateSelection(d.x, d.y, captured.data(), static_cast<int>(captured.size()));
    // OverrunResolution relies on this empty text to choose its own line.
    if (lines.Length() == 0)
        return lines;
    return XCString("Defending units captured and removed:\n") + lines;
}

XCString Melee::CaptureWagons()
{
    const HexPos d = _melee.defendingHex;
    std::vector<int> removed;
    int captured = 0;
    int position = 0;
    for (UnitState* record : HexRecords(d.x, d.y)) {
        ++position;
        if (!Record::IsWagon(*record))
            continue;
        // A wagon that cannot be taken over is removed instead. attackerNation is still -1 here if
        // no crewed attacker was found.
        if (CaptureWagon(*record, d.x, d.y, _melee.attackerNation))
            ++captured;
        else
            removed.push_back(position);
    }
    EliminateSelection(d.x, d.y, removed.data(), static_cast<int>(removed.size()));
    if (captured == 0)
        return XCString();
    return (Number(captured) + " supply units captured\n").c_str();
}

void Melee::OccupyDefendingHex()
{
    const HexPos d = _melee.defendingHex;
    for (Direction dir = Direction::Up; dir.IsHexside(); dir = dir.Next()) {
        HexPos n;
        if (!Neighbour(dir, d.x, d.y, n) || !IsOnMap(n.x, n.y))
            continue;
        std::vector<int> committed;
        int position = 0;
        for (UnitState* record : HexRecords(n.x, n.y)) {
            ++position;
            if (!Record::HasFlags(*record, UnitFlag::Committed))
                continue;
            // Cleared before the move, so the units arrive no longer committed and ClearMelee
            // finds nothing left to reset on them.
            record->flags &= ~UnitFlag::Committed;
            committed.push_back(position);
        }
        if (committed.empty())
            continue;
        // Comes before the move because the positions are those in the hex being left.
        RetreatStepDisorders(n.x, n.y, d.x, d.y, committed.data(), static_cast<int>(committed.size()));
        Changes::MoveUnits(n.x, n.y, d.x, d.y, committed.data(), static_cast<int>(committed.size()));
    }
    // Once for all arrivals, also when no attacker was left to move in.
    RevealAdjacent(d.x, d.y, _side);
}
