// The fire shares of a stack: how much of its 100 fire points each unit holds and how many
// of its men fire, and which units stand in the stack's front toward another hex.
#include "Count.h"

#include "GameMath.h"
#include "HexGeometry.h"
#include "RecordTraits.h"

#include <algorithm>
#include <cmath>

namespace {

// What the units before the current one were, for the gaps between unlike units.
struct Previous {
    bool skirmisher = false;
    bool gun = false;
    // Compared by address: two neighbours sharing one item count as alike and leave no gap.
    const Item* item = nullptr;
};

// One unit's steps: k steps of o fire points and t fire multiplier each.
struct Steps {
    double o = 0.0;
    double t = 0.0;
    int k = 0;
};

constexpr double Epsilon = 0.0000001;
constexpr int FrontShare = 66;

} // namespace

// Walks the stack in record order and hands out up to 100 points, so earlier units take theirs
// first. Both vectors run parallel to HexRecords, with index 0 for position 1. A unit that is
// passed over keeps zero in both.
void Count::FireShares(std::vector<int>& shares, std::vector<double>& multipliers, int x, int y) const
{
    const auto records = HexRecords(x, y);
    shares.assign(records.size(), 0);
    multipliers.assign(records.size(), 0.0);
    const int maxStacking = _parameters._maxStacking;
    const int twoLine = _parameters._extendedLineValue[ExtendedTwoRankLine];
    const int threeLine = _parameters._extendedLineValue[ExtendedThreeRankLine];
    const int gunLine = _parameters._extendedLineValue[ExtendedArtillery];
    // Skirmishers draw on this allowance of men before they need fire points. With maxStacking 800
    // it is 100: a first unit of 60 leaves 40 and fires free, a second of 60 leaves -20 and must
    // take a share.
    int budget = maxStacking / 8;
    double total = 0.0;
    Previous previous;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const UnitState& unit = *records[i];
        if (Record::IsLeader(unit) || Record::IsWagon(unit)) {
            // A value other than zero, so HasFireShare and DropUnitsWithoutFireShare do not take a
            // leader or wagon reached by this loop for a unit without fire.
            multipliers[i] = -1.0;
            continue;
        }
        if (!unit.item || ShelteredInSquare(unit, x, y) ||
            (Record::IsGun(unit) && Record::HasFlags(unit, UnitFlag::Travel | UnitFlag::Uncrewed)))
            continue;
        const int n = unit.strength;
        int w = std::min(n, 2 * _parameters._columnFire[unit.item->NationSlot()]);
        const bool skirmisher = Record::IsSkirmisher(unit);
        const bool gun = Record::IsGun(unit);
        // The 5 points of a gap go into the total but into no unit's share, so the shares can add
        // up to less than 100. Nothing is lost ahead of the first unit that takes points.
        if (total != 0.0 && !(skirmisher && previous.skirmisher) && !(gun && previous.gun) &&
            unit.item != previous.item)
            total += 5.0;
        Steps steps;
        // A divisor the parameters leave at 0 gives the unit no share rather than a division by zero.
        if (gun) {
            // Each strength point is one step. With gunLine 20 a step takes 5 points, so strength
            // 12 holds 60 points with multiplier 12.
            if (gunLine > 0)
                steps = Steps{Truncate(100.0 / gunLine, 5), 1.0, n};
        } else if (Record::IsMountedCavalry(unit)) {
            const int cavalryFactor = _parameters._cavalryStackingDivisor;
            // With maxStacking 2400 and divisor 4 this is 2400 / 4 / 100 = 6. A unit of 300 then
            // has t = 3 and o = 0.5, and its 100 steps take 50 points.
            const int b = std::max(1, cavalryFactor > 0 ? maxStacking / cavalryFactor / 100 : 0);
            double t = n / 100.0 + Epsilon;
            const double o = t / b;
            t = _parameters.FiresMounted(unit.item->Weapon()) ? t / 2.0 : 0.0;
            steps = Steps{o, t, 100};
        } else if (Record::IsCavalry(unit)) {
            // Only three in four men fight on foot. For n = 200, w = 50 and threeLine 300: 150
            // men, b = 6, t = 3 and o = 2 * 3 / 6 = 1, so 50 steps take 50 points.
            const int dismounted = 3 * n / 4;
            const int b = w > 0 ? threeLine / w : 0;
            if (b > 0) {
                const double t = static_cast<double>(dismounted) / w + Epsilon;
                steps = Steps{Truncate(100.0 / w, 5) * t / b, t, w};
            }
        } else if (w > 0) {
            const double a = Truncate(100.0 / w, 5);
            const int b = (unit.item->IsTwoRankLine() ? twoLine : threeLine) / w;
            // Halved only after a and b are fixed from the full width: half the steps, each with
            // twice the men. A width of 1 becomes 0 and is caught by the w > 0 test below.
            if (Record::IsExtended(unit))
                w /= 2;
            int k = w;
            if (Record::IsInSquare(unit)) {
                // One side of the square fires: a quarter of the width, rounded up, so 50 gives
                // 13.
                k = std::max(1, (w + 3) / 4);
            } else if (skirmisher) {
                budget -= n;
                // The whole unit becomes a single step, which makes d its full strength.
                w = 1;
                k = 1;
            } else if (Record::IsInTravel(unit)) {
                k = w > 2 ? 2 : w;
            }
            if (b > 0 && w > 0) {
                const double d = static_cast<double>(n) / w + Epsilon;
                steps = Steps{std::max(1.0, d * a / b), d, k};
                // Free skirmishers hold no points but still fire: 40 men get share 0 and
                // multiplier 30. This is why the callers test both vectors.
                if (skirmisher && budget >= 0 && total == 0.0)
                    steps = Steps{0.0, 0.75 * d, k};
                else if (unit.item->IsTwoRankLine())
                    steps.t = 1.5 * d;
            }
        }
        double shareSum = 0.0;
        double multiplierSum = 0.0;
        bool stop = false;
        for (int step = 0; step < steps.k; ++step) {
            // A unit that does not fit whole keeps the steps that did, and everything behind it in
            // the stack stays at zero.
            if (total + steps.o > 100.0) {
                stop = true;
                break;
            }
            total += steps.o;
            shareSum += steps.o;
            multiplierSum += steps.t;
        }
        multipliers[i] = multiplierSum;
        shares[i] = static_cast<int>(std::lround(shareSum));
        previous = Previous{skirmisher, gun, unit.item};
        if (stop)
            break;
    }
}

// Returns a position counted from 1, or 0 when the units facing the target never pass 66 points
// together. After that mark each further unit with a share moves the index on: 40, 30, 20 gives 3,
// while 40, 20 gives 0.
int Count::FrontLineIndex(int towardX, int towardY, int x, int y) const
{
    std::vector<int> shares;
    std::vector<double> multipliers;
    FireShares(shares, multipliers, x, y);
    const auto records = HexRecords(x, y);
    int sum = 0;
    int index = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (shares[i] == 0 || !IsInArc(x, y, records[i]->facing, towardX, towardY))
            continue;
        sum += shares[i];
        if (sum > FrontShare)
            index = static_cast<int>(i) + 1;
    }
    return index;
}

// Turns the front index into a count of non-leaders up to and including that position: leader,
// unit, unit with front 3 gives 2. Front 0 matches no position, so all non-leaders are counted.
int Count::FrontUnitPosition(int towardX, int towardY, int x, int y) const
{
    const int front = FrontLineIndex(towardX, towardY, x, y);
    int nonLeaders = 0;
    int position = 0;
    for (const UnitState* record : HexRecords(x, y)) {
        ++position;
        if (!Record::IsLeader(*record))
            ++nonLeaders;
        if (position == front)
            return nonLeaders;
    }
    return nonLeaders;
}

bool Count::ScreensFire(const UnitState& unit, int towardX, int towardY, int x, int y) const
{
    if (!Record::IsUnit(unit) || Record::IsInSquare(unit) || Record::IsInTravel(unit) ||
        !IsInArc(x, y, unit.facing, towardX, towardY))
        return false;
    if (Record::IsGun(unit))
        return !Record::IsUncrewed(unit) && unit.strength > 5;
    if (!Record::IsInfantry(unit) && !Record::IsCavalry(unit))
        return true;
    // The same eighth of the stacking limit that FireShares grants skirmishers. The strength must
    // exceed it, not just reach it.
    return unit.strength > _parameters._maxStacking / 8;
}

bool Count::HasFireShare(const UnitState& unit, int x, int y) const
{
    if (Record::IsLeader(unit))
        return true;
    std::vector<int> shares;
    std::vector<double> multipliers;
    FireShares(shares, multipliers, x, y);
    const auto records = HexRecords(x, y);
    // Found by address, so the unit must be the hex's own record; a copy of it yields false.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i] == &unit)
            return shares[i] != 0 || multipliers[i] != 0.0;
    return false;
}

// Packs the kept positions to the front of the caller's array in their old order and shortens
// count. Returns true when none are left, also for a list that was empty from the start.
bool Count::DropUnitsWithoutFireShare(int positions[], int& count, int x, int y) const
{
    std::vector<int> shares;
    std::vector<double> multipliers;
    FireShares(shares, multipliers, x, y);
    const int size = static_cast<int>(shares.size());
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const int p = positions[i];
        // Positions count from 1. One outside the stack is kept, not dropped.
        const bool none = p >= 1 && p <= size && shares[p - 1] == 0 && multipliers[p - 1] == 0.0;
        if (!none)
            positions[kept++] = p;
    }
    count = kept;
    return count == 0;
}
