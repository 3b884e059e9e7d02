// The Changes layer's tests of a hex and of a selection of its records: what they hold,
// their formation classes and whether formations clash, mounted enemy cavalry next to a
// hex, and whether the units of a hex can hold it. They change nothing.
#include "Changes.h"

#include "Item.h"
#include "OptionalRule.h"
#include "RecordTraits.h"
#include "Sides.h"
#include "Terrain.h"

#include <algorithm>
#include <functional>

namespace {

using Records = std::vector<const UnitState*>;
using Test = std::function<bool(const UnitState&)>;

// True for no records at all. The selection tests rely on this, while the hex tests go through
// EveryOfNonEmpty to get false.
bool Every(const Records& records, const Test& test)
{
    return std::ranges::all_of(records, [&](const UnitState* r) { return test(*r); });
}

// False for no records at all.
bool Some(const Records& records, const Test& test)
{
    return std::ranges::any_of(records, [&](const UnitState* r) { return test(*r); });
}

// "Only" and "no" tests of a hex are false when it is empty.
bool EveryOfNonEmpty(const Records& records, const Test& test) { return !records.empty() && Every(records, test); }

bool IsSupportRecord(const UnitState& r)
{
    return Record::IsLeader(r) || Record::IsWagon(r) || Record::IsSkirmisher(r) || Record::IsGun(r);
}

bool IsLeaderSkirmisherOrGun(const UnitState& r)
{
    return Record::IsLeader(r) || Record::IsSkirmisher(r) || Record::IsGun(r);
}

bool IsLeaderOrWagon(const UnitState& r) { return Record::IsLeader(r) || Record::IsWagon(r); }

// Records that are not units fail this test, so the "none in good order" tests pass over them.
bool IsUnitInGoodOrder(const UnitState& r) { return Record::IsUnit(r) && Record::IsInGoodOrder(r); }

// A unit that stands in the formation of the hex: neither a gun nor a skirmisher.
bool IsFormationUnit(const UnitState& r) { return Record::IsUnit(r) && !Record::IsGun(r) && !Record::IsSkirmisher(r); }

bool IsSquareOrMounted(const UnitState& r) { return Record::IsInSquare(r) || Record::IsMountedCavalry(r); }

// Every record the formed test covers is in formation, and at least one record is.
bool FormedAs(const Records& records, const Test& inFormation)
{
    // The first test keeps an empty hex, or one holding only guns out of formation, from counting
    // as formed. The second lets guns and skirmishers stand beside the formation: infantry in
    // square with an unlimbered gun passes, but a second infantry unit in line makes it false.
    return Some(records, inFormation) &&
           Every(records, [&](const UnitState& r) { return !IsFormationUnit(r) || inFormation(r); });
}

// A road of any kind on side d.
bool HasRoad(const MapHex& hex, Direction d)
{
    // One kind of road on the side is enough, and rail counts like the others.
    for (HexsideLayer road : {HexsideLayer::Path, HexsideLayer::Road, HexsideLayer::Pike, HexsideLayer::Rail})
        if (hex.Sides(road).Contains(d))
            return true;
    return false;
}

} // namespace

// The classes of records that are not skirmishers, with the skirmishers counted together:
// they are formed when stacking is not 0 and their strength exceeds stacking / 8.
FormationClasses Changes::ClassesOf(const std::vector<const UnitState*>& records, int stacking)
{
    // The result is a union: each record adds its classes and none takes any away, so the order of
    // the records does not matter.
    FormationClasses classes;
    long long skirmisherStrength = 0;
    bool hasSkirmishers = false;
    for (const UnitState* r : records) {
        if (Record::IsSkirmisher(*r)) {
            hasSkirmishers = true;
            // Skirmishers are summed first and judged once, since several small groups can count
            // as formed where each alone would not.
            skirmisherStrength += r->strength;
        } else {
            // Stacking matters only for skirmishers, which never reach this branch, so 0 serves
            // here.
            classes |= Changes::RecordFormations(*r, 0);
        }
    }
    // With a stacking of 1600 the threshold is 200: three groups of 100 make 300 and are formed,
    // while two make exactly 200 and are not. A stacking of 0 switches the rule off.
    if (hasSkirmishers && stacking != 0 && skirmisherStrength > stacking / 8)
        classes.formed = true;
    return classes;
}

// ---- Hex tests ----

bool Changes::OnlySupportUnits(int x, int y) const { return EveryOfNonEmpty(HexRecords(x, y), IsSupportRecord); }

bool Changes::OnlyLeadersSkirmishersOrGuns(int x, int y) const
{
    return EveryOfNonEmpty(HexRecords(x, y), IsLeaderSkirmisherOrGun);
}

bool Changes::OnlyGuns(int x, int y) const { return EveryOfNonEmpty(HexRecords(x, y), Record::IsGun); }

bool Changes::OnlyLeadersAndWagons(int x, int y) const { return EveryOfNonEmpty(HexRecords(x, y), IsLeaderOrWagon); }

bool Changes::OnlySkirmishers(int x, int y) const
{
    return EveryOfNonEmpty(HexRecords(x, y),
                           [](const UnitState& r) { return Record::IsLeader(r) || Record::IsSkirmisher(r); });
}

bool Changes::OnlySkirmishersOutsideChateau(int x, int y) const
{
    const Records records = HexRecords(x, y);
    // Leaders and wagons neither help nor hinder. They are left out of both tests below.
    const auto isCandidate = [](const UnitState& r) { return !IsLeaderOrWagon(r); };
    if (!EveryOfNonEmpty(records, [&](const UnitState& r) { return !isCandidate(r) || Record::IsSkirmisher(r); }))
        return false;
    // The terrain matters only once a skirmisher is there: a hex with nothing but leaders and
    // wagons passes even in a Chateau.
    return !Some(records, isCandidate) || Terrain(x, y) != TerrainType::Chateau;
}

bool Changes::OnlyWagons(int x, int y) const { return EveryOfNonEmpty(HexRecords(x, y), Record::IsWagon); }

bool Changes::OnlyUncrewedGuns(int x, int y) const
{
    return EveryOfNonEmpty(HexRecords(x, y),
                           [](const UnitState& r) { return Record::IsGun(r) && Record::IsUncrewed(r); });
}

// A hex holding only records that are not units passes, because nothing in it is a unit in good
// order; an empty hex does not.
bool Changes::NoUnitInGoodOrder(int x, int y) const
{
    return EveryOfNonEmpty(HexRecords(x, y), [](const UnitState& r) { return !IsUnitInGoodOrder(r); });
}

// One gun, skirmisher or routed record makes this false; leaders and wagons do not.
bool Changes::NoGunsSkirmishersOrRouted(int x, int y) const
{
    return EveryOfNonEmpty(HexRecords(x, y), [](const UnitState& r) {
        return !Record::IsGun(r) && !Record::IsSkirmisher(r) && !Record::IsRouted(r);
    });
}

bool Changes::FormedInSquare(int x, int y) const { return FormedAs(HexRecords(x, y), Record::IsInSquare); }

bool Changes::FormedInSquareOrMounted(int x, int y) const { return FormedAs(HexRecords(x, y), IsSquareOrMounted); }

bool Changes::HasLineInfantry(int x, int y) const { return Some(HexRecords(x, y), Record::IsInLine); }

bool Changes::HasMountedCavalry(int x, int y) const { return Some(HexRecords(x, y), Record::IsMountedCavalry); }

bool Changes::HasSkirmishers(int x, int y) const { return Some(HexRecords(x, y), Record::IsSkirmisher); }

bool Changes::HasUnlimberedGuns(int x, int y) const
{
    // All three conditions must hold for the same record: a limbered gun beside an uncrewed one
    // does not pass.
    return Some(HexRecords(x, y), [](const UnitState& r) {
        return Record::IsGun(r) && !Record::IsInTravel(r) && !Record::IsUncrewed(r);
    });
}

bool Changes::HasCommittedUnit(int x, int y) const
{
    return Some(HexRecords(x, y), [](const UnitState& r) { return Record::HasFlags(r, UnitFlag::Committed); });
}

// The two conditions are met by different records. Cavalry skirmishers do not satisfy the first,
// which asks for infantry.
bool Changes::SkirmishersWithMountedCavalry(int x, int y) const
{
    const Records records = HexRecords(x, y);
    return Some(records, [](const UnitState& r) { return Record::IsInfantry(r) && Record::IsSkirmisher(r); }) &&
           Some(records, Record::IsMountedCavalry);
}

bool Changes::CanHoldHex(int x, int y) const
{
    // The battle's rule is read once and applies to each record: with NoDetachedMelee set, a hex
    // whose only fighting unit is flagged Detached cannot be held, and without it the same unit is
    // enough.
    const bool detachedMayNotHold = (_rules & OptionalRule::NoDetachedMelee) != 0;
    return Some(HexRecords(x, y), [&](const UnitState& r) {
        return !IsLeaderOrWagon(r) && !Record::IsRouted(r) &&
               !(detachedMayNotHold && Record::HasFlags(r, UnitFlag::Detached));
    });
}

bool Changes::HexHasClash(int x, int y) const
{
    // The classes of all records are merged and then set against themselves, so that classes
    // brought by different records of the hex can meet. With stacking 0 the skirmishers add
    // nothing, however many they are.
    const FormationClasses classes = HexFormations(x, y, 0);
    return Clash(classes, classes);
}

bool Changes::HasGunsOfSide(int x, int y, int side, bool includeLimbered) const
{
    return Some(HexRecords(x, y), [&](const UnitState& r) {
        // The side follows from the nation slot of the gun's item, not from who else stands in the
        // hex. Uncrewed guns count as well.
        return Record::IsGun(r) && SideOfSlot(r.item->NationSlot()) == side &&
               (includeLimbered || !Record::IsInTravel(r));
    });
}

bool Changes::EnemyCavalryAdjacent(int x, int y, int side) const
{
    // A hex off the map has no list, and this test must come before its map data is read.
    if (!UnitList(x, y))
        return false;
    const MapHex& hex = Hex(x, y);
    for (Direction d = Direction::Up; d.IsHexside(); d = d.Next()) {
        HexPos neighbour;
        if (!Neighbour(d, x, y, neighbour))
            continue;
        // A creek on the side stops contact unless a road of some kind crosses there or the season
        // is frozen. Both are read from this hex's own sides.
        const bool creekLetsThrough =
            !hex.Sides(HexsideLayer::Creek).Contains(d) || HasRoad(hex, d) || _season == SeasonFrozen;
        // HasHighOrGate blocks contact on its own: neither a road nor a frozen creek opens such a
        // side.
        if (!creekLetsThrough || HasHighOrGate(x, y, d))
            continue;
        // The neighbour must belong to the other side and hold mounted cavalry; dismounted cavalry
        // there does not count.
        if (SideOfHex(neighbour.x, neighbour.y) == OtherSide(side) && HasMountedCavalry(neighbour.x, neighbour.y))
            return true;
    }
    return false;
}

// ---- Selection tests ----

bool Changes::SelectionOnlySupportUnits(int x, int y, const int positions[], int count) const
{
    return Every(SelectedRecords(x, y, positions, count), IsSupportRecord);
}

bool Changes::SelectionAllCharging(int x, int y, const int positions[], int count) const
{
    const Records records = SelectedRecords(x, y, positions, count);
    const auto isNonLeader = [](const UnitState& r) { return !Record::IsLeader(r); };
    // The first test is what makes a selection of leaders alone, or an empty one, false; leaders
    // beside charging units do not spoil the result.
    return Some(records, isNonLeader) &&
           Every(records, [&](const UnitState& r) { return !isNonLeader(r) || Record::IsCharging(r); });
}

bool Changes::SelectionNoneInGoodOrder(int x, int y, const int positions[], int count) const
{
    // Written as "not some", so an empty selection gives true, unlike NoUnitInGoodOrder for an
    // empty hex.
    return !Some(SelectedRecords(x, y, positions, count), IsUnitInGoodOrder);
}

bool Changes::SelectionAllExtended(int x, int y, const int positions[], int count) const
{
    // Records that are not units are passed over, so a selection of such records alone also gives
    // true.
    return Every(SelectedRecords(x, y, positions, count),
                 [](const UnitState& r) { return !Record::IsUnit(r) || Record::IsExtended(r); });
}

// Column means the travel formation here, so a limbered gun passes too. This is not the opposite
// of SelectionNoneInColumn: both are false for a mixed selection, and both are true for leaders
// alone.
bool Changes::SelectionAllInColumn(int x, int y, const int positions[], int count) const
{
    return Every(SelectedRecords(x, y, positions, count),
                 [](const UnitState& r) { return Record::IsLeader(r) || Record::IsInTravel(r); });
}

bool Changes::SelectionNoneInColumn(int x, int y, const int positions[], int count) const
{
    return Every(SelectedRecords(x, y, positions, count),
                 [](const UnitState& r) { return Record::IsLeader(r) || !Record::IsInTravel(r); });
}

bool Changes::SelectionAllInSquare(int x, int y, const int positions[], int count) const
{
    // Leaders are the only exception. A gun or skirmisher that is not in square makes this false,
    // although FormedInSquare would let it stand in the hex.
    return Every(SelectedRecords(x, y, positions, count),
                 [](const UnitState& r) { return Record::IsLeader(r) || Record::IsInSquare(r); });
}

bool Changes::SelectionAllLeaders(int x, int y, const int positions[], int count) const
{
    return Every(SelectedRecords(x, y, positions, count), Record::IsLeader);
}

bool Changes::SelectionAllSkirmishers(int x, int y, const int positions[], int count) const
{
    // A selected wagon makes this false, as in OnlySkirmishers.
    return Every(SelectedRecords(x, y, positions, count),
                 [](const UnitState& r) { return Record::IsLeader(r) || Record::IsSkirmisher(r); });
}

bool Changes::SelectionLeadersCavalryWagons(int x, int y, const int positions[], int count) const
{
    return Every(SelectedRecords(x, y, positions, count),
                 [](const UnitState& r) { return IsLeaderOrWagon(r) || Record::IsCavalry(r); });
}

bool Changes::SelectionHasGuns(int x, int y, const int positions[], int count) const
{
    return Some(SelectedRecords(x, y, positions, count), Record::IsGun);
}

bool Changes::SelectionHasCavalry(int x, int y, const int positions[], int count) const
{
    return Some(SelectedRecords(x, y, positions, count), Record::IsCavalry);
}

bool Changes::SelectionHasDisorderedInfantry(int x, int y, const int positions[], int count) const
{
    // Both conditions must hold for one record, so disordered cavalry beside infantry in good
    // order gives false.
    return Some(SelectedRecords(x, y, positions, count),
                [](const UnitState& r) { return Record::IsInfantry(r) && Record::IsDisordered(r); });
}

bool Changes::SelectionHasHorseArtillery(int x, int y, const int positions[], int count) const
{
    return Some(SelectedRecords(x, y, positions, count), Record::IsHorseArtillery);
}

bool Changes::SelectionHasMountedCavalry(int x, int y, const int positions[], int count) const
{
    return Some(SelectedRecords(x, y, positions, count), Record::IsMountedCavalry);
}

bool Changes::SelectionHasWagons(int x, int y, const int positions[], int count) const
{
    return Some(SelectedRecords(x, y, positions, count), Record::IsWagon);
}

// ---- Formation classes ----

FormationClasses Changes::RecordFormations(const UnitState& record, int stacking)
{
    FormationClasses classes;
    // Skirmishers are tested first, because they also carry Travel when sent out and would
    // otherwise count as a column. They add formed at most, never line, column or square.
    if (Record::IsSkirmisher(record)) {
        classes.formed = stacking != 0 && record.strength > stacking / 8;
    } else if (Record::IsInfantry(record)) {
        // Formed infantry gets formed and exactly one of square, column and line; square is tested
        // before travel.
        classes.formed = true;
        if (Record::IsInSquare(record))
            classes.square = true;
        else if (Record::IsInTravel(record))
            classes.column = true;
        else
            classes.line = true;
    } else if (Record::IsMountedCavalry(record)) {
        // Mounted cavalry is mounted without being formed, whereas dismounted cavalry counts like
        // infantry in line. Guns, leaders and wagons match no branch and bring no class at all.
        classes.mounted = true;
    } else if (Record::IsDismountedCavalry(record)) {
        classes.formed = true;
        classes.line = true;
    }
    return classes;
}

FormationClasses Changes::HexFormations(int x, int y, int stacking) const
{
    return ClassesOf(HexRecords(x, y), stacking);
}

FormationClasses Changes::SelectionFormations(int x, int y, const int positions[], int count, int stacking) const
{
    return ClassesOf(SelectedRecords(x, y, positions, count), stacking);
}

// The record is weighed alone, so a skirmisher must exceed stacking / 8 by its own strength, while
// the skirmishers already in the hex are counted together.
bool Changes::SelectionClashesWithHex(const UnitState& record, int x, int y, int stacking) const
{
    return Clash(RecordFormations(record, stacking), HexFormations(x, y, stacking));
}

bool Changes::MoveClashesWithHex(int fromX, int fromY, const int positions[], int count, int toX, int toY,
                                 int stacking) const
{
    // Moving skirmishers are summed apart from those in the target hex. With a stacking of 1600,
    // 150 moving towards 150 count as formed on neither side, although together they would pass
    // the threshold of 200.
    return Clash(SelectionFormations(fromX, fromY, positions, count, stacking), HexFormations(toX, toY, stacking));
}
