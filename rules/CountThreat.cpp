// Zones of control, the threat of enemy units on a hex, morale, the rally value of leaders
// and the least fire effect for which a computer-played unit fires on its own.
#include "Count.h"

#include "HexGeometry.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"

#include <algorithm>
#include <cmath>

namespace {

// Works out how far the enemy of a side presses on a hex, and what a unit's morale and leaders set
// against it. Zone queries pass through ZocFrom, which answers from a table while a ZocMemo object
// lives and otherwise asks ZocOfEnemy. Threat queries sum UnitThreat over the shown enemy hexes in
// range, and ThreatCheckChance weighs that sum against MoraleValue. Units must not move or change
// while a ZocMemo is open, because answers already kept are not worked out again.
int EnemyOf(int side, int sideToMove) { return OtherSide(side == 0 || side == 1 ? side : sideToMove); }

// A gun in travel is dropped from both the zone test and the threat test, whatever its facing.
bool IsLimberedGun(const UnitState& r) { return Record::IsGun(r) && Record::IsInTravel(r); }

} // namespace

// ---- Zones of control ----

bool Count::ExertsZocToward(const UnitState& unit, Direction d)
{
    if (!Record::IsUnit(unit) ||
        Record::HasFlags(unit, UnitFlag::Skirmishers | UnitFlag::Routed | UnitFlag::Uncrewed) || IsLimberedGun(unit) ||
        unit.strength < ZoneStrength)
        return false;
    // A unit's front is two hexsides, its facing and the next one clockwise. A square has no front
    // and covers all six.
    return unit.facing.IsSelfOrClockwise(d) || Record::IsInSquare(unit);
}

bool Count::ZocFrom(int x, int y, int side, bool knownOnly) const
{
    if (!IsOnMap(x, y))
        return false;
    // A side other than 0 or 1, such as the -1 passed by Isolation::Traceable, means the side to
    // move, so its opponent is the enemy.
    const int enemy = EnemyOf(side, _side);
    // The table has room for enemies 0 and 1 alone: enemy 2 would shift its bits into the stamp.
    if (_zocMemosOpen == 0 || (enemy != 0 && enemy != 1))
        return ZocOfEnemy(x, y, enemy, knownOnly);
    std::uint32_t& entry =
        _zocMemo[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(x)];
    // The upper 24 bits of an entry hold its stamp, the lower 8 four pairs of answer bits. An
    // entry with an older stamp is wiped when first touched, which saves clearing the whole table
    // for a new memo.
    if (entry >> 8 != _zocMemoStamp)
        entry = _zocMemoStamp << 8;
    // Each enemy and knownOnly pair owns two bits: enemy 1 with knownOnly gives shift 6, so bit 6
    // says the answer is known and bit 7 holds it.
    const unsigned known = 1u << (2 * (2 * enemy + (knownOnly ? 1 : 0)));
    const unsigned inZone = known << 1;
    // The known bit is set for a negative answer too, so hexes outside any zone are not searched
    // again.
    if (!(entry & known))
        entry |= known | (ZocOfEnemy(x, y, enemy, knownOnly) ? inZone : 0u);
    return (entry & inZone) != 0;
}

bool Count::ZocOfEnemy(int x, int y, int enemy, bool knownOnly) const
{
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (!Neighbour(d, x, y, n) || SideOfHex(n.x, n.y) != enemy || HasHighOrGate(x, y, d))
            continue;
        // With knownOnly, a hex whose units are not shown still counts when its spotted level is
        // 2.
        if (knownOnly && !UnitsShown(n.x, n.y) && SpottedLevel(n.x, n.y) != 2)
            continue;
        // The neighbour's units must face back across the shared hexside, so the direction is
        // reversed before their front is tested.
        const Direction back = d.Opposite();
        if (AnyInHex(n.x, n.y, [back](const UnitState& r) { return ExertsZocToward(r, back); }))
            return true;
    }
    return false;
}

Count::ZocMemo::ZocMemo(const Count& count) : _count(count)
{
    // Nested memos share the outermost one's answers. The count rises before the early return
    // because the destructor lowers it in both cases.
    if (_count._zocMemosOpen++ > 0)
        return;
    // A new stamp makes every kept answer unknown; when the stamps run out, the table starts over.
    const std::size_t hexes =
        static_cast<std::size_t>(std::max(0, count.Width())) * static_cast<std::size_t>(std::max(0, count.Height()));
    // The table grows but never shrinks. Entries left from a map of another width are ignored, as
    // their stamp is older.
    if (_count._zocMemo.size() < hexes)
        _count._zocMemo.resize(hexes, 0);
    // A stamp of 2^24 would no longer fit above the 8 answer bits.
    if (++_count._zocMemoStamp >= (1u << 24)) {
        std::fill(_count._zocMemo.begin(), _count._zocMemo.end(), 0u);
        _count._zocMemoStamp = 1;
    }
}

Count::ZocMemo::~ZocMemo() { --_count._zocMemosOpen; }

bool Count::InEnemyZoc(int x, int y, int side) const { return ZocFrom(x, y, side, false); }
bool Count::InKnownEnemyZoc(int x, int y, int side) const { return ZocFrom(x, y, side, true); }

// ---- Threat ----

bool Count::CanThreaten(const UnitState& enemy, int ex, int ey, int x, int y) const
{
    // This list differs from the zone test: disorder removes the threat but not the zone, while
    // skirmishers can threaten without exerting a zone, and no least strength is asked.
    if (!Record::IsUnit(enemy) ||
        Record::HasFlags(enemy, UnitFlag::Routed | UnitFlag::Uncrewed | UnitFlag::Disordered) || IsLimberedGun(enemy))
        return false;
    if (!Record::IsSkirmisher(enemy) && !Record::IsInSquare(enemy) && !IsInArc(ex, ey, enemy.facing, x, y))
        return false;
    if (!HasLineOfSight(ex, ey, x, y))
        return false;
    // Guns need just the arc and the line of sight; the obstructed hexsides below stop the other
    // arms.
    if (Record::IsGun(enemy))
        return true;
    Direction first, second;
    // The directions run from the threatened hex towards the enemy. One obstructed hexside among
    // them is enough to cancel the threat.
    DirectionsTowards(x, y, ex, ey, first, second);
    for (Direction d : {first, second})
        if (d.IsHexside() && IsObstructedHexside(x, y, d, _season))
            return false;
    return true;
}

int Count::UnitThreat(const UnitState& enemy, int ex, int ey, int x, int y, int distance, bool charge) const
{
    if (!CanThreaten(enemy, ex, ey, x, y))
        return 0;
    const int s = enemy.strength;
    switch (enemy.item->Arm()) {
    case ArmInfantry:
        if (charge)
            return 0;
        // Multiplying before dividing keeps the precision: 450 men give 9 at distance 1 and 4 at
        // distance 2.
        return distance == 1 ? 2 * s / 100 : distance == 2 ? s / 100 : 0;
    case ArmCavalry:
        // A charge raises the weight of adjacent cavalry from 3 to 24, so 300 men give 72 instead
        // of 9. Farther cavalry keeps its usual bands even for a charge.
        if (charge && distance == 1)
            return 24 * s / 100;
        if (distance >= 1 && distance <= 2)
            return 3 * s / 100;
        if (distance >= 3 && distance <= 4)
            return 2 * s / 100;
        return distance >= 5 && distance <= 6 ? s / 100 : 0;
    case ArmArtillery:
    case ArmHorseArtillery:
        if (charge)
            return 0;
        // Gun strength is not divided by 100: a strength of 4 gives 8 up to distance 2 and 4 up to
        // distance 4.
        return distance <= 2 ? 2 * s : distance <= 4 ? s : 0;
    default: return 0;
    }
}

int Count::EnemyThreat(int x, int y, int side, bool charge) const
{
    if (!IsOnMap(x, y))
        return 0;
    const int enemy = EnemyOf(side, _side);
    int x0, x1, y0, y1;
    ClampRange(x, y, ThreatRange, x0, x1, y0, y1);
    int threat = 0;
    for (int ex = x0; ex <= x1; ++ex)
        for (int ey = y0; ey <= y1; ++ey) {
            const int distance = HexDistance(x, y, ex, ey);
            // The clamped range is a box, so its corners can lie too far away and are cut here.
            // Enemies that are not shown add nothing.
            if (distance < 1 || distance > ThreatRange || SideOfHex(ex, ey) != enemy || !UnitsShown(ex, ey))
                continue;
            threat +=
                SumInHex(ex, ey, [&](const UnitState& r) { return UnitThreat(r, ex, ey, x, y, distance, charge); });
        }
    return threat;
}

int Count::ThreatPercent(int morale, int threat)
{
    const int x = 25 * morale;
    // Without this test 0 / 0 would be converted to an integer.
    if (x == 0 && threat == 0)
        return 0;
    // Morale 4 against threat 60 gives 100 * 100 / 160 = 62.5, cut to 62, so the result is 38. No
    // threat gives 0, and morale 0 under a threat gives 100.
    return 100 - static_cast<int>(std::trunc(100.0 * x / (threat + x)));
}

int Count::ThreatCheckChance(const UnitState& unit, int x, int y, int side) const
{
    return ThreatPercent(MoraleValue(unit, x, y, false), EnemyThreat(x, y, side, false));
}

// ---- Morale and leaders ----

bool Count::FlankHexHolds(const UnitState& unit, int x, int y, Direction d) const
{
    HexPos n;
    return IsOnMap(x, y) && Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == SideOfUnit(unit) &&
           HasCombatUnit(n.x, n.y) && !OnlySkirmishers(n.x, n.y);
}

bool Count::FlankCovered(const UnitState& unit, int x, int y) const
{
    // The flanks are the hexsides next to the two front ones: one step counterclockwise and two
    // steps clockwise of the facing. Both must be held.
    return !Record::IsSkirmisher(unit) && FlankHexHolds(unit, x, y, unit.facing.CounterClockwise()) &&
           FlankHexHolds(unit, x, y, unit.facing.Rotate(2));
}

int Count::MoraleValue(const UnitState& unit, int x, int y, bool fanaticBonus) const
{
    int morale = unit.Quality();
    if (fanaticBonus && unit.IsFanatical())
        morale += _parameters._fanaticismValue;
    if (HasLeader(x, y))
        ++morale;
    if (Record::HasFlags(unit, UnitFlag::LowAmmunition | UnitFlag::OutOfAmmunition))
        --morale;
    if (IsNight())
        morale -= 2;
    morale -= FatigueLevel(unit);
    if (Record::HasFlags(unit, UnitFlag::Enfiladed))
        morale -= 2;
    if (Record::IsDisordered(unit))
        --morale;
    if (Record::IsSkirmisher(unit))
        --morale;
    if ((_rules & OptionalRule::FlankMoraleModifier) && FlankCovered(unit, x, y))
        ++morale;
    if ((_rules & OptionalRule::MixedOrganizationPenalty) && MixedOrganization(x, y, unit))
        --morale;
    // The floor also protects ThreatPercent: morale -1 against threat 25 would make its divisor 0.
    return std::max(0, morale);
}

void Count::ScanLeaderRating(const UnitState& unit, int x, int y, bool higherFormationsOnly, int& best) const
{
    const int own = unit.Quality();
    ForEachInHex(x, y, [&](const UnitState& r) {
        if (!unit.item || !(r.CommandsParentOf(unit.item) || r.IsSuperiorOf(unit.item)))
            return;
        // A commander passed over here gives not even the one-point bonus below.
        if (higherFormationsOnly && !(r.Formation() && r.Formation()->Kind() <= KindCorps))
            return;
        // A better commander lends his own rating, any other lifts the unit by one, once. With own
        // quality 4, a leader of 3 makes 5, a second of 3 changes nothing and one of 6 makes 6.
        // Since best is carried from hex to hex, the bonus is not repeated in the next hex.
        if (r.Quality() > best)
            best = r.Quality();
        else if (best == own)
            ++best;
    });
}

int Count::LeaderRatingNear(const UnitState& unit, int x, int y) const
{
    int best = unit.Quality();
    ScanLeaderRating(unit, x, y, false, best);
    // At night neighbouring hexes are not searched and the rating is halved, rounded up: 5 becomes
    // 3.
    if (IsNight())
        return std::max(1, best / 2 + best % 2);
    const int side = SideOfUnit(unit);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos n;
        if (IsOnMap(x, y) && Neighbour(d, x, y, n) && SideOfHex(n.x, n.y) == side)
            ScanLeaderRating(unit, n.x, n.y, true, best);
    }
    return std::max(1, best);
}

int Count::AutoFireThreshold(const UnitState& unit) const
{
    if (!unit.item || AIMode(SideOfUnit(unit)) == 0)
        return 1;
    if (Record::IsInfantry(unit) && Record::HasFlags(unit, UnitFlag::Detached) &&
        (_rules & OptionalRule::NoDetachedMelee))
        return 1;
    if (Record::IsGun(unit) && ArtilleryAmmoPlentiful(unit))
        return 1;
    // Guns are scaled by 50 so that the shared division gives back their number: 6 guns give 6,
    // while 430 men give 8 if the line cap is no lower.
    const int value = Record::IsGun(unit)
                          ? 50 * std::min(unit.strength, _parameters._extendedLineValue[ExtendedArtillery])
                          : std::min(unit.strength, _parameters._extendedLineValue[ExtendedTwoRankLine]);
    return value / 50 == 0 ? 1 : value / 50;
}
