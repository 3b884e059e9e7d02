// The TripFire layer's chain: drawing a firer and a target at the hex of an action, carrying
// the fire out, and the chain of fires of one action without a window.
#include "TripFire.h"

#include "Callbackk.h"
#include "GameMath.h"
#include "HexGeometry.h"
#include "Item.h"
#include "RandomGlobals.h"
#include "RandomHolder.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <vector>

namespace {

// Each fire marks its firer, so a chain ends long before this; the bound keeps a battle
// whose marks cannot be set from looping.
constexpr int MaxChainFires = 1000;

// The rank of a candidate for a reservoir choice among equals: the first one is taken.
RandomHolder::Rank FirstOrEqual(bool first) { return first ? RandomHolder::Rank::Better : RandomHolder::Rank::Equal; }

} // namespace

// Every candidate hex that can fire draws against its chance, and the holder picks one among those
// that succeed. PickFiringUnit then settles the unit and the target. When either stage yields
// nothing the chain is over, so the divisor and the has-fired marks are reset for the next action.
bool TripFire::CheckTripFire(int x, int y)
{
    // A fire left pending by an earlier action never goes off at this one.
    _firer = HexPos();
    if (!TripFireAllowed(x, y))
        return false;
    _target = HexPos(x, y);
    if (!IsHexSpotted(x, y, -1))
        return false;
    const bool committed = HasCommittedUnit(x, y);
    const bool skirmishersOnly = OnlySkirmishers(x, y);
    RandomHolder holder(&_randomSC);
    HexPos chosen;
    for (const HexPos& h : CandidateHexes(x, y)) {
        if (!HexCanTripFire(h.x, h.y, x, y))
            continue;
        // The divisor thins out later fires of a chain: at distance 1 against an uncommitted
        // target the chance is 1/2, then 1/6, then 1/10.
        const double chance = TripChance(HexDistance(h.x, h.y, x, y), committed, skirmishersOnly);
        // Each hex draws a chance of its own: the generator advances with every draw.
        if (RandomNumber(false) < chance / _tripCount && holder.Offer(FirstOrEqual(chosen == HexPos())))
            chosen = h;
    }
    if (!(chosen == HexPos())) {
        // Raised before the unit is picked; if the pick fails, control falls through to the reset
        // below.
        _tripCount += 2;
        _firer = chosen;
        if (PickFiringUnit())
            return true;
    }
    _tripCount = 1;
    ClearTripFireMarks(x, y);
    return false;
}

void TripFire::ResetTripFire()
{
    _firer = HexPos();
    _target = HexPos();
    _firingUnit = 0;
    _targetUnit = 0;
    _tripCount = 1;
}

// Makes no chance draw and leaves the chain's divisor alone. Both hexes are stored first because
// PickFiringUnit reads them from the fields; on failure clearing _firer is enough, since that
// alone marks a pending fire.
bool TripFire::SetTripFire(int firerX, int firerY, int targetX, int targetY)
{
    _firer = HexPos(firerX, firerY);
    _target = HexPos(targetX, targetY);
    if (HexCanTripFire(firerX, firerY, targetX, targetY) && PickFiringUnit())
        return true;
    _firer = HexPos();
    return false;
}

bool TripFire::HexCanTripFire(int firerX, int firerY, int targetX, int targetY)
{
    const int targetSide = SideOfHex(targetX, targetY);
    // The negative side of a hex without one is sorted out first, so OtherSide gets a real side.
    if (targetSide < 0 || SideOfHex(firerX, firerY) != OtherSide(targetSide) ||
        !HasLineOfSight(firerX, firerY, targetX, targetY))
        return false;
    for (const UnitState* record : HexRecords(firerX, firerY))
        if (CanTripFire(*record, firerX, firerY, targetX, targetY))
            return true;
    return false;
}

bool TripFire::CanTripFire(const UnitState& record, int firerX, int firerY, int targetX, int targetY)
{
    // The has-fired mark is what ends a chain: each firer drops out until ClearTripFireMarks runs.
    if (!Record::IsUnit(record) || Record::HasFlags(record, UnitFlag::OpportunityFired | UnitFlag::RepairingBridge))
        return false;
    const int distance = HexDistance(firerX, firerY, targetX, targetY);
    if (distance > TripFireRange(record) || !CanFireAt(record, firerX, firerY, targetX, targetY, false))
        return false;
    // A skirmisher with an enemy unit right beside it does not fire at a hex farther away.
    if (Record::IsSkirmisher(record) && distance > 1 &&
        NearestUnitOfSide(firerX, firerY, OtherSide(SideOfHex(firerX, firerY)), 2, -1, -1) == 1)
        return false;
    // One target with enough predicted loss is sufficient; which unit is fired at is settled later
    // by PickTarget.
    const int threshold = AutoFireThreshold(record);
    for (const UnitState* target : HexRecords(targetX, targetY))
        if (ExpectedLoss(record, *target, distance, firerX, firerY, targetX, targetY) >= threshold)
            return true;
    return false;
}

int TripFire::ExpectedLoss(const UnitState& firer, const UnitState& target, int distance, int firerX, int firerY,
                           int targetX, int targetY) const
{
    // The modifier passed is 0, so flank and terrain play no part in the prediction, neither for
    // the decision to fire nor for the choice of target.
    return _parameters.FireLoss(FireStrength(firer, target, distance, firerX, firerY, targetX, targetY, 0), true);
}

bool TripFire::PickFiringUnit()
{
    RandomHolder holder(&_randomSC);
    _firingUnit = 0;
    int position = 0;
    for (const UnitState* record : HexRecords(_firer.x, _firer.y)) {
        // Counts records that cannot fire too, because FiringRecord uses the number as an index
        // into the whole stack.
        ++position;
        if (CanTripFire(*record, _firer.x, _firer.y, _target.x, _target.y) &&
            holder.Offer(FirstOrEqual(_firingUnit == 0)))
            _firingUnit = position;
    }
    if (_firingUnit != 0 && PrepareTripFire())
        return true;
    // Dropping the firer keeps HasTripFire from reporting a fire that has no unit or no target.
    _firer = HexPos();
    return false;
}

UnitState* TripFire::FiringRecord(HexPos firer)
{
    const std::vector<UnitState*> records = HexRecords(firer.x, firer.y);
    // The stack may have shrunk since the position was stored, so it is checked against the
    // present size.
    return _firingUnit >= 1 && _firingUnit <= static_cast<int>(records.size()) ? records[_firingUnit - 1] : nullptr;
}

bool TripFire::PrepareTripFire()
{
    UnitState* firing = FiringRecord(_firer);
    if (!firing)
        return false;
    UnitState target;
    _targetUnit = PickTarget(*firing, target);
    if (_targetUnit == 0)
        return false;
    if (HasLineOfSight(_firer.x, _firer.y, _target.x, _target.y)) {
        // The sides are crossed: the target's side sees the firer hex, and the firer's side the
        // target hex.
        MarkSeen(_firer, SideOfHex(_target.x, _target.y));
        MarkSeen(_target, SideOfHex(_firer.x, _firer.y));
    }
    const int positions[] = {_firingUnit};
    // Turns the skirmisher before the record is copied, so that the fire report holds the unit as
    // it stands when it fires.
    TurnSkirmishersToTarget(positions, 1, _firer.x, _firer.y, _target.x, _target.y);
    _fireReport.firerHex = _firer;
    _fireReport.firer = *firing;
    _fireReport.targetHex = _target;
    _fireReport.target = target;
    return true;
}

void TripFire::MarkSeen(HexPos hex, int side)
{
    // SideOfHex can give a negative side, which must not be used as an index.
    if ((side != 0 && side != 1) || !_spotted[side].Contains(hex.x, hex.y))
        return;
    // Tested before the level is overwritten, so the sighting is noted only when the hex was not
    // yet at this level.
    if (_spotted[side][hex.x][hex.y] != Seen)
        NoteSpottedInPlay(hex);
    _spotted[side][hex.x][hex.y] = Seen;
}

int TripFire::PickTarget(const UnitState& firing, UnitState& out)
{
    // A later pass runs only if the earlier ones found nobody: a committed unit is preferred even
    // when a routed one would lose more.
    for (const TargetPass pass : {ChargingOrCommitted, InGoodOrder, AnyTarget})
        if (const int n = PickTargetUnit(firing, out, pass))
            return n;
    return 0;
}

bool TripFire::PassAllows(const UnitState& record, TargetPass pass)
{
    switch (pass) {
    case ChargingOrCommitted:
        return Record::HasFlags(record, UnitFlag::Charging | UnitFlag::Committed) && !Record::IsSkirmisher(record);
    case InGoodOrder: return Record::IsInGoodOrder(record);
    default: return true;
    }
}

// Two counters run side by side. position counts every record and is compared with front; n skips
// leaders and wagons and is the number returned. In a stack of leader, infantry, wagon, gun, the
// gun has position 4 but n 2.
int TripFire::PickTargetUnit(const UnitState& firing, UnitState& out, TargetPass pass)
{
    const int distance = HexDistance(_firer.x, _firer.y, _target.x, _target.y);
    // The units behind the one in front cannot be chosen.
    const int front = FrontLineIndex(_firer.x, _firer.y, _target.x, _target.y);
    RandomHolder holder(&_randomSC);
    // Starting at the firing unit's threshold makes any smaller loss rank as Worse from the
    // outset.
    int best = AutoFireThreshold(firing);
    int kept = 0;
    int position = 0;
    int n = 0;
    for (const UnitState* record : HexRecords(_target.x, _target.y)) {
        ++position;
        if (!Record::IsLeader(*record) && !Record::IsWagon(*record)) {
            ++n;
            if (PassAllows(*record, pass)) {
                const int loss = ExpectedLoss(firing, *record, distance, _firer.x, _firer.y, _target.x, _target.y);
                const RandomHolder::Rank rank = loss > best    ? RandomHolder::Rank::Better
                                                : loss == best ? RandomHolder::Rank::Equal
                                                               : RandomHolder::Rank::Worse;
                if (holder.Offer(rank)) {
                    kept = n;
                    out = *record;
                    best = loss;
                }
            }
        }
        // Tested after the record has been considered, so the front unit itself can still be
        // chosen.
        if (position == front)
            break;
    }
    return kept;
}

const XCString& TripFire::ExecuteTripFire(XCString& out, XCString& detail)
{
    out = "";
    detail = "";
    if (_firer == HexPos() || _target == HexPos())
        return out;
    const HexPos firer = _firer;
    const HexPos target = _target;
    // Cleared before anything can fail, so every way out leaves no fire pending; the copies above
    // carry the hexes on.
    _firer = HexPos();
    // The window may have let another command in since the fire was drawn: it goes off
    // only while its firer can still fire and its target is still there.
    UnitState* firing = FiringRecord(firer);
    // _targetUnit is a number, not a pointer, so it is checked against the count of units it could
    // still refer to.
    if (!firing || !CanTripFire(*firing, firer.x, firer.y, target.x, target.y) ||
        _targetUnit > NonLeaderNonWagonCount(target.x, target.y))
        return out;
    // Must follow CanTripFire, which refuses marked units. It is set before Fire, so a unit whose
    // fire fails is used up as well.
    firing->flags |= UnitFlag::OpportunityFired;
    XCString text;
    if (!_numbersOnly)
        text = XCString("Firing unit: ") + firing->DisplayName() + "\n";
    XCString fireText;
    const int positions[] = {_firingUnit};
    if (!Fire(fireText, firer.x, firer.y, target.x, target.y, positions, 1, _targetUnit, detail))
        return out;
    CheckTargetMorale(target.x, target.y);
    out = text + fireText;
    return out;
}

int TripFire::NonLeaderNonWagonCount(int x, int y) const
{
    int count = 0;
    for (const UnitState* record : HexRecords(x, y))
        count += !Record::IsLeader(*record) && !Record::IsWagon(*record);
    return count;
}

// The mark is removed before the check is made. k numbers only the units that take it: if the
// second and fourth records are marked, they get 1 and 2.
void TripFire::CheckTargetMorale(int x, int y)
{
    int k = 0;
    for (UnitState* record : HexRecords(x, y)) {
        if (!Record::HasFlags(*record, UnitFlag::MoraleCheck))
            continue;
        record->flags &= ~UnitFlag::MoraleCheck;
        DisorderCheck(*record, x, y, ++k);
    }
}

const XCString& TripFire::TripFireChain(int x, int y, XCString& report)
{
    report = "";
    if (!CheckTripFire(x, y))
        return report;
    if (_tripFireCallback) {
        // The window shows each fire of the chain, carries it out and asks for the next.
        _tripFireCallback->Call();
        return report;
    }
    // Each round carries out the pending fire and then draws the next. The draw made above
    // supplies the first, so ExecuteTripFire has one to work on.
    for (int fires = 0; fires < MaxChainFires; ++fires) {
        XCString text, detail;
        ExecuteTripFire(text, detail);
        report += text;
        report += detail;
        if (!CheckTripFire(x, y))
            break;
    }
    return report;
}
